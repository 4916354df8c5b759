#include "Pinwell/dashboard/CommandPaletteState.h"

#include "Pinwell/dashboard/CueSearchIndex.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

bool PaletteAction::operator==(const PaletteAction& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::cue:
        return cue == other.cue;
    case Kind::searchAll:
        return text == other.text;
    case Kind::library:
        return library == other.library;
    case Kind::type:
        return type == other.type;
    case Kind::view:
        return presentation == other.presentation;
    case Kind::pause:
        return pause == other.pause;
    default:
        return true;
    }
}

void CommandPaletteState::setPresented(bool value)
{
    if (m_isPresented == value)
        return;
    m_isPresented = value;
    emit isPresentedChanged();
}

void CommandPaletteState::setQuery(const QString& value)
{
    if (m_query != value) {
        m_query = value;
        emit queryChanged();
    }
    setSelectedID(std::nullopt);
}

void CommandPaletteState::setSelectedID(const std::optional<QString>& value)
{
    if (m_selectedID == value)
        return;
    m_selectedID = value;
    emit selectedIDChanged();
}

void CommandPaletteState::setFocused(bool value)
{
    if (m_focused == value)
        return;
    m_focused = value;
    emit focusedChanged();
}

void CommandPaletteState::present()
{
    setQuery(QString());
    setSelectedID(std::nullopt);
    setFocused(true);
    m_focusRequestID = QUuid::createUuid();
    emit focusRequestIDChanged();
    setPresented(true);
}

std::optional<PaletteEntry>
CommandPaletteState::selectedEntry(const QList<PaletteEntry>& entries) const
{
    if (entries.isEmpty())
        return std::nullopt;
    if (m_selectedID)
        for (const PaletteEntry& entry : entries)
            if (entry.id == *m_selectedID)
                return entry;
    return entries.first();
}

void CommandPaletteState::move(int step, const QList<PaletteEntry>& entries)
{
    if (entries.isEmpty()) {
        setSelectedID(std::nullopt);
        return;
    }
    qsizetype position = 0;
    if (m_selectedID)
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].id == *m_selectedID) {
                position = i;
                break;
            }
    position = std::clamp<qsizetype>(position + step, 0, entries.size() - 1);
    setSelectedID(entries[position].id);
}

