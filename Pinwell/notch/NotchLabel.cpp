/*
 * Supplies the greys and plain labels that the pill's views share.
 */
#include "Pinwell/notch/NotchLabel.h"

#include <QLabel>

namespace pinwell {

QColor notchGrey(double whiteLevel)
{
    // `whiteLevel` must lie between 0 and 1.
    return QColor::fromRgbF(whiteLevel, whiteLevel, whiteLevel);
}

QLabel* makeNotchLabel(QWidget* parent, PinwellTextStyle style, double whiteLevel,
                       const LanguageStore& language)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(windowTextFont(style, std::nullopt, language));
    // Starts from the label's own palette so that only the text colour changes.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, notchGrey(whiteLevel));
    label->setPalette(palette);
    return label;
}

} // namespace pinwell
