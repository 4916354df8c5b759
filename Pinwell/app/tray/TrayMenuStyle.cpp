/*
 * Renames the key text of menu items on its way to the base style. Both overrides hand the base
 * style a copy made by shown(), so the width an item is given and the text drawn in it agree,
 * while the menu's own option stays untouched. Controls and contents other than menu items pass
 * through unchanged.
 */
#include "Pinwell/app/tray/TrayMenuStyle.h"
#include "Pinwell/languages/LocaleTextForm.h"
#include "Pinwell/ui-kit/ShortcutText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace pinwell {

QString trayKeyLabel(const QString& toolkitKeys, const LanguageStore& language,
                     Qt::LayoutDirection direction)
{
    const QKeySequence keys = QKeySequence::fromString(toolkitKeys, QKeySequence::PortableText);
    // Keys that parse to an empty sequence keep the text they came with.
    const QString named = keys.isEmpty() ? toolkitKeys : shortcutText(keys, language);
    const LocaleTextForm form{.rightToLeft = direction == Qt::RightToLeft};
    return form.isolatingKeyCombinations(named);
}

QStyleOptionMenuItem TrayMenuStyle::shown(const QStyleOptionMenuItem& item) const
{
    QStyleOptionMenuItem copy = item;
    // For "Settings", a tab and "Ctrl+,", the tab is at 8: mid(9) gives the keys to rename, and
    // left(9) keeps the label with its tab, by which the base style tells the two apart. Without a
    // tab there is nothing to rename.
    const qsizetype tab = copy.text.indexOf(u'\t');
    if (tab < 0)
        return copy;
    const QString keys = trayKeyLabel(copy.text.mid(tab + 1), m_language, item.direction);
    copy.text = copy.text.left(tab + 1) + keys;
    // The menu measured the keys as the toolkit writes them; a language's longer names
    // ("Umschalt" for Shift) widen the item rather than run past its edge.
    copy.reservedShortcutWidth =
        std::max(copy.reservedShortcutWidth, QFontMetrics(copy.font).horizontalAdvance(keys));
    return copy;
}

void TrayMenuStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const
{
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        item && element == CE_MenuItem) {
        const QStyleOptionMenuItem shownItem = shown(*item);
        // The row's text starts on the side its check mark stands, the menu's own.
        const Qt::LayoutDirection before = painter->layoutDirection();
        painter->setLayoutDirection(item->direction);
        QProxyStyle::drawControl(element, &shownItem, painter, widget);
        // The painter is the caller's, so its direction is put back for whatever it draws next.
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
        const QStyleOptionMenuItem shownItem = shown(*item);
        return QProxyStyle::sizeFromContents(type, &shownItem, size, widget);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

} // namespace pinwell
