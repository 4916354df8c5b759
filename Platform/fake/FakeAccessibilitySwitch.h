#pragma once

#include "Platform/AccessibilitySwitch.h"

namespace pinwell::platform {

// The session's accessibility switch in memory. Reads and changes answer at once, or on a later
// turn of the event loop as the session bus does; whether turning it on works, and changes made
// elsewhere in the session, are set by the test.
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
    // Reads and changes answer on a later turn of the event loop, so their callers suspend.
    void setAnswersLater(bool later) { m_answersLater = later; }
    int turnOnRequests() const { return m_turnOnRequests; }
    int reads() const { return m_reads; }

private:
    QCoro::Task<void> answerTurn() const;

    bool m_isOn;
    bool m_turnOnWorks = true;
    bool m_answersLater = false;
    int m_turnOnRequests = 0;
    int m_reads = 0;
};

} // namespace pinwell::platform
