#include "Platform/fake/FakeAccessibilitySwitch.h"

#include <QPointer>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace pinwell::platform {

QCoro::Task<void> FakeAccessibilitySwitch::answerTurn() const
{
    if (!m_answersLater)
        co_return;
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
}

QCoro::Task<bool> FakeAccessibilitySwitch::read()
{
    QPointer<FakeAccessibilitySwitch> self(this);
    ++m_reads;
    co_await answerTurn();
    co_return self&& m_isOn;
}

QCoro::Task<bool> FakeAccessibilitySwitch::turnOn()
{
    QPointer<FakeAccessibilitySwitch> self(this);
    ++m_turnOnRequests;
    co_await answerTurn();
    if (!self)
        co_return false;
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
