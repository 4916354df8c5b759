#pragma once

#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace pinwell {

class LanguageStore;

// The keys written after an item's tab, as the toolkit writes them in English ("Ctrl+,",
// "Meta+Shift+K"), named as the chosen language names them ("Strg+,", "Umschalt+Super+K"), and
// in a right-to-left menu kept in the order they are pressed.
QString trayKeyLabel(const QString& toolkitKeys, const LanguageStore& language,
                     Qt::LayoutDirection direction);

// The tray menu's look: the application's style, with the keys beside an item named as
// everywhere else in the program (trayKeyLabel), and rows that read from the right in a
// right-to-left menu.
class TrayMenuStyle final : public QProxyStyle {
public:
    explicit TrayMenuStyle(const LanguageStore& language) : m_language(language) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;

private:
    QStyleOptionMenuItem shown(const QStyleOptionMenuItem& item) const;

    const LanguageStore& m_language;
};

} // namespace pinwell
