/*
 * Builds the layout glyphs as SVG text and registers a builder that turns them into images keyed
 * by glyph. `installDashboardGlyphs` has to run before a button can find its glyph in that table.
 */
#include "Pinwell/dashboard/DashboardGlyphs.h"

namespace pinwell {

QByteArray dashboardGlyphSvg(DashboardGlyph glyph)
{
    // Stays empty for a value outside the cases, which gives a valid document that draws nothing.
    QByteArray paths;
    switch (glyph) {
    // Coordinates are in the 24-unit view box: squares of 7 at 3 and 14 leave a gap of 4 and
    // margins of 3.
    case DashboardGlyph::grid:
        paths = R"(<rect x="3" y="3" width="7" height="7" rx="2"/><rect x="14" y="3" width="7" )"
                R"(height="7" rx="2"/><rect x="3" y="14" width="7" height="7" rx="2"/>)"
                R"(<rect x="14" y="14" width="7" height="7" rx="2"/>)";
        break;
    case DashboardGlyph::rows:
        paths = R"(<rect x="2" y="4" width="6" height="6" rx="1.5"/><rect x="2" y="14" )"
                R"(width="6" height="6" rx="1.5"/><path d="M12 5H22M12 9H18M12 15H22M12 19H18" )"
                R"(stroke-linecap="round"/>)";
        break;
    case DashboardGlyph::table:
        paths = R"(<rect x="2" y="2" width="20" height="4" rx="1.4"/><rect x="2" y="10" )"
                R"(width="20" height="4" rx="1.4"/><rect x="2" y="18" width="20" height="4" )"
                R"(rx="1.4"/>)";
        break;
    case DashboardGlyph::sidebar:
        paths = R"(<rect x="2" y="3" width="20" height="18" rx="5"/><path d="M9.5 3V21" )"
                R"(stroke-linejoin="round"/><path d="M5 7H6M5 10H6" stroke-linecap="round" )"
                R"(stroke-linejoin="round"/>)";
        break;
    }
    // The shared group sets stroke and width for the shapes above, so they carry geometry and
    // joins alone. Painting supplies the shown colour.
    return QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" )"
                             R"(viewBox="0 0 24 24" fill="none"><g stroke="#141B34" )"
                             R"(stroke-width="1.5">)") +
           paths + QByteArrayLiteral("</g></svg>");
}

void installDashboardGlyphs()
{
    dashboardGlyphImages().installBuilder([] {
        QHash<DashboardGlyph, TemplateImage> images;
        // A new glyph has to be added to this list as well as to the switch. One whose SVG gives
        // no image is left out, so a lookup finds nothing rather than a blank picture.
        for (DashboardGlyph glyph : {DashboardGlyph::grid, DashboardGlyph::rows,
                                     DashboardGlyph::table, DashboardGlyph::sidebar})
            if (auto image = TemplateImage::fromSvg(dashboardGlyphSvg(glyph)))
                images.insert(glyph, *image);
        return images;
    });
}

} // namespace pinwell
