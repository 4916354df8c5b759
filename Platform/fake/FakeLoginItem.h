#pragma once

#include "Platform/LoginItem.h"

#include <optional>

namespace pinwell::platform {

// Launch at login for tests: a switch in memory, with a failure that can be scripted.
class FakeLoginItem final : public LoginItem {
public:
    explicit FakeLoginItem(bool enabled = false) : m_enabled(enabled) {}

    bool isEnabled() const override { return m_enabled; }
    Status<LoginItemError> setEnabled(bool enabled) override;

    // Every change from now on fails with `error` and changes nothing; none: changes work again.
    void failWith(std::optional<LoginItemError> error) { m_failure = error; }
    // A change made outside the program.
    void setEnabledOutside(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled;
    std::optional<LoginItemError> m_failure;
};

} // namespace pinwell::platform
