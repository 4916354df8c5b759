#pragma once

#include "Platform/SystemTrayHost.h"

namespace pinwell::platform {

// A system tray that is there or not as the test says.
class FakeSystemTrayHost final : public SystemTrayHost {
    Q_OBJECT
public:
    explicit FakeSystemTrayHost(bool available = true) : m_available(available) {}

    bool isAvailable() const override { return m_available; }
    void setAvailable(bool available)
    {
        if (available == m_available)
            return;
        m_available = available;
        emit availabilityChanged(available);
    }

private:
    bool m_available;
};

} // namespace pinwell::platform
