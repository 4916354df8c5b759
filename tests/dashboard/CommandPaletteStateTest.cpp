/*
 * Checks how the palette turns a text into a list of entries and how its selection moves through
 * that list. The entries come from a static function that gets the text, the cue index, the pause
 * setting, the current view and the language on each call, so these tests need no window. The
 * selection is a separate state that holds an id, not a row; the list is handed to it for each
 * move or lookup. It therefore has to cope with an id that the list does not contain.
 */
#include "Pinwell/dashboard/CommandPaletteState.h"
#include "Pinwell/dashboard/CueSearchIndex.h"
#include "Pinwell/languages/LanguageStore.h"
#include "tests/support/EnglishLanguage.h"

#include <gtest/gtest.h>

namespace pinwell {
namespace {

// Reduces the entries to their ids in order, so one comparison covers which entries there are and
// how they are sorted.
QStringList ids(const QList<PaletteEntry>& entries)
{
    QStringList out;
    for (const PaletteEntry& entry : entries)
        out.append(entry.id);
    return out;
}

// The creation time decides the order among matching cues. The id is random unless a test passes
// one to settle a tie.
Continuation note(const QString& text, qint64 createdSeconds, const QUuid& id = QUuid::createUuid())
{
    Continuation cue;
    cue.id = id;
    cue.payload = ContinuationPayload::note(text);
    cue.createdAt = QDateTime::fromSecsSinceEpoch(createdSeconds, Qt::UTC);
    return cue;
}

struct PaletteEntries : ::testing::Test {
    CueSearchIndex cues;
    const LanguageStore& language = test::englishLanguage();

    QList<PaletteEntry> entries(const QString& query, bool paused = false,
                                DashboardPresentation presentation = DashboardPresentation::grid)
    {
        return CommandPaletteState::entries(query, cues, paused, presentation, language);
    }
};

TEST_F(PaletteEntries, aBlankTextOffersTheSixBaseCommands)
{
    // The saved cue must not show up for a text of spaces only. An empty text is treated alike,
    // and the last command names the view that is not shown now.
    cues.update({note("anything", 1)});
    EXPECT_EQ(ids(entries(QStringLiteral("  "))),
              (QStringList{"search", "all", "settings", "waiting", "later", "switch-view"}));
    EXPECT_EQ(entries({}).last().title, QStringLiteral("Switch to List view"));
    EXPECT_EQ(entries({}, false, DashboardPresentation::table).last().title,
              QStringLiteral("Switch to Grid view"));
}

TEST_F(PaletteEntries, commandsMatchOncePerActionAndFollowThePauseSetting)
{
    // In the grid, "view" gives switch-view and grid but not list, because switch-view already
    // leads to the list there; in the table it is the other way round. The index is empty, so no
    // cue mixes with the commands.
    const struct {
        QString query;
        bool paused;
        DashboardPresentation presentation;
        QStringList expected;
    } cases[] = {
        {"view", false, DashboardPresentation::grid, {"switch-view", "grid"}},
        {"view", false, DashboardPresentation::table, {"switch-view", "list"}},
        {"pause", false, DashboardPresentation::grid, {"pause"}},
        {"pause", true, DashboardPresentation::grid, {}},
        {"resume", true, DashboardPresentation::grid, {"pause"}},
        {"settings", false, DashboardPresentation::grid, {"settings", "shortcuts"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(entries(c.query, c.paused, c.presentation)), c.expected)
            << c.query.toStdString();
    // The entry has the id "pause" in both states; its action carries the value to set, false to
    // resume and true to pause.
    EXPECT_FALSE(entries(QStringLiteral("resume"), true).first().action.pause);
    EXPECT_TRUE(entries(QStringLiteral("pause")).first().action.pause);
}

TEST_F(PaletteEntries, listsTheEightNewestMatchingCuesThenShowAll)
{
    // Eleven cues match: zebra 0 to 8, created at 100 to 108, and two twins at 500. The nine
    // entries are the twins, zebra 8 down to zebra 3, and show-all-matches.
    QList<Continuation> saved;
    for (int i = 0; i < 9; ++i)
        saved.append(note(QStringLiteral("zebra %1").arg(i), 100 + i));
    const QUuid low = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
    const QUuid high = QUuid::fromString(QStringLiteral("{FFFFFFFF-0000-0000-0000-000000000001}"));
    // The twins share a creation time and the higher id is saved first, so the expected order,
    // lower id first, cannot come from the order of saving.
    saved.append(note(QStringLiteral("zebra twin b"), 500, high));
    saved.append(note(QStringLiteral("zebra twin a"), 500, low));
    cues.update(saved);
    const QList<PaletteEntry> found = entries(QStringLiteral("  zebra "));
    ASSERT_EQ(found.size(), 9);
    EXPECT_EQ(found[0].id, uuidText(low));
    EXPECT_EQ(found[1].id, uuidText(high));
    EXPECT_EQ(found[2].title, QStringLiteral("zebra 8"));
    EXPECT_EQ(found[0].subtitle, QStringLiteral("Note \u00B7 Saved cue"));
    EXPECT_EQ(found.last().id, QStringLiteral("show-all-matches"));
    EXPECT_EQ(found.last().action.text, QStringLiteral("zebra"));

    // Exactly eight matches, zebra 0 to 7, fit without the extra entry. This also relies on
    // update() replacing the earlier cues, not adding to them.
    cues.update(saved.mid(0, 8));
    EXPECT_NE(entries(QStringLiteral("zebra")).last().id, QStringLiteral("show-all-matches"));
}

TEST(CommandPaletteState, selectionStartsAtTheFirstEntryAndStopsAtTheEnds)
{
    CueSearchIndex none;
    const QList<PaletteEntry> list = CommandPaletteState::entries(
        {}, none, false, DashboardPresentation::grid, test::englishLanguage());
    CommandPaletteState state;
    // Nothing has been selected yet, so the lookup falls back to the first entry.
    EXPECT_EQ(state.selectedEntry(list)->id, QStringLiteral("search"));
    state.move(1, list);
    EXPECT_EQ(state.selectedID(), QStringLiteral("all"));
    state.move(-1, list);
    state.move(-1, list);
    EXPECT_EQ(state.selectedID(), QStringLiteral("search"));
    // Five steps lead from search to switch-view; the other five must stay there and not wrap
    // round.
    for (int i = 0; i < 10; ++i)
        state.move(1, list);
    EXPECT_EQ(state.selectedID(), QStringLiteral("switch-view"));
    state.setQuery(state.query()); // every edit goes back to the first entry
    EXPECT_EQ(state.selectedID(), std::nullopt);
    // An id that is not in the list counts as the first entry, for the lookup and as the start of
    // a move: one step down lands on "all".
    state.setSelectedID(QStringLiteral("gone"));
    EXPECT_EQ(state.selectedEntry(list)->id, QStringLiteral("search"));
    state.move(1, list);
    EXPECT_EQ(state.selectedID(), QStringLiteral("all"));
    // With no entries, a move clears the stored id and the lookup gives nothing.
    state.move(1, {});
    EXPECT_EQ(state.selectedID(), std::nullopt);
    EXPECT_FALSE(state.selectedEntry({}));
}

} // namespace
} // namespace pinwell
