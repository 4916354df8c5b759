#include "Pinwell/ui-kit/Hugeicon.h"

#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/ProgramResource.h"

#include <QHash>
#include <variant>

namespace pinwell {

namespace {

struct FromFile {};
using Source = std::variant<FromFile, ComposerGlyph, DashboardGlyph>;

struct Row {
    Hugeicon icon;
    const char* raw;
    Source source;
};

using C = ComposerGlyph;
using D = DashboardGlyph;

constexpr Row rows[] = {
    {Hugeicon::all, "dashboard-square-01", C::dashboard},
    {Hugeicon::active, "task-01", C::waiting},
    {Hugeicon::later, "clock-01", C::later},
    {Hugeicon::done, "task-done-01", FromFile{}},
    {Hugeicon::note, "note-01", C::note},
    {Hugeicon::checklist, "check-list", C::checklist},
    {Hugeicon::link, "link-01", FromFile{}},
    {Hugeicon::file, "file-01", C::fileMode},
    {Hugeicon::settings, "settings-01", FromFile{}},
    {Hugeicon::search, "search-01", FromFile{}},
    {Hugeicon::sort, "sort-by-up-01", FromFile{}},
    {Hugeicon::delete_, "delete-02", FromFile{}},
    {Hugeicon::open, "arrow-up-right-01", FromFile{}},
    {Hugeicon::restore, "refresh", FromFile{}},
    {Hugeicon::more, "more-horizontal", FromFile{}},
    {Hugeicon::close, "cancel-01", FromFile{}},
    {Hugeicon::quiet, "moon-02", FromFile{}},
    {Hugeicon::notifications, "notification-01", FromFile{}},
    {Hugeicon::notch, "laptop", FromFile{}},
    {Hugeicon::rules, "filter", FromFile{}},
    {Hugeicon::privacy, "shield-01", FromFile{}},
    {Hugeicon::updates, "reload", FromFile{}},
    {Hugeicon::about, "information-circle", FromFile{}},
    {Hugeicon::confirmed, "checkmark-circle-02", FromFile{}},
    {Hugeicon::warning, "alert-circle", FromFile{}},
    {Hugeicon::sound, "speaker-01", FromFile{}},
    {Hugeicon::play, "huge-play", FromFile{}},
    {Hugeicon::pause, "huge-pause", FromFile{}},
    {Hugeicon::add, "add-01", FromFile{}},
    {Hugeicon::help, "help-circle", FromFile{}},
    {Hugeicon::mail, "mail-01", FromFile{}},
    {Hugeicon::reminderToday, "calendar-clock", FromFile{}},
    {Hugeicon::reminderUpcoming, "calendar-check-out-01", FromFile{}},
    {Hugeicon::shortcutLegacy, "legacy-check-list", FromFile{}},
    {Hugeicon::gettingStartedLegacy, "legacy-note-01", FromFile{}},
    {Hugeicon::dashboardGrid, "grid-view", D::grid},
    {Hugeicon::dashboardRows, "layout-list", D::rows},
    {Hugeicon::dashboardTable, "list-view", D::table},
    {Hugeicon::previousCue, "arrow-left-01", C::previous},
    {Hugeicon::nextCue, "arrow-right-01", C::next},
};

constexpr bool rowsFollowTheEnumeration()
{
    for (int i = 0; i < int(std::size(rows)); ++i) {
        if (static_cast<int>(rows[i].icon) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnumeration());

const Row& rowOf(Hugeicon icon)
{
    return rows[static_cast<int>(icon)];
}

QString fileName(Hugeicon icon)
{
    switch (icon) {
    case Hugeicon::shortcutLegacy:
        // Shortcuts are shown as a keyboard: the desktop's keys are Ctrl and Super, not ⌘.
        return QStringLiteral("keyboard");
    case Hugeicon::gettingStartedLegacy:
        return QStringLiteral("note-01");
    default:
        return rawValue(icon);
    }
}

} // namespace

const QList<Hugeicon>& allHugeicons()
{
    static const QList<Hugeicon> all = [] {
        QList<Hugeicon> list;
        for (const Row& row : rows)
            list.append(row.icon);
        return list;
    }();
    return all;
}

Hugeicon kindIcon(AttachmentType type)
{
    switch (type) {
    case AttachmentType::note:
        return Hugeicon::note;
    case AttachmentType::checklist:
        return Hugeicon::checklist;
    case AttachmentType::link:
        return Hugeicon::link;
    case AttachmentType::file:
        break;
    }
    return Hugeicon::file;
}

QString rawValue(Hugeicon icon)
{
    return QString::fromLatin1(rowOf(icon).raw);
}

std::optional<Hugeicon> hugeiconFromRawValue(const QString& raw)
{
    static const QHash<QString, Hugeicon> byRaw = [] {
        QHash<QString, Hugeicon> table;
        for (const Row& row : rows)
            table.insert(QString::fromLatin1(row.raw), row.icon);
        return table;
    }();
    const auto it = byRaw.constFind(raw);
    if (it == byRaw.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> resourceURL(Hugeicon icon, const QString& root)
{
    return programResource(QStringLiteral("Hugeicons"), fileName(icon), QStringLiteral("svg"),
                           root);
}

std::optional<TemplateImage> image(Hugeicon icon, const QString& root)
{
    const Source& source = rowOf(icon).source;
    if (const auto* glyph = std::get_if<ComposerGlyph>(&source))
        return composerGlyphImages().image(*glyph);
    if (const auto* glyph = std::get_if<DashboardGlyph>(&source))
        return dashboardGlyphImages().image(*glyph);
    // The program's own resources never change: each glyph is decoded once, and its copies
    // share the pixmaps drawn from it.
    static QHash<Hugeicon, std::optional<TemplateImage>> programGlyphs;
    const bool ofProgram = root == QStringLiteral(":");
    if (ofProgram) {
        const auto found = programGlyphs.constFind(icon);
        if (found != programGlyphs.constEnd())
            return *found;
    }
    const std::optional<QString> path = resourceURL(icon, root);
    std::optional<TemplateImage> decoded =
        path ? TemplateImage::fromSvgFile(*path) : std::optional<TemplateImage>();
    if (ofProgram)
        programGlyphs.insert(icon, decoded);
    return decoded;
}

qreal sidePoints(HugeiconSize size)
{
    return size == HugeiconSize::card ? 20.0 : 14.0;
}

} // namespace pinwell
