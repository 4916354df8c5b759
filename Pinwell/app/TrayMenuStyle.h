#pragma once

#include <QProxyStyle>

namespace pinwell {

// The tray menu's look: the application's style, with the Super key named as this desktop's
// keyboards name it ("Super+Shift+K") where the toolkit writes "Meta", and rows that read from
// the right in a right-to-left menu.
class TrayMenuStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
};

} // namespace pinwell
