#include "Pinwell/ui-kit/GlyphImageTables.h"

namespace pinwell {

GlyphImageTable<ComposerGlyph>& composerGlyphImages()
{
    static GlyphImageTable<ComposerGlyph> table;
    return table;
}

GlyphImageTable<DashboardGlyph>& dashboardGlyphImages()
{
    static GlyphImageTable<DashboardGlyph> table;
    return table;
}

} // namespace pinwell
