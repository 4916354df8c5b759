/*
 * Keeps one table of line drawings and serves it in three forms: the icon name of a glyph, the
 * glyph of a name, and a complete SVG text. The installed builder runs over the same table and
 * turns each SVG into a template image, so a new glyph needs only an enumerator and a row here.
 * Lookups by glyph index the table directly, while lookups by name scan it. composerAwareImage
 * installs the builder before it asks for a shared icon, which may be drawn from these images.
 */
#include "Pinwell/composer/ComposerGlyphs.h"

#include <array>

namespace pinwell {
namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so rows can be copied freely and nothing is released.
struct GlyphDrawing {
    ComposerGlyph glyph;
    // Matched whole and with case by composerGlyphFromRawValue. It has to be unique, since the
    // scan stops at the first row that matches.
    const char* raw;
    const char* caps; // stroke-linecap / stroke-linejoin attributes
    const char* elements;
};

constexpr const char* roundBoth = R"(stroke-linecap="round" stroke-linejoin="round")";
constexpr const char* roundJoin = R"(stroke-linejoin="round")";
constexpr const char* roundCap = R"(stroke-linecap="round")";

// The rows must stand in the order of the ComposerGlyph enumerators, because drawing() uses the
// enumerator's value as the index. A row moved out of order would give a glyph another one's name
// and shape without any error. The table is built on the first call, and the language makes that
// initialisation safe across threads.
const std::array<GlyphDrawing, 16>& drawings()
{
    // The size is written out: a row too many fails to compile, but a row too few leaves a last
    // entry with null pointers. Change the number here and in the return type together with the
    // rows.
    static const std::array<GlyphDrawing, 16> table{{
        {ComposerGlyph::command, "CommandIcon", roundJoin,
         R"(<path d="M9 9H15V15H9Z"/><path d="M9 9V6.5A2.5 2.5 0 1 0 6.5 9H9"/><path d="M15 9V6.5A2.5 2.5 0 1 1 17.5 9H15"/><path d="M9 15V17.5A2.5 2.5 0 1 1 6.5 15H9"/><path d="M15 15V17.5A2.5 2.5 0 1 0 17.5 15H15"/>)"},
        {ComposerGlyph::waiting, "LoaderIcon", roundCap,
         R"(<path d="M12 3V6"/><path d="M12 18V21"/><path d="M3 12H6"/><path d="M18 12H21"/><path d="M5.6 5.6L7.8 7.8"/><path d="M16.2 16.2L18.4 18.4"/><path d="M5.6 18.4L7.8 16.2"/><path d="M16.2 7.8L18.4 5.6"/>)"},
        {ComposerGlyph::later, "NotificationSnooze01Icon", roundBoth,
         R"(<path d="M5 17H19L17.5 14.5V10A5.5 5.5 0 0 0 6.5 10V14.5Z"/><path d="M10 20A2 2 0 0 0 14 20"/><path d="M10 8.5H14L10 12.5H14"/>)"},
        {ComposerGlyph::fileMode, "FileArchiveIcon", roundBoth,
         R"(<path d="M14 2.5H7A2 2 0 0 0 5 4.5V19.5A2 2 0 0 0 7 21.5H17A2 2 0 0 0 19 19.5V7.5Z"/><path d="M14 2.5V7.5H19"/><path d="M11 6V8M11 10V12M11 14V16"/>)"},
        {ComposerGlyph::checklist, "ParagraphBulletsPoint02Icon", roundBoth,
         R"(<circle cx="5" cy="8" r="1.5"/><circle cx="5" cy="16" r="1.5"/><path d="M10 8H20"/><path d="M10 16H20"/>)"},
        {ComposerGlyph::dashboard, "DashboardSquareSettingIcon", roundBoth,
         R"(<path d="M3.5 3.5H10V10H3.5Z"/><path d="M14 3.5H20.5V10H14Z"/><path d="M3.5 14H10V20.5H3.5Z"/><path d="M17.25 14.5A2.75 2.75 0 1 1 17.249 14.5"/><path d="M17.25 13V14.5M17.25 20V21.5M13.75 17.25H15.25M19.25 17.25H20.75"/>)"},
        {ComposerGlyph::attach, "ArchiveArrowDownIcon", roundBoth,
         R"(<path d="M3.5 8.5H20.5V19A2 2 0 0 1 18.5 21H5.5A2 2 0 0 1 3.5 19Z"/><path d="M2.5 4H21.5V8.5H2.5Z"/><path d="M12 11.5V17.5M9.5 15L12 17.5L14.5 15"/>)"},
        {ComposerGlyph::place, "PinLocation01Icon", roundBoth,
         R"(<circle cx="12" cy="9" r="3"/><path d="M12 21.5C12 21.5 19 15 19 9.5A7 7 0 0 0 5 9.5C5 15 12 21.5 12 21.5Z"/>)"},
        {ComposerGlyph::document, "File02Icon", roundBoth,
         R"(<path d="M14 2.5H7A2 2 0 0 0 5 4.5V19.5A2 2 0 0 0 7 21.5H17A2 2 0 0 0 19 19.5V7.5Z"/><path d="M14 2.5V7.5H19"/><path d="M8.5 13H15.5M8.5 17H13"/>)"},
        {ComposerGlyph::bookmark, "Bookmark02Icon", roundBoth,
         R"(<path d="M6 3.5H18V20.5L12 16.5L6 20.5Z"/>)"},
        {ComposerGlyph::folder, "Folder01Icon", roundCap,
         R"(<path d="M3 7.5V18A2 2 0 0 0 5 20H19A2 2 0 0 0 21 18V9.5A2 2 0 0 0 19 7.5H12L10 4.5H5A2 2 0 0 0 3 6.5Z"/>)"},
        {ComposerGlyph::spreadsheet, "FileSpreadsheetIcon", roundBoth,
         R"(<path d="M14 2.5H7A2 2 0 0 0 5 4.5V19.5A2 2 0 0 0 7 21.5H17A2 2 0 0 0 19 19.5V7.5Z"/><path d="M14 2.5V7.5H19"/><path d="M8 11.5H16V18H8Z"/><path d="M8 14.75H16M12 11.5V18"/>)"},
        {ComposerGlyph::image, "Image01Icon", roundBoth,
         R"(<path d="M3.5 5.5A2 2 0 0 1 5.5 3.5H18.5A2 2 0 0 1 20.5 5.5V18.5A2 2 0 0 1 18.5 20.5H5.5A2 2 0 0 1 3.5 18.5Z"/><circle cx="8.5" cy="8.5" r="1.5"/><path d="M3.5 17L9 12L13 16L16 13.5L20.5 17.5"/>)"},
        {ComposerGlyph::note, "StickyNote02Icon", roundBoth,
         R"(<path d="M4 4.5A1 1 0 0 1 5 3.5H19A1 1 0 0 1 20 4.5V14.5L14 20.5H5A1 1 0 0 1 4 19.5Z"/><path d="M20 14.5H15A1 1 0 0 0 14 15.5V20.5"/><path d="M8 8.5H16M8 12H12"/>)"},
        {ComposerGlyph::previous, "ArrowLeft01Icon", roundBoth, R"(<path d="M15 6L9 12L15 18"/>)"},
        {ComposerGlyph::next, "ArrowRight01Icon", roundBoth, R"(<path d="M9 6L15 12L9 18"/>)"},
    }};
    return table;
}

// at() checks the range, so a value of 16 or more throws std::out_of_range instead of reading past
// the table.
const GlyphDrawing& drawing(ComposerGlyph glyph)
{
    return drawings().at(std::size_t(glyph));
}

} // namespace

