#include "Pinwell/ui-kit/PinwellIconButton.h"

#include "Eavesly/Animation.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/AnimatedNumber.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QMenu>
#include <QPainter>
#include <QScreen>

namespace pinwell {

namespace {

constexpr int side = 32;

QColor mix(const QColor& from, const QColor& to, qreal t)
{
    if (t <= 0)
        return from;
    if (t >= 1)
        return to;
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
                                     std::optional<TemplateImage> glyph, const QString& label,
                                     std::function<void()> action, QWidget* parent)
    : PinwellIconButton(store, std::move(glyph), parent)
{
    easeHover(clock);
    if (action)
        connect(this, &QAbstractButton::clicked, this, std::move(action));
    setLabel(label);
}

PinwellIconButton::PinwellIconButton(const LanguageStore& store, std::optional<TemplateImage> glyph,
                                     QWidget* parent)
    : PinwellButtonBase(store, parent), m_glyph(std::move(glyph)), m_reduced(systemReducesMotion)
{
    setFixedSize(side, side);
    adoptControlAccessibility(this);
}

PinwellIconButton::~PinwellIconButton() = default;

void PinwellIconButton::easeHover(platform::Clock& clock)
{
    if (m_hover)
        return;
    m_hover = new AnimatedNumber(clock, hoverProgress(), 0.001, this);
    connect(m_hover, &AnimatedNumber::valueChanged, this, qOverload<>(&QWidget::update));
}

void PinwellIconButton::setGlyph(std::optional<TemplateImage> glyph)
{
    m_glyph = std::move(glyph);
    update();
}

void PinwellIconButton::setLook(const Look& look)
{
    m_look = look;
    update();
}

void PinwellIconButton::setTint(const QColor& tint)
{
    m_look.tint = tint;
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
    if (m_label.isEmpty())
        return;
    QString shown = store().lookup(m_label);
    if (m_labelArgument)
        shown.replace(QStringLiteral("{0}"), *m_labelArgument);
    setPlainToolTip(this, shown);
    setAccessibleName(shown);
}

void PinwellIconButton::languageChanged()
{
    relabel();
}

void PinwellIconButton::setMenu(QMenu* menu)
{
    if (!m_menu)
        connect(this, &QAbstractButton::pressed, this, [this] {
            if (!m_menu)
                return;
            // The menu hangs from the button's leading edge, as a push button's does. Its owner
            // may fill it as it opens, so right to left it is lined up once it has its width.
            m_menu->popup(mapToGlobal(QPoint(0, height() + 2)));
            if (layoutDirection() == Qt::RightToLeft && m_menu->isVisible()) {
                const int right = mapToGlobal(QPoint(width(), 0)).x();
                const int left = m_menu->screen()->availableGeometry().left();
                m_menu->move(std::max(left, right - m_menu->width()), m_menu->y());
            }
            setDown(false);
        });
    m_menu = menu;
}

void PinwellIconButton::setMarked(bool marked)
{
    m_marked = marked;
    update();
}

QSize PinwellIconButton::sizeHint() const
{
    return minimumSize();
}

qreal PinwellIconButton::hoverProgress() const
{
    if (m_hover)
        return m_hover->value();
    return isHovering() ? 1.0 : 0.0;
}

void PinwellIconButton::hoverChanged(bool hovering)
{
    if (m_hover) {
        const bool eases = isVisible() && !(m_reduced && m_reduced());
        m_hover->moveTo(hovering ? 1.0 : 0.0,
                        eases ? std::optional(eavesly::Animation::easeOut(
                                    std::chrono::duration<double>(hoverDuration).count()))
                              : std::nullopt);
    }
    update();
    emit hoveringChanged(hovering);
}

QColor PinwellIconButton::shownTint(qreal progress) const
{
    return mix(m_look.tint, m_look.hoverTint.value_or(m_look.tint), progress);
}

void PinwellIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : controls::disabledOpacity);
    const QRectF bounds = rect();
    const qreal p = std::clamp(hoverProgress(), 0.0, 1.0);
    controls::fillPath(painter, controls::continuousRoundedRect(bounds, controls::cornerRadius),
                       fadeIn(m_look.plate, p));
    controls::strokeRoundedRect(painter, bounds, controls::cornerRadius, 0.75,
                                fadeIn(m_look.ring, p));
    if (hasKeyboardFocus()) {
        const qreal inset = m_look.focusRingInset;
        controls::strokeRoundedRect(painter, bounds.adjusted(inset, inset, -inset, -inset),
                                    controls::cornerRadius, m_look.focusRingWidth,
                                    PinwellPalette::grey500());
    }
    if (m_glyph) {
        painter.save();
        if (m_look.followsReading && layoutDirection() == Qt::RightToLeft) {
            painter.translate(width(), 0);
            painter.scale(-1, 1);
        }
        const qreal glyph = m_look.glyphSide;
        m_glyph->paint(painter, QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph),
                       shownTint(p));
        painter.restore();
    }
    if (m_marked) {
        QRectF dot(bounds.right() - 8, bounds.top() + 4, 4, 4);
        if (layoutDirection() == Qt::RightToLeft)
            dot.moveLeft(bounds.left() + 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PinwellPalette::grey950());
        painter.drawEllipse(dot);
    }
}

} // namespace pinwell
