#pragma once

#include "Platform/AccessibilitySwitch.h"

namespace pinwell::platform {

// The session's accessibility switch in memory. Reads and changes answer at once; whether
// turning it on works, and changes made elsewhere in the session, are set by the test.
class FakeAccessibilitySwitch final : public AccessibilitySwitch {
    Q_OBJECT
public:
    explicit FakeAccessibilitySwitch(bool on = false, QObject* parent = nullptr)
        : AccessibilitySwitch(parent), m_isOn(on)
    {
    }

    bool isOn() const override { return m_isOn; }
    QCoro::Task<bool> read() override;
    QCoro::Task<bool> turnOn() override;

    // The session turns the switch on or off (the desktop's settings, another program).
    void setOnElsewhere(bool on);
    // Whether `turnOn` works (it does by default); a session without the switch refuses.
    void setTurnOnWorks(bool works) { m_turnOnWorks = works; }
    int turnOnRequests() const { return m_turnOnRequests; }
    int reads() const { return m_reads; }

private:
    bool m_isOn;
    bool m_turnOnWorks = true;
    int m_turnOnRequests = 0;
    int m_reads = 0;
};

} // namespace pinwell::platform
