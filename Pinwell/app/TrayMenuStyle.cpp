#include "Pinwell/app/TrayMenuStyle.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace pinwell {

namespace {

QStyleOptionMenuItem withSuper(const QStyleOptionMenuItem& item)
{
    QStyleOptionMenuItem copy = item;
    const qsizetype tab = copy.text.indexOf(u'\t');
    if (tab >= 0)
        copy.text = copy.text.left(tab) +
                    copy.text.mid(tab).replace(QStringLiteral("Meta+"), QStringLiteral("Super+"));
    return copy;
}

} // namespace

void TrayMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const
{
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        item && element == CE_MenuItem) {
        const QStyleOptionMenuItem shown = withSuper(*item);
        // The row's text starts on the side its check mark stands, the menu's own.
        const Qt::LayoutDirection before = painter->layoutDirection();
        painter->setLayoutDirection(item->direction);
        QProxyStyle::drawControl(element, &shown, painter, widget);
        painter->setLayoutDirection(before);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize TrayMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                      const QSize& size, const QWidget* widget) const
{
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        item && type == CT_MenuItem) {
        const QStyleOptionMenuItem shown = withSuper(*item);
        return QProxyStyle::sizeFromContents(type, &shown, size, widget);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

} // namespace pinwell
