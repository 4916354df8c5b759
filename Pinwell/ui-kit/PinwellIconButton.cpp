#include "Pinwell/ui-kit/PinwellIconButton.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QEasingCurve>
#include <QPainter>

namespace pinwell {

namespace {

constexpr int side = 32;
constexpr qreal glyphSide = 14;
constexpr std::chrono::milliseconds frameInterval{16};

// The ease-out timing curve: cubic Bézier (0, 0) (0.58, 1).
qreal easeOut(qreal t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(t);
}

QColor mix(const QColor& from, const QColor& to, qreal t)
{
    auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

// A colour fading in from nothing: the same colour at a share of its opacity.
QColor fadeIn(const QColor& color, qreal t)
{
    QColor result = color;
    result.setAlphaF(float(color.alphaF() * t));
    return result;
}

} // namespace

PinwellIconButton::PinwellIconButton(const LanguageStore& store, platform::Clock& clock,
                                     Hugeicon icon, const QString& label,
                                     std::function<void()> action, QWidget* parent)
    : PinwellButtonBase(store, parent), m_icon(icon), m_label(label), m_action(std::move(action)),
      m_clock(clock), m_timer(clock.makeTimer())
{
    setFixedSize(side, side);
    m_timer->onTimeout = [this] { step(); };
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    relabel();
}

PinwellIconButton::~PinwellIconButton() = default;

void PinwellIconButton::setIcon(Hugeicon icon)
{
    m_icon = icon;
    update();
}

void PinwellIconButton::setLabel(const QString& label)
{
    m_label = label;
    relabel();
}

void PinwellIconButton::setLabelArgument(const QString& argument)
{
    m_labelArgument = argument;
    relabel();
}

void PinwellIconButton::relabel()
{
    QString shown = store().lookup(m_label);
    if (m_labelArgument) {
        shown.replace(QStringLiteral("{0}"), *m_labelArgument);
        setPlainToolTip(this, shown);
    } else {
        setToolTip(shown);
    }
    setAccessibleName(shown);
}

void PinwellIconButton::languageChanged()
{
    relabel();
}

QSize PinwellIconButton::sizeHint() const
{
    return {side, side};
}

bool PinwellIconButton::reduceMotion() const
{
    return m_reduceMotion.value_or(systemReducesMotion());
}

void PinwellIconButton::hoverChanged(bool hovering)
{
    m_target = hovering ? 1.0 : 0.0;
    if (reduceMotion()) {
        m_timer->stop();
        m_progress = m_target;
        update();
        return;
    }
    m_from = m_progress;
    m_start = m_clock.monotonic();
    m_timer->setSingleShot(false);
    m_timer->start(frameInterval);
}

void PinwellIconButton::step()
{
    const auto elapsed = m_clock.monotonic() - m_start;
    const qreal t = std::clamp(std::chrono::duration<qreal>(elapsed) /
                                   std::chrono::duration<qreal>(hoverDuration),
                               0.0, 1.0);
    m_progress = m_from + (m_target - m_from) * easeOut(t);
    if (t >= 1.0) {
        m_progress = m_target;
        m_timer->stop();
    }
    update();
}

void PinwellIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : controls::disabledOpacity);
    const QRectF bounds = rect();
    const qreal p = m_progress;
    controls::fillPath(painter, controls::continuousRoundedRect(bounds, controls::cornerRadius),
                       fadeIn(PinwellPalette::grey102(), p));
    controls::strokeRoundedRect(painter, bounds, controls::cornerRadius, 0.75,
                                fadeIn(PinwellPalette::whiteAlpha12(), p));
    if (hasKeyboardFocus())
        controls::drawFocusRing(painter, bounds, controls::cornerRadius);
    if (const std::optional<TemplateImage> glyph = image(m_icon)) {
        const QRectF square((width() - glyphSide) / 2, (height() - glyphSide) / 2, glyphSide,
                            glyphSide);
        glyph->paint(painter, square, mix(PinwellPalette::grey600(), PinwellPalette::grey950(), p));
    }
}

} // namespace pinwell
