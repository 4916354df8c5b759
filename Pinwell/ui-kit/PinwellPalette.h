#pragma once

#include <QColor>

namespace pinwell {

// The greys every window and the notch paint with. An opaque grey is named by its white level
// (grey600 is white level 0.6); whiteAlphaNN is pure white at NN % opacity. The three control
// fills are exact 8-bit greys, the other levels the decimal fractions themselves.
struct PinwellPalette {
    static const QColor& grey950();
    static const QColor& grey880();
    static const QColor& grey600();
    static const QColor& grey540();
    static const QColor& grey500();
    static const QColor& grey125();
    static const QColor& grey102();
    static const QColor& grey085();
    static const QColor& grey071();
    static const QColor& controlFill();
    static const QColor& controlFillHover();
    static const QColor& controlFillPressed();
    static const QColor& whiteAlpha08();
    static const QColor& whiteAlpha10();
    static const QColor& whiteAlpha12();
    static const QColor& whiteAlpha16();
    static const QColor& black();
    static const QColor& clear();

    // An opaque sRGB grey of the given white level (0 to 1).
    static QColor grey(double whiteLevel);
    // Pure white at the given opacity (0 to 1).
    static QColor white(double opacity);
};

} // namespace pinwell
