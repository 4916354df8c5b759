#include "Platform/fake/FakeShortcutKeyboard.h"

namespace pinwell::platform {

bool FakeShortcutKeyboard::grab(QWindow& window)
{
    if (m_refuse)
        return false;
    m_window = &window;
    ++m_grabs;
    return true;
}

std::optional<Qt::Key> FakeShortcutKeyboard::unmodifiedKey(quint32 nativeScanCode) const
{
    const auto found = m_keys.constFind(nativeScanCode);
    if (found == m_keys.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace pinwell::platform
