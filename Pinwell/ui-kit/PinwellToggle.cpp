/*
 * Lays out a label, a stretching gap and a fixed spacer in one row, and paints the switch over the
 * spacer. Both constructors end in build; the one taking text also keeps the English words to look
 * up again when the language changes. On or off is the button's checked state. A change of the
 * enabled state reaches refreshOpacity through changeEvent: the label dims through a graphics
 * effect, the switch when paintEvent next reads its opacity.
 */
#include "Pinwell/ui-kit/PinwellToggle.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace pinwell {

namespace {

constexpr int labelSpacing = 12;
constexpr int minimumGap = 16;
constexpr qreal knobInset = 3;
constexpr qreal readableLabelOpacity = 0.85;

} // namespace

PinwellToggle::PinwellToggle(const LanguageStore& store, const QString& label,
                             PinwellToggleStyle style, QWidget* parent)
    : PinwellButtonBase(store, parent), m_english(label), m_style(style)
{
    // Created without a parent; adding it to the row in build makes it a child of the toggle.
    m_textLabel = new QLabel(store.lookup(label));
    pinwellWindowText(m_textLabel, PinwellTextStyle::navigation, Qt::white, std::nullopt, store);
    build(m_textLabel);
}

PinwellToggle::PinwellToggle(const LanguageStore& store, QWidget* label, PinwellToggleStyle style,
                             QWidget* parent)
    : PinwellButtonBase(store, parent), m_style(style)
{
    // m_textLabel stays null here, so languageChanged leaves the given widget alone and
    // accessibleLabel collects its words instead.
    build(label);
}

void PinwellToggle::build(QWidget* label)
{
    setCheckable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(labelSpacing);
    m_label = label;
    if (label) {
        // Covers the label's children too; without it a press on the label would not reach the
        // toggle.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_labelOpacity = new QGraphicsOpacityEffect(label);
        label->setGraphicsEffect(m_labelOpacity);
        // A null label is allowed: the row then holds just the gap and the switch.
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    row->addSpacerItem(
        new QSpacerItem(minimumGap, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Only reserves room, as the switch is painted and is no widget. The layout owns the item; the
    // pointer is kept to read its geometry.
    m_switchItem = new QSpacerItem(switchSize.width(), switchSize.height(), QSizePolicy::Fixed,
                                   QSizePolicy::Fixed);
    row->addSpacerItem(m_switchItem);
    // Comes after the effect is made, so that a toggle already disabled starts dimmed.
    refreshOpacity();
}

void PinwellToggle::setToggleStyle(PinwellToggleStyle style)
{
    m_style = style;
    refreshOpacity();
}

QRect PinwellToggle::switchRect() const
{
    // The spacer is as tall as the row, so the switch is centred in it: in a row 30 high it starts
    // (30 - 20) / 2 = 5 down. Its x follows the layout, which mirrors the row in right-to-left
    // text.
    const QRect area = m_switchItem->geometry();
    return QRect(QPoint(area.x(), area.y() + (area.height() - switchSize.height()) / 2),
                 switchSize);
}

qreal PinwellToggle::labelOpacity() const
{
    if (isEnabled())
        return 1.0;
    return m_style.readableDisabledLabel ? readableLabelOpacity : controls::disabledOpacity;
}

qreal PinwellToggle::switchOpacity() const
{
    return isEnabled() ? 1.0 : controls::disabledOpacity;
}

void PinwellToggle::refreshOpacity()
{
    if (m_labelOpacity) {
        m_labelOpacity->setOpacity(labelOpacity());
        // An effect at full opacity would only cost an extra pass.
        m_labelOpacity->setEnabled(labelOpacity() < 1.0);
    }
    // The switch has no effect object; it takes its new opacity from the repaint.
    update();
}

void PinwellToggle::changeEvent(QEvent* event)
{
    PinwellButtonBase::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refreshOpacity();
}

void PinwellToggle::languageChanged()
{
    // Looks up the English words, not the text on show, which is already translated.
    if (m_textLabel)
        m_textLabel->setText(store().lookup(m_english));
}

QString PinwellToggle::accessibleLabel() const
{
    if (m_textLabel)
        return m_textLabel->text();
    QStringList parts;
    if (m_label) {
        for (const QLabel* label : m_label->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                parts << label->text();
        }
        // findChildren leaves out the widget it is called on, so a label that is itself a QLabel
        // is added here, ahead of any nested ones.
        if (auto* label = qobject_cast<QLabel*>(m_label.data()))
            parts.prepend(label->text());
    }
    return parts.join(QStringLiteral(", "));
}

QString PinwellToggle::accessibleValue() const
{
    return store().lookup(isChecked() ? QStringLiteral("On") : QStringLiteral("Off"));
}

bool PinwellToggle::hitButton(const QPoint& pos) const
{
    // The gap between label and switch takes clicks as well.
    return rect().contains(pos);
}

void PinwellToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(switchOpacity());
    const bool on = isChecked();
    const QRectF track = switchRect();
    controls::fillPath(painter, controls::capsule(track),
                       on ? PinwellPalette::grey880() : PinwellPalette::grey125());
    controls::strokeCapsule(painter, track, 1.0,
                            on ? PinwellPalette::whiteAlpha16() : PinwellPalette::whiteAlpha10());
    // The knob sits at the trailing end when on: the right in left-to-right text, the left in
    // right-to-left text.
    const bool knobRight = on == (layoutDirection() == Qt::LeftToRight);
    // 20 - 2 * 3 gives a knob 14 across. In left-to-right text its left edge is 3 from the track's
    // left when off and 34 - 3 - 14 = 17 when on.
    const qreal knob = track.height() - 2 * knobInset;
    const qreal x = knobRight ? track.right() - knobInset - knob : track.left() + knobInset;
    QPainterPath circle;
    circle.addEllipse(QRectF(x, track.top() + knobInset, knob, knob));
    controls::fillPath(painter, circle, on ? PinwellPalette::black() : PinwellPalette::grey600());
    if (hasKeyboardFocus())
        controls::drawFocusRing(painter, track, track.height() / 2);
}

} // namespace pinwell
