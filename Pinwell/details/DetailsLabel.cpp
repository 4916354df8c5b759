/*
 * Makes the text labels and the button style sheet of the details views. detailsLabel sets up a
 * QLabel and, when it wraps or can be selected, attaches a LeadingEdgeKeeper that resets the
 * alignment as the layout direction changes. Long text is cut either once, by elideInto for a
 * given width, or at each paint, by ElidingLabel for the width it has then.
 */
#include "Pinwell/details/DetailsLabel.h"

#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QEvent>
#include <QPainter>

namespace pinwell {

namespace {

class LeadingEdgeKeeper final : public QObject {
public:
    // The label is the parent, so the keeper is deleted with it and m_label stays valid.
    explicit LeadingEdgeKeeper(QLabel* label) : QObject(label), m_label(label)
    {
        label->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && event->type() == QEvent::LayoutDirectionChange)
            apply();
        return false;
    }

private:
    void apply()
    {
        const Qt::Alignment alignment = m_label->alignment();
        // Centred and justified labels keep the alignment they were given.
        if (alignment & (Qt::AlignHCenter | Qt::AlignJustify))
            return;
        // AlignAbsolute stops Qt from mirroring left and right itself: in a right-to-left label a
        // plain AlignRight would end up at the left. The vertical part is carried over.
        m_label->setAlignment(
            Qt::AlignAbsolute |
            (m_label->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
            (alignment & Qt::AlignVertical_Mask));
    }

    QLabel* m_label;
};

} // namespace

void keepToLeadingEdge(QLabel* label)
{
    new LeadingEdgeKeeper(label);
}

QLabel* detailsLabel(const QString& text, PinwellTextStyle style, const QColor& color,
                     QWidget* parent, const LanguageStore& language, DetailsLabelOptions options)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(options.wraps);
    pinwellWindowText(label, style, color, std::nullopt, language);
    if (options.selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (options.leftToRight) {
        // Set before the keeper is attached, so its first pass already sees this direction.
        label->setLayoutDirection(Qt::LeftToRight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (options.wraps || options.selectable)
        keepToLeadingEdge(label);
    return label;
}

QString secondaryButtonSheet()
{
    return QStringLiteral("QPushButton { color: %1; background: %2; border: none;"
                          " border-radius: 10px; padding: 0 12px; min-height: 32px; }"
                          " QPushButton:hover { background: %3; }"
                          " QPushButton:pressed { background: %4; }")
        .arg(PinwellPalette::grey950().name(), PinwellPalette::controlFill().name(),
             PinwellPalette::controlFillHover().name(),
             PinwellPalette::controlFillPressed().name());
}

void elideInto(QLabel* label, const QString& text, Qt::TextElideMode mode, int width)
{
    // The cut is made for this width and font only; the caller runs this again when either
    // changes.
    label->setText(label->fontMetrics().elidedText(text, mode, qMax(0, width)));
    setPlainToolTip(label, text);
}

} // namespace pinwell

namespace pinwell {

ElidingLabel::ElidingLabel(const QString& text, Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent), m_text(text), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    // QLabel's copy feeds the size hint; paintEvent draws from m_text and skips QLabel's own
    // painting.
    setText(text);
    setPlainToolTip(this, text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize ElidingLabel::minimumSizeHint() const
{
    // Room for three ellipses, so a layout may squeeze the label far below its text: a 10-pixel
    // ellipsis gives a minimum of 30.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, sizeHint().height()};
}

void ElidingLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    drawOwnDirectionText(painter, area, int(alignment()) | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_text, m_mode, area.width()), layoutDirection());
}

ElidingLabel* elidingLabel(const QString& text, PinwellTextStyle style, const QColor& color,
                           QWidget* parent, const LanguageStore& language, Qt::TextElideMode mode)
{
    auto* label = new ElidingLabel(text, mode, parent);
    pinwellWindowText(label, style, color, std::nullopt, language);
    return label;
}

} // namespace pinwell
