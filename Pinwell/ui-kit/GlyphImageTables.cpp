#include "Pinwell/ui-kit/GlyphImageTables.h"

namespace pinwell {

GlyphImageTable<SandboxComposerGlyph>& composerGlyphImages()
{
    static GlyphImageTable<SandboxComposerGlyph> table;
    return table;
}

GlyphImageTable<SandboxDashboardGlyph>& dashboardGlyphImages()
{
    static GlyphImageTable<SandboxDashboardGlyph> table;
    return table;
}

} // namespace pinwell
