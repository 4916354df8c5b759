#include "Pinwell/details/DetailsLabel.h"

#include "Pinwell/ui-kit/PlainToolTip.h"

namespace pinwell {

QLabel* detailsLabel(const QString& text, PinwellTextStyle style, const QColor& color,
                     QWidget* parent, DetailsLabelOptions options)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(options.wraps);
    pinwellWindowText(label, style, color);
    if (options.selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (options.leftToRight) {
        label->setLayoutDirection(Qt::LeftToRight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return label;
}

void elideInto(QLabel* label, const QString& text, Qt::TextElideMode mode, int width)
{
    label->setText(label->fontMetrics().elidedText(text, mode, qMax(0, width)));
    label->setToolTip(plainToolTip(text));
}

} // namespace pinwell
