#pragma once

#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QColor>
#include <QLabel>

namespace pinwell {

// A label of the details views: plain text always (outside text is never read as markup), in a
// window text style and colour, optionally wrapping and selectable.
struct DetailsLabelOptions {
    bool wraps = false;
    bool selectable = false;
    // Addresses and paths read left to right in every language.
    bool leftToRight = false;
};
QLabel* detailsLabel(const QString& text, PinwellTextStyle style, const QColor& color,
                     QWidget* parent, DetailsLabelOptions options = {});

// Text elided to fit `width` in the label's font; the whole text stays its tooltip.
void elideInto(QLabel* label, const QString& text, Qt::TextElideMode mode, int width);

} // namespace pinwell
