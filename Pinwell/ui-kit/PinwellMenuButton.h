#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"

#include <QPointer>

class QMenu;

namespace pinwell {

// A button that opens a menu: its title and a small downward chevron, 5 pixels apart, on the
// kit's secondary control chrome (32 pixels high, the hover fill under the pointer). While
// disabled its content dims. A click opens the menu under the button, from the edge its rows
// start at, without a nested event loop. The title is English and shown looked up.
class PinwellMenuButton : public PinwellButtonBase, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr qreal chevronSide = 9;
    static constexpr qreal chevronSpacing = 5;

    PinwellMenuButton(const LanguageStore& store, const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // The menu to open; the button does not take it over (give it the button as its parent to
    // end with it).
    QMenu* menu() const { return m_menu; }
    void setMenu(QMenu* menu) { m_menu = menu; }
    void openMenu();

    // Where the title and the chevron are drawn.
    QRectF titleRect() const;
    // The title as drawn: looked up, cut with an ellipsis only when the button is narrower than
    // it needs.
    QString shownTitle() const;
    QRectF chevronRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    QString accessibleLabel() const override;
    void accessiblePress() override { openMenu(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    qreal titleWidth() const;

    QString m_title;
    QPointer<QMenu> m_menu;
};

} // namespace pinwell
