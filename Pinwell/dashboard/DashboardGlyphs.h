#pragma once

#include "Pinwell/ui-kit/GlyphImageTables.h"

#include <QByteArray>

namespace pinwell {

// The drawing of a layout glyph (grid, rows, table, sidebar) as a 24 x 24 SVG document.
QByteArray dashboardGlyphSvg(DashboardGlyph glyph);
// Hands the glyph table its builder; the icon set then answers its grid, rows and table glyphs.
void installDashboardGlyphs();

} // namespace pinwell
