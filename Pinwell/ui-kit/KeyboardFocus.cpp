#include "Pinwell/ui-kit/KeyboardFocus.h"

#include <QCoreApplication>
#include <QFocusEvent>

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
        m_lastInputWasKey = true;
    } else if (isPointerPress(type)) {
        m_lastInputWasKey = false;
    } else if (type == QEvent::FocusIn && watched->isWidgetType() && !m_lastInputWasKey) {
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
