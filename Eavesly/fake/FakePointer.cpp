#include "FakePointer.h"

#include <vector>

namespace eavesly {

std::optional<int> FakePointer::addListener(std::function<void()> onMove,
                                            std::function<void()> onLeftPress)
{
    if (!available)
        return std::nullopt;
    const int token = m_next++;
    m_listeners[token] = {std::move(onMove), std::move(onLeftPress)};
    return token;
}

void FakePointer::removeListener(int token)
{
    m_listeners.erase(token);
}

void FakePointer::moveTo(Point p)
{
    position = p;
    std::vector<std::function<void()>> calls;
    for (const auto& [token, listener] : m_listeners)
        calls.push_back(listener.onMove);
    for (const auto& call : calls)
        if (call)
            call();
}

void FakePointer::press(Point p)
{
    position = p;
    std::vector<std::function<void()>> calls;
    for (const auto& [token, listener] : m_listeners)
        calls.push_back(listener.onLeftPress);
    for (const auto& call : calls)
        if (call)
            call();
}

} // namespace eavesly
