#pragma once

#include "Pinwell/ui-kit/TemplateImage.h"

#include <QPushButton>
#include <optional>

namespace pinwell {

// The face of the card's Do Later menu: a clock glyph and "Do Later" in the secondary control
// chrome with its hover fill, without a menu indicator. The owner opens its menu.
class DoLaterButton : public QPushButton {
    Q_OBJECT
public:
    explicit DoLaterButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The clock drawn before the title.
    const std::optional<TemplateImage>& glyph() const { return m_clock; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont labelFont() const;

    std::optional<TemplateImage> m_clock;
    bool m_hovering = false;
};

} // namespace pinwell
