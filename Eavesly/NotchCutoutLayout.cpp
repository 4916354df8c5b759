#include "NotchCutoutLayout.h"

#include <algorithm>
#include <cmath>

namespace eavesly {

namespace {

double alignedY(VerticalAlignment alignment, double box, double content)
{
    switch (alignment) {
    case VerticalAlignment::top:
        return 0;
    case VerticalAlignment::center:
        return (box - content) / 2;
    case VerticalAlignment::bottom:
        return box - content;
    }
    return 0;
}

} // namespace

NotchCutoutLayout::NotchCutoutLayout(double cutoutWidth, double gutterWidth, double pillHeight,
                                     std::optional<double> edgeInset, VerticalAlignment alignment,
                                     QWidget* leading, QWidget* trailing, QWidget* parent)
    : QWidget(parent), m_cutoutWidth(cutoutWidth), m_gutterWidth(gutterWidth),
      m_pillHeight(pillHeight), m_edgeInset(edgeInset), m_alignment(alignment), m_leading(leading),
      m_trailing(trailing)
{
    for (auto* side : {leading, trailing})
        if (side)
            side->setParent(this);
    relayout();
}

void NotchCutoutLayout::setCutoutWidth(double width)
{
    m_cutoutWidth = width;
    relayout();
}

void NotchCutoutLayout::setGutterWidth(double width)
{
    m_gutterWidth = width;
    relayout();
}

void NotchCutoutLayout::setPillHeight(double height)
{
    m_pillHeight = height;
    relayout();
}

void NotchCutoutLayout::setEdgeInset(std::optional<double> inset)
{
    m_edgeInset = inset;
    relayout();
}

void NotchCutoutLayout::setAlignment(VerticalAlignment alignment)
{
    m_alignment = alignment;
    relayout();
}

double NotchCutoutLayout::resolvedEdgeInset() const
{
    return m_edgeInset.value_or(m_pillHeight * 0.5);
}

NotchCutoutLayout::Frames NotchCutoutLayout::frames(QSizeF size) const
{
    const double inset = resolvedEdgeInset();
    const double side = std::max(m_gutterWidth - inset, 0.0);
    const double total = 2 * (inset + side) + m_cutoutWidth;
    const double x0 = (size.width() - total) / 2;
    const double h = size.height();
    return {QRectF(x0 + inset, 0, side, h), QRectF(x0 + inset + side, 0, m_cutoutWidth, h),
            QRectF(x0 + inset + side + m_cutoutWidth, 0, side, h)};
}

QSize NotchCutoutLayout::sizeHint() const
{
    const double inset = resolvedEdgeInset();
    const double side = std::max(m_gutterWidth - inset, 0.0);
    return {int(std::ceil(2 * (inset + side) + m_cutoutWidth)), int(std::ceil(m_pillHeight))};
}

void NotchCutoutLayout::resizeEvent(QResizeEvent*)
{
    relayout();
}

void NotchCutoutLayout::relayout()
{
    const auto f = frames(QSizeF(size()));
    auto place = [this](QWidget* content, const QRectF& frame, bool leading) {
        if (!content)
            return;
        const QSize hint = content->sizeHint()
                               .expandedTo(content->minimumSizeHint())
                               .expandedTo(content->minimumSize())
                               .boundedTo(content->maximumSize());
        const double w = std::min<double>(hint.width(), frame.width());
        const double h = std::min<double>(hint.height(), frame.height());
        const double x = leading ? frame.left() : frame.right() - w;
        const double y = alignedY(m_alignment, frame.height(), h);
        content->setGeometry(qRound(x), qRound(y), qRound(w), qRound(h));
    };
    place(m_leading, f.leading, true);
    place(m_trailing, f.trailing, false);
    updateGeometry();
}

} // namespace eavesly
