#pragma once

#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/Hugeicon.h"

#include <QString>
#include <optional>

namespace pinwell {

// The icon-set name of a composer glyph ("PinLocation01Icon" for place).
QString rawValue(ComposerGlyph glyph);
// The glyph of an exact icon-set name; nothing for any other text.
std::optional<ComposerGlyph> composerGlyphFromRawValue(const QString& raw);
// The SVG text of a glyph: 24 x 24, stroked in #141B34 at 1.5, never filled.
QByteArray composerGlyphSvg(ComposerGlyph glyph);
// Installs the builder of the composer glyph table, so that the type buttons, the leave button
// and the shared icons that borrow these glyphs are never blank. Safe to call again.
void installComposerGlyphs();
// The glyph's image, the composer's glyph table included.
std::optional<TemplateImage> composerAwareImage(Hugeicon icon);

} // namespace pinwell