QString rawValue(ComposerGlyph glyph)
{
    return QString::fromLatin1(drawing(glyph).raw);
}

std::optional<ComposerGlyph> composerGlyphFromRawValue(const QString& raw)
{
    for (const GlyphDrawing& entry : drawings())
        if (raw == QLatin1String(entry.raw))
            return entry.glyph;
    return std::nullopt;
}

// Joins the pieces as they are, without escaping, so the table's text must already be well-formed
// SVG. The literal ends in a space after the stroke width to keep the row's cap and join
// attributes apart from it, and the closing bracket of the group follows them. Colour and width
// sit on the group, so each path and circle inherits them.
QByteArray composerGlyphSvg(ComposerGlyph glyph)
{
    const GlyphDrawing& entry = drawing(glyph);
    return QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" )"
                             R"(viewBox="0 0 24 24" fill="none"><g stroke="#141B34" )"
                             R"(stroke-width="1.5" )") +
           entry.caps + QByteArrayLiteral(">") + entry.elements + QByteArrayLiteral("</g></svg>");
}

void installComposerGlyphs()
{
    // The builder captures nothing and reads only the static table, so it stays valid however late
    // it is run.
    composerGlyphImages().installBuilder([] {
        QHash<ComposerGlyph, TemplateImage> images;
        // A drawing that gives no image is left out of the hash, and the other glyphs are still
        // inserted.
        for (const GlyphDrawing& entry : drawings())
            if (auto image = TemplateImage::fromSvg(composerGlyphSvg(entry.glyph)))
                images.insert(entry.glyph, *image);
        return images;
    });
}

std::optional<TemplateImage> composerAwareImage(Hugeicon icon)
{
    // Some glyphs come from the composer's table, which is filled on first use.
    installComposerGlyphs();
    return image(icon);
}

} // namespace pinwell
