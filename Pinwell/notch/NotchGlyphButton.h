#pragma once

#include "Pinwell/ui-kit/Hugeicon.h"

class QWidget;

namespace pinwell {

class LanguageStore;
class PinwellIconButton;

// A pill's button that is only a glyph: 14 pixels square, centred in a `frame` square, grey 0.6
// (at opacity 0.42 while disabled), with no look of its own under the pointer and never taking
// focus. A glyph that points the way of reading (previous, next) is mirrored in a right-to-left
// layout. Its accessible name is given looked up by the owner.
PinwellIconButton* notchGlyphButton(const LanguageStore& language, Hugeicon icon, int frame,
                                    bool pointsAlongReading, QWidget* parent);

} // namespace pinwell
