// Layer 5: collapsed content hands it two side widgets; it lays them by the cutout, drawing none.
#pragma once

#include "Eavesly/Geometry.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <optional>

namespace eavesly {

// Lays collapsed content out on both sides of the cutout: leading content left of it, trailing
// content right of it, the cutout itself kept empty.
class NotchCutoutLayout : public QWidget {
    Q_OBJECT
public:
    NotchCutoutLayout(double cutoutWidth, double gutterWidth, double pillHeight,
                      std::optional<double> edgeInset, VerticalAlignment alignment,
                      QWidget* leading, QWidget* trailing, QWidget* parent = nullptr);

    double cutoutWidth() const { return m_cutoutWidth; }
    double gutterWidth() const { return m_gutterWidth; }
    double pillHeight() const { return m_pillHeight; }
    std::optional<double> edgeInset() const { return m_edgeInset; }
    VerticalAlignment alignment() const { return m_alignment; }
    void setCutoutWidth(double width);
    void setGutterWidth(double width);
    void setPillHeight(double height);
    void setEdgeInset(std::optional<double> inset);
    void setAlignment(VerticalAlignment alignment);

    // The inset of the side content from the outer edges: `edgeInset`, else half the height.
    double resolvedEdgeInset() const;

    struct Frames {
        QRectF leading; // the leading side's frame, after its edge inset
        QRectF cutout;
        QRectF trailing;
    };
    // The three frames in a box of `size` (view coordinates), the row centred horizontally.
    Frames frames(QSizeF size) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    double m_cutoutWidth;
    double m_gutterWidth;
    double m_pillHeight;
    std::optional<double> m_edgeInset;
    VerticalAlignment m_alignment;
    QPointer<QWidget> m_leading;
    QPointer<QWidget> m_trailing;
};

} // namespace eavesly
