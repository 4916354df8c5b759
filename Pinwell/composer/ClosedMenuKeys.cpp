/*
 * Redirects keys that still reach a menu's native window after the menu has hidden. An event
 * filter on that window sends a copy of each key press or release to the widget a callback names,
 * asking the callback anew for every key.
 */
#include "Pinwell/composer/ClosedMenuKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWindow>
#include <memory>

namespace pinwell {

ClosedMenuKeys::ClosedMenuKeys(QMenu& menu, std::function<QWidget*()> target)
    : QObject(&menu), m_menu(&menu), m_target(std::move(target))
{
}

void ClosedMenuKeys::passOn(QMenu& menu, std::function<QWidget*()> target)
{
    QWindow* window = menu.windowHandle();
    if (!window)
        return;
    window->installEventFilter(new ClosedMenuKeys(menu, std::move(target)));
}

bool ClosedMenuKeys::eventFilter(QObject*, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!key || !m_menu || m_menu->isVisible())
        return false;
    QWidget* target = m_target ? m_target() : nullptr;
    if (!target)
        return false;
    if (!target->hasFocus())
        target->setFocus(Qt::PopupFocusReason);
    // A clone is sent because the original belongs to the delivery being filtered. sendEvent
    // returns only once the target has handled it, so keys keep their order.
    const std::unique_ptr<QEvent> copy(event->clone());
    QCoreApplication::sendEvent(target, copy.get());
    return true;
}

} // namespace pinwell