namespace {

using Kind = PaletteAction::Kind;

PaletteAction act(Kind kind)
{
    PaletteAction action;
    action.kind = kind;
    return action;
}

PaletteAction libraryAction(const DashboardFilter& filter)
{
    PaletteAction action = act(Kind::library);
    action.library = filter;
    return action;
}

PaletteAction typeAction(AttachmentType type)
{
    PaletteAction action = act(Kind::type);
    action.type = type;
    return action;
}

PaletteAction viewAction(DashboardPresentation presentation)
{
    PaletteAction action = act(Kind::view);
    action.presentation = presentation;
    return action;
}

PaletteAction pauseAction(bool pause)
{
    PaletteAction action = act(Kind::pause);
    action.pause = pause;
    return action;
}

QList<PaletteEntry> commands(bool isPaused, DashboardPresentation presentation)
{
    const bool grid = presentation == DashboardPresentation::grid;
    return {
        {"search", "Search cues", "Find something you left", Hugeicon::search, act(Kind::search)},
        {"all", "All cues", "Open your library", Hugeicon::all, act(Kind::all)},
        {"settings", "Settings", "Make Pinwell yours", Hugeicon::settings, act(Kind::settings)},
        {"waiting", "Waiting", "Show waiting cues", Hugeicon::active,
         libraryAction(DashboardFilter::active())},
        {"later", "Later", "Show deferred cues", Hugeicon::later,
         libraryAction(DashboardFilter::later())},
        {"switch-view", grid ? "Switch to List view" : "Switch to Grid view", "Change your view",
         grid ? Hugeicon::dashboardTable : Hugeicon::dashboardGrid,
         viewAction(grid ? DashboardPresentation::table : DashboardPresentation::grid)},
        {"done", "Done", "Show completed cues", Hugeicon::done,
         libraryAction(DashboardFilter::done())},
        {"notes", "Notes", "Show note cues", Hugeicon::note, typeAction(AttachmentType::note)},
        {"checklists", "Checklists", "Show checklist cues", Hugeicon::checklist,
         typeAction(AttachmentType::checklist)},
        {"links", "Links", "Show link cues", Hugeicon::link, typeAction(AttachmentType::link)},
        {"files", "Files", "Show file cues", Hugeicon::file, typeAction(AttachmentType::file)},
        {"grid", "Grid view", "Show cues as cards", Hugeicon::dashboardGrid,
         viewAction(DashboardPresentation::grid)},
        {"list", "List view", "Show cues in a list", Hugeicon::dashboardTable,
         viewAction(DashboardPresentation::table)},
        {"shortcuts", "Keyboard shortcuts", "Open shortcut settings", Hugeicon::shortcutLegacy,
         act(Kind::shortcuts)},
        {"pause", isPaused ? "Resume Pinwell" : "Pause Pinwell",
         isPaused ? "Turn Pinwell back on" : "Temporarily pause Pinwell",
         isPaused ? Hugeicon::play : Hugeicon::pause, pauseAction(!isPaused)},
    };
}

PaletteEntry cueEntry(const Continuation& cue, const LanguageStore& language)
{
    const QString place = cue.context.applicationName
                              ? *cue.context.applicationName
                              : language.lookup(QStringLiteral("Saved cue"));
    PaletteAction action = act(Kind::cue);
    action.cue = cue.id;
    return {uuidText(cue.id), cue.payload.summary(language),
            language.lookup(kindWord(cue.type())) + QStringLiteral(" \u00B7 ") + place,
            kindIcon(cue.type()), action};
}

} // namespace

QList<PaletteEntry> CommandPaletteState::entries(const QString& query,
                                                 const CueSearchIndex& savedCues, bool isPaused,
                                                 DashboardPresentation presentation,
                                                 const LanguageStore& language)
{
    const QString needle = text::trimmed(query);
    QList<PaletteEntry> all = commands(isPaused, presentation);
    if (needle.isEmpty())
        return all.mid(0, 6);
    QList<PaletteEntry> result;
    for (const PaletteEntry& command : all) {
        const QString english = command.title + QLatin1Char(' ') + command.subtitle;
        const QString shown =
            language.lookup(command.title) + QLatin1Char(' ') + language.lookup(command.subtitle);
        if (!text::localizedStandardContains(english, needle) &&
            !text::localizedStandardContains(shown, needle))
            continue;
        if (std::any_of(result.begin(), result.end(),
                        [&](const PaletteEntry& kept) { return kept.action == command.action; }))
            continue;
        result.append(command);
    }
    const QString folded = savedCues.foldedQuery(needle);
    const QList<CueSearchIndex::Entry>& index = savedCues.entries();
    QList<qsizetype> matches;
    for (qsizetype row = 0; row < index.size(); ++row)
        if (index[row].contains(folded))
            matches.append(row);
    const auto newer = [&](qsizetype a, qsizetype b) {
        if (index[a].createdAt != index[b].createdAt)
            return index[a].createdAt > index[b].createdAt;
        return text::compareCodePoints(uuidText(savedCues.cues().at(a).id),
                                       uuidText(savedCues.cues().at(b).id)) < 0;
    };
    const qsizetype shown = std::min<qsizetype>(matches.size(), cueEntryLimit);
    std::partial_sort(matches.begin(), matches.begin() + shown, matches.end(), newer);
    for (qsizetype i = 0; i < shown; ++i)
        result.append(cueEntry(savedCues.cues().at(matches[i]), language));
    if (matches.size() > cueEntryLimit) {
        PaletteAction showAll = act(Kind::searchAll);
        showAll.text = needle;
        result.append({"show-all-matches", "Show all matching cues", "Open search results",
                       Hugeicon::search, showAll});
    }
    return result;
}

} // namespace pinwell
