#include "Pinwell/ui-kit/PinwellMenuStyle.h"

#include "Pinwell/ui-kit/PinwellDialogLook.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QChildEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace pinwell {

namespace {

// The toolkit's menu rows put the check mark on the side the menu's direction says but align
// the text by the program's direction; a row draws here with the menu's own, so in a
// right-to-left menu its text starts at the right, after the mark.
class MenuRowStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_MenuItem || !painter) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const Qt::LayoutDirection before = painter->layoutDirection();
        painter->setLayoutDirection(option->direction);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && marksAtTrailingEnd(widget) &&
            item->checkType != QStyleOptionMenuItem::NotCheckable)
            drawRowWithTrailingMark(*item, painter, widget);
        else
            QProxyStyle::drawControl(element, option, painter, widget);
        painter->setLayoutDirection(before);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem && marksAtTrailingEnd(widget))
            result.rwidth() += markSpacing + markSize;
        return result;
    }

private:
    static constexpr int markSize = 12;
    static constexpr int markSpacing = 10;
    static constexpr int markMargin = 8;

    static bool marksAtTrailingEnd(const QWidget* widget)
    {
        return widget && widget->property("pinwellTrailingMarks").toBool();
    }

    // The toolkit shows a checked row that has an icon as a sunken frame round the icon and puts
    // the check of other rows at the leading edge; the row is drawn unchecked and the check
    // after it.
    void drawRowWithTrailingMark(const QStyleOptionMenuItem& item, QPainter* painter,
                                 const QWidget* widget) const
    {
        QStyleOptionMenuItem row(item);
        row.checked = false;
        row.checkType = QStyleOptionMenuItem::NotCheckable;
        QProxyStyle::drawControl(CE_MenuItem, &row, painter, widget);
        if (!item.checked)
            return;
        QStyleOption mark(item);
        const QRect square(item.rect.right() - markMargin - markSize + 1,
                           item.rect.center().y() - markSize / 2, markSize, markSize);
        mark.rect = visualRect(item.direction, item.rect, square);
        mark.state = (item.state & State_Enabled) | State_On;
        proxy()->drawPrimitive(PE_IndicatorMenuCheckMark, &mark, painter, widget);
    }
};

// Styles the submenus a menu gains after it was styled.
class SubmenuStyler final : public QObject {
public:
    SubmenuStyler(QMenu* menu, const LanguageStore& language) : QObject(menu), m_language(language)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* submenu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
                applyPinwellMenuStyle(submenu, m_language);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const LanguageStore& m_language;
};

} // namespace

void applyPinwellMenuStyle(QMenu* menu, const LanguageStore& language)
{
    if (menu->property("pinwellMenuStyle").toBool())
        return;
    menu->setProperty("pinwellMenuStyle", true);
    menu->setPalette(pinwellDarkControlPalette(menu->palette()));
    menu->setFont(windowTextFont(PinwellTextStyle::navigation, std::nullopt, language));
    auto* rows = new MenuRowStyle;
    rows->setParent(menu);
    menu->setStyle(rows);
    menu->installEventFilter(new SubmenuStyler(menu, language));
    for (QMenu* submenu : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        applyPinwellMenuStyle(submenu, language);
}

void markChoicesAtTrailingEnd(QMenu* menu)
{
    menu->setProperty("pinwellTrailingMarks", true);
}

} // namespace pinwell
