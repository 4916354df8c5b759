#include "Pinwell/app/TrayMenuStyle.h"
#include "Pinwell/languages/LocaleTextForm.h"

#include <QPainter>
#include <QStyleOptionMenuItem>

namespace pinwell {

namespace {

// The keys after the tab, with Super for Meta and, in a right-to-left menu, kept in the order they
// are pressed ("Ctrl+," would otherwise show its comma first).
QStyleOptionMenuItem withSuper(const QStyleOptionMenuItem& item)
{
    QStyleOptionMenuItem copy = item;
    const qsizetype tab = copy.text.indexOf(u'\t');
    if (tab < 0)
        return copy;
    const LocaleTextForm form{.rightToLeft = item.direction == Qt::RightToLeft};
    copy.text = copy.text.left(tab) + form.isolatingKeyCombinations(copy.text.mid(tab).replace(
                                          QStringLiteral("Meta+"), QStringLiteral("Super+")));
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
