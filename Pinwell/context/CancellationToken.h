#pragma once

#include <memory>

namespace pinwell {

// Shared by one task and whoever may cancel it. A default token is never cancelled.
class CancellationToken {
public:
    static CancellationToken make() { return CancellationToken(std::make_shared<bool>(false)); }
    CancellationToken() = default;

    void cancel() const
    {
        if (m_cancelled)
            *m_cancelled = true;
    }
    bool isCancelled() const { return m_cancelled && *m_cancelled; }

private:
    explicit CancellationToken(std::shared_ptr<bool> cancelled) : m_cancelled(std::move(cancelled))
    {
    }
    std::shared_ptr<bool> m_cancelled;
};

} // namespace pinwell
