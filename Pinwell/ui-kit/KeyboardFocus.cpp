#include "Pinwell/ui-kit/KeyboardFocus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace pinwell {

bool isKeyboardFocus(Qt::FocusReason reason, bool before)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return before;
    default:
        return false;
    }
}

TabFocusFilter::TabFocusFilter(QObject& application)
{
    application.installEventFilter(this);
}

namespace {

bool isTabKey(const QEvent* event)
{
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

bool isPointerPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::TouchBegin || type == QEvent::TabletPress;
}

} // namespace

bool TabFocusFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        m_lastInputWasTab = isTabKey(event);
    } else if (isPointerPress(type)) {
        m_lastInputWasTab = false;
    } else if (type == QEvent::FocusIn && watched->isWidgetType() && !m_lastInputWasTab) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            QFocusEvent moved(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(watched, &moved);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pinwell
