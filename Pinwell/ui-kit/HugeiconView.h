#pragma once

#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/Hugeicon.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace pinwell {

// One glyph in a square of its size, drawn in the widget's foreground colour (the palette's
// window text, inherited from the surroundings) unless a colour is set. A glyph without an image
// keeps its square and draws nothing. Hidden from assistive technology: the control around it
// carries the label.
class HugeiconView : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit HugeiconView(Hugeicon icon, HugeiconSize size = HugeiconSize::navigation,
                          std::optional<qreal> pointSize = std::nullopt, QWidget* parent = nullptr);

    Hugeicon icon() const { return m_icon; }
    void setIcon(Hugeicon icon);
    // The side length: `pointSize` when given, else 14 or 20.
    qreal side() const;

    // Replaces the inherited foreground colour; an invalid colour goes back to it.
    void setColor(const QColor& color);
    QColor color() const;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    bool accessibleHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Hugeicon m_icon;
    HugeiconSize m_size;
    std::optional<qreal> m_pointSize;
    QColor m_color;
};

} // namespace pinwell
