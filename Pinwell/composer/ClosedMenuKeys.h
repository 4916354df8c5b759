#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMenu;
class QWidget;

namespace pinwell {

// Keys typed right after a choice in a menu can still be sent to the menu's window: the X
// server gives them to the menu until the program has handled the click and let the keyboard
// go. Once the menu has closed, such keys are passed on, in order, to the field `target` names.
class ClosedMenuKeys : public QObject {
public:
    // Watches `menu`'s window, which must have been shown; lives as long as the menu.
    static void passOn(QMenu& menu, std::function<QWidget*()> target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ClosedMenuKeys(QMenu& menu, std::function<QWidget*()> target);

    QPointer<QMenu> m_menu;
    std::function<QWidget*()> m_target;
};

} // namespace pinwell
