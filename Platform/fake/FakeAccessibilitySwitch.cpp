#include "Platform/fake/FakeAccessibilitySwitch.h"

namespace pinwell::platform {

QCoro::Task<bool> FakeAccessibilitySwitch::read()
{
    ++m_reads;
    co_return m_isOn;
}

QCoro::Task<bool> FakeAccessibilitySwitch::turnOn()
{
    ++m_turnOnRequests;
    if (m_turnOnWorks)
        setOnElsewhere(true);
    co_return m_isOn;
}

void FakeAccessibilitySwitch::setOnElsewhere(bool on)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    emit isOnChanged(on);
}

} // namespace pinwell::platform
