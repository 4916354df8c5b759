#include "Pinwell/ui-kit/PinwellPalette.h"

namespace pinwell {

QColor PinwellPalette::grey(double whiteLevel)
{
    return QColor::fromRgbF(float(whiteLevel), float(whiteLevel), float(whiteLevel), 1.0f);
}

QColor PinwellPalette::white(double opacity)
{
    return QColor::fromRgbF(1.0f, 1.0f, 1.0f, float(opacity));
}

// Function-local statics: each colour is made once, safely even on concurrent first use.
#define PINWELL_COLOUR(name, value)                                                                \
    const QColor& PinwellPalette::name()                                                           \
    {                                                                                              \
        static const QColor colour = value;                                                        \
        return colour;                                                                             \
    }

PINWELL_COLOUR(grey950, grey(0.95))
PINWELL_COLOUR(grey880, grey(0.88))
PINWELL_COLOUR(grey600, grey(0.6))
PINWELL_COLOUR(grey540, grey(0.54))
PINWELL_COLOUR(grey500, grey(0.5))
PINWELL_COLOUR(grey125, grey(0.125))
PINWELL_COLOUR(grey102, grey(0.102))
PINWELL_COLOUR(grey085, grey(0.085))
PINWELL_COLOUR(grey071, grey(0.071))
PINWELL_COLOUR(controlFill, QColor(42, 42, 42))
PINWELL_COLOUR(controlFillHover, QColor(50, 50, 50))
PINWELL_COLOUR(controlFillPressed, QColor(36, 36, 36))
PINWELL_COLOUR(whiteAlpha08, white(0.08))
PINWELL_COLOUR(whiteAlpha10, white(0.10))
PINWELL_COLOUR(whiteAlpha12, white(0.12))
PINWELL_COLOUR(whiteAlpha16, white(0.16))
PINWELL_COLOUR(black, QColor(0, 0, 0))
PINWELL_COLOUR(clear, QColor(0, 0, 0, 0))

#undef PINWELL_COLOUR

} // namespace pinwell
