/*
 * Maps a range of doubles onto QSlider's whole-number steps, and paints and hit-tests the control
 * with the same geometry. The base class holds the position as a step from 0 to `m_steps`;
 * `stepOf` and `doubleValue` convert between the two. Input from mouse, keys and wheel ends in
 * `valueChanged`, which the constructor's lambda turns into `moved`, while `showValue` raises
 * `m_showing` to keep that lambda quiet.
 */
#include "Pinwell/settings/SettingsSlider.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace pinwell {
namespace {

constexpr qreal thumbDiameter = 16;
constexpr qreal trackHeight = 4;
constexpr qreal outlineInset = 4;

} // namespace

// A range of 0.5 to 2 gives 150 steps. Rounding absorbs floating-point error in the difference,
// and the floor of one step keeps the later divisions by `m_steps` valid.
SettingsSlider::SettingsSlider(const LanguageStore& language, double minimum, double maximum,
                               const QColor& tint, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_language(language), m_minimum(minimum), m_maximum(maximum),
      m_steps(std::max(1, int(std::lround((maximum - minimum) * 100)))), m_tint(tint)
{
    installControlAccessibility();
    setRange(0, m_steps);
    setSingleStep(std::max(1, m_steps / 100));
    setPageStep(std::max(1, m_steps / 10));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(int(thumbDiameter + 2 * outlineInset));
    setAttribute(Qt::WA_Hover);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!m_showing)
            emit moved(doubleValue());
    });
}

int SettingsSlider::stepOf(double value) const
{
    // NaN, infinities and an empty range all land on step 0; the division below needs a range
    // wider than zero.
    if (!std::isfinite(value) || m_maximum <= m_minimum)
        return 0;
    // In a range of 0.5 to 2 with 150 steps, 1.25 is half way and becomes step 75, which
    // `doubleValue` turns back into 1.25.
    const double fraction =
        (std::clamp(value, m_minimum, m_maximum) - m_minimum) / (m_maximum - m_minimum);
    return int(std::lround(fraction * m_steps));
}

double SettingsSlider::doubleValue() const
{
    return m_minimum + (m_maximum - m_minimum) * double(value()) / m_steps;
}

void SettingsSlider::showValue(double value)
{
    // Qt calls the constructor's lambda inside `setValue`, so the flag need only be up for that
    // one line. Other listeners of `valueChanged` still hear the change, which they would not with
    // signals blocked.
    m_showing = true;
    setValue(stepOf(value));
    m_showing = false;
}

void SettingsSlider::moveTo(double value)
{
    const int step = stepOf(value);
    // `setValue` emits nothing when the step is unchanged, so the report is made here. It carries
    // the value rounded to its step.
    if (step == this->value())
        emit moved(doubleValue());
    else
        setValue(step);
}

void SettingsSlider::setAccessibleTexts(const QString& englishLabel, const QString& value)
{
    m_accessibleLabel = englishLabel;
    m_accessibleValue = value;
}

QString SettingsSlider::accessibleLabel() const
{
    return m_language.lookup(m_accessibleLabel);
}

std::optional<AccessibleControl::Range> SettingsSlider::accessibleRange() const
{
    return Range{doubleValue(), m_minimum, m_maximum, (m_maximum - m_minimum) / m_steps};
}

void SettingsSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = this->inner();
    const qreal travel = inner.width() - thumbDiameter;
    const qreal fraction = double(value() - minimum()) / std::max(1, maximum() - minimum());
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const qreal thumbLeft = inner.left() + (mirrored ? (1 - fraction) * travel : fraction * travel);
    const qreal centreY = inner.center().y();

    // The track runs between the thumb's centres at its two end positions. A widget 208 wide has
    // an inner width of 200 and a travel of 184, so the track starts at x = 12.
    const QRectF track(inner.left() + thumbDiameter / 2, centreY - trackHeight / 2, travel,
                       trackHeight);
    controls::fillPath(painter, controls::continuousRoundedRect(track, trackHeight / 2),
                       PinwellPalette::whiteAlpha16());
    const qreal thumbCentre = thumbLeft + thumbDiameter / 2;
    QRectF filled = track;
    if (mirrored)
        filled.setLeft(thumbCentre);
    else
        filled.setRight(thumbCentre);
    QColor tint = m_tint;
    if (!isEnabled())
        tint.setAlphaF(0.42);
    controls::fillPath(painter, controls::continuousRoundedRect(filled, trackHeight / 2), tint);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawEllipse(
        QRectF(thumbLeft, centreY - thumbDiameter / 2, thumbDiameter, thumbDiameter));

    if (m_keyboardFocus) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(PinwellPalette::grey600(), 1));
        painter.drawPath(
            controls::continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6));
    }
}

QRectF SettingsSlider::inner() const
{
    return QRectF(rect()).adjusted(outlineInset, outlineInset, -outlineInset, -outlineInset);
}

// Reverses the painting: half a thumb is taken off so that the thumb's centre lands under the
// pointer. In a widget 208 wide, x = 104 gives (104 - 4 - 8) / 184 = 0.5, and points beyond either
// end count as that end.
int SettingsSlider::stepAt(qreal x) const
{
    const QRectF inner = this->inner();
    const qreal travel = std::max<qreal>(1, inner.width() - thumbDiameter);
    qreal fraction = std::clamp((x - inner.left() - thumbDiameter / 2) / travel, 0.0, 1.0);
    if (layoutDirection() == Qt::RightToLeft)
        fraction = 1 - fraction;
    return int(std::lround(fraction * m_steps));
}

void SettingsSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The slider goes down before it moves: the move and release handlers act only while it is
    // down, and Qt emits `sliderMoved` only for a slider held down.
    setSliderDown(true);
    setSliderPosition(stepAt(event->position().x()));
    event->accept();
}

void SettingsSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(stepAt(event->position().x()));
    event->accept();
}

void SettingsSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    setSliderPosition(stepAt(event->position().x()));
    setSliderDown(false);
    event->accept();
}

// A wheel turned while the pointer merely passes over the slider scrolls the page around it; only
// a slider the person has chosen takes the wheel as a change of value.
void SettingsSlider::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QSlider::wheelEvent(event);
}

void SettingsSlider::focusInEvent(QFocusEvent* event)
{
    QSlider::focusInEvent(event);
    // A click, or focus that returns when the window is activated, has another reason and leaves
    // the outline off.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason ||
                      event->reason() == Qt::BacktabFocusReason ||
                      event->reason() == Qt::ShortcutFocusReason;
    update();
}

void SettingsSlider::focusOutEvent(QFocusEvent* event)
{
    QSlider::focusOutEvent(event);
    m_keyboardFocus = false;
    update();
}

} // namespace pinwell
