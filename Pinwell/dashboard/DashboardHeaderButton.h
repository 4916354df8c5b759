#pragma once

#include "Pinwell/ui-kit/TemplateImage.h"

#include <optional>

class QWidget;

namespace pinwell {

class LanguageStore;
class PinwellIconButton;

// A button of the dashboard's header row that shows one glyph, `side` pixels square: grey 0.6,
// and while the pointer is over it a faint plate behind a brighter glyph; a thin ring while it
// has keyboard focus. Reached by Tab, not by a click. Its owner names it.
PinwellIconButton* dashboardHeaderButton(const LanguageStore& language,
                                         std::optional<TemplateImage> glyph, QWidget* parent,
                                         int side = 32, qreal glyphSide = 14);

} // namespace pinwell
