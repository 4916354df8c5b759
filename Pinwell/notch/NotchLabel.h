#pragma once

#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QColor>

class QLabel;
class QWidget;

namespace pinwell {

// The opaque grey of the pill's views at a white level (grey 0.6 is white 0.6 at opacity 1).
QColor notchGrey(double whiteLevel);

// A label of the pill's views: plain text (outside text is never read as markup), in the text
// style and grey given, in the font of `language`.
QLabel* makeNotchLabel(QWidget* parent, PinwellTextStyle style, double whiteLevel,
                       const LanguageStore& language);

} // namespace pinwell
