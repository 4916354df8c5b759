/*
 * Holds MatchableCues, which keeps keys per cue between calls, to the answers of a fresh
 * ContextMatch evaluation. A Place is built once from a context and then compared with many cues
 * through match, which also creates, renews or drops the keys of the cue it is given. The tests
 * therefore depend on the order of their match calls: earlier calls fill the state that later ones
 * must not answer wrongly from. Besides the answers they check how much is kept, through size,
 * holdsWholeKeys and keepOnly.
 */
#include "Pinwell/context/MatchableCues.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "model/PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

// What the kept keys must answer: the scored match when it reaches the cue's score.
std::optional<ContextMatch> expectedMatch(const Continuation& cue, const PinwellContext& place)
{
    // Evaluates from scratch on each call and keeps nothing, which makes it a reference that stale
    // keys cannot affect.
    const ContextMatch match = ContextMatch::evaluate(cue, place);
    // A score equal to the required one still counts as a match.
    if (match.score < requiredMatchScore(cue))
        return std::nullopt;
    return match;
}

const QString articleAddress = QStringLiteral("https://example.com/article");
const QString otherAddress = QStringLiteral("https://example.com/other");
// Folder addresses end in a slash, so appending a.txt gives an item inside the folder.
const QString docsAddress = QStringLiteral("file:///home/ann/Docs/");
const QString notesAddress = QStringLiteral("file:///home/ann/Notes/");

} // namespace

// Every scope against places that share one key or another with the cue's: the kept keys
// (one key per cue first, the whole keys behind it) answer as a fresh evaluation does,
// also when one set of keys serves every place in turn.
TEST(MatchableCues, answersAsTheMatchRulesDo)
{
    // Many entries are near misses of one another: a title with a suffix, an id in capitals with a
    // trailing space, an accented letter written as one character or as two, an address with a
    // fragment, the same page in two browsers. No outcome is written down for them; expectedMatch
    // decides each one.
    const QList<PinwellContext> places{
        app("org.gnome.TextEditor", "Text Editor", "notes.txt"),
        app("org.gnome.TextEditor", "Text Editor", "notes.txt \u2013 edited"),
        app("ORG.GNOME.TEXTEDITOR ", "Text Editor", "notes.txt"),
        app("org.gnome.Calculator"),
        app(QString::fromUtf8("org.e\xcc\x81xample.App")),
        app(QString::fromUtf8("org.\xc3\xa9xample.App")),
        app(""),
        PinwellContext{},
        browserPage(articleAddress, "org.mozilla.firefox"),
        browserPage(articleAddress + "#part", "org.chromium.Chromium"),
        browserPage(otherAddress, "org.mozilla.firefox"),
        browserPage("https://www.example.org/", "org.mozilla.firefox"),
        fileManagerFolder(docsAddress),
        fileManagerFolder(notesAddress),
        fileManagerSelection(docsAddress, docsAddress + "a.txt"),
        fileManagerSelection(docsAddress, docsAddress + "b.txt", documentIdentity(43)),
        documentPlace("org.gnome.Evince", documentIdentity(7)),
        documentPlace("org.gnome.Evince", documentIdentity(8)),
        framerPlace("https://framer.com/projects/Landing--abc"),
    };
    // The empty entry makes cues without a wakeScope, which are matched too.
    const QList<std::optional<PinWellScope>> scopes{std::nullopt, PinWellScope::page,
                                                    PinWellScope::website, PinWellScope::browser,
                                                    PinWellScope::application};
    // Each of the 19 places is combined with each of the 5 scopes, which gives 95 cues.
    QList<Continuation> cues;
    for (const PinwellContext& place : places)
        for (const auto& scope : scopes)
            cues.append(cueAt(place, scope));

    MatchableCues keys;
    // The first round begins with no keys. The second begins with those left by the last place of
    // the first, so an answer that depends on the order of visits would show.
    for (int round = 0; round < 2; ++round) {
        for (const PinwellContext& place : places) {
            const MatchableCues::Place current(place);
            for (const Continuation& cue : cues) {
                // A scope of -1 in the trace stands for a cue without one.
                SCOPED_TRACE(QStringLiteral("%1 (scope %2) at %3")
                                 .arg(cue.context.placeTitle())
                                 .arg(cue.wakeScope ? int(*cue.wakeScope) : -1)
                                 .arg(place.placeTitle())
                                 .toStdString());
                EXPECT_EQ(keys.match(cue, current), expectedMatch(cue, place));
            }
        }
    }
    // However many places a cue was compared with, it has one entry: 95 after both rounds. This
    // also needs cueAt to give each cue its own id.
    EXPECT_EQ(keys.size(), cues.size());
}

// A cue changed under the same id is matched by what it is now, whatever of it changed: its
// application, address, title or scope.
TEST(MatchableCues, aChangedCueGetsNewKeys)
{
    // The cue keeps its id while its context and scope go from the before pair to the after pair.
    struct Change {
        const char* name;
        PinwellContext before;
        std::optional<PinWellScope> scopeBefore;
        PinwellContext after;
        std::optional<PinWellScope> scopeAfter;
    };
    const QList<Change> changes{
        {"application", app("org.gnome.TextEditor"), PinWellScope::application,
         app("org.gnome.Calculator"), PinWellScope::application},
        {"page", browserPage(articleAddress, "org.mozilla.firefox"), PinWellScope::page,
         browserPage(otherAddress, "org.mozilla.firefox"), PinWellScope::page},
        {"title of a cue without a scope", app("org.gnome.TextEditor", "Editor", "notes.txt"),
         std::nullopt, app("org.gnome.TextEditor", "Editor", "plans.txt"), std::nullopt},
        {"folder", fileManagerFolder(docsAddress), PinWellScope::application,
         fileManagerFolder(notesAddress), PinWellScope::application},
        {"scope", browserPage(articleAddress, "org.mozilla.firefox"), PinWellScope::page,
         browserPage(articleAddress, "org.mozilla.firefox"), PinWellScope::browser},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        MatchableCues keys;
        Continuation cue = cueAt(change.before, change.scopeBefore);
        const MatchableCues::Place atBefore(change.before);
        const MatchableCues::Place atAfter(change.after);
        // In the page case this is the changed cue's new address in another browser, so the
        // expected answer is computed rather than fixed to no match.
        const PinwellContext elsewhere = browserPage(otherAddress, "org.chromium.Chromium");
        // Asking before the change is what puts keys under the id; without it there would be
        // nothing outdated to answer from.
        ASSERT_TRUE(keys.match(cue, atBefore).has_value());
        // May already hold a match: in the scope case both contexts are the same page, so only the
        // content of the match can differ later.
        const std::optional<ContextMatch> wasAtAfter = keys.match(cue, atAfter);

        // The fields are overwritten directly and keys is not told, so match itself has to notice
        // the difference.
        cue.context = change.after;
        cue.wakeScope = change.scopeAfter;
        EXPECT_EQ(keys.match(cue, atAfter), expectedMatch(cue, change.after));
        EXPECT_EQ(keys.match(cue, atBefore), expectedMatch(cue, change.before));
        EXPECT_EQ(keys.match(cue, MatchableCues::Place(elsewhere)), expectedMatch(cue, elsewhere));
        EXPECT_TRUE(keys.match(cue, atAfter).has_value());
        EXPECT_NE(keys.match(cue, atAfter), wasAtAfter) << "the change shows in the match";
        // The new keys replace the old ones under the same id instead of adding a second entry.
        EXPECT_EQ(keys.size(), 1);
    }
}

// The whole keys are kept only while the cue is at the place compared, and the keys of cues
// gone from the list go with them.
TEST(MatchableCues, keepsLittleForCuesElsewhere)
{
    const Continuation editor = cueAt(app("org.gnome.TextEditor"), PinWellScope::application);
    const Continuation page =
        cueAt(browserPage(articleAddress, "org.mozilla.firefox"), PinWellScope::page);
    MatchableCues keys;
    const MatchableCues::Place atEditor(editor.context);
    const MatchableCues::Place atPage(page.context);

    // Both cues are asked at the same place, but only the one that matches there ends up with
    // whole keys.
    EXPECT_TRUE(keys.match(editor, atEditor).has_value());
    EXPECT_FALSE(keys.match(page, atEditor).has_value());
    EXPECT_TRUE(keys.holdsWholeKeys(editor.id));
    EXPECT_FALSE(keys.holdsWholeKeys(page.id));

    // A failed match also releases: the editor cue held whole keys from its own place and loses
    // them by being compared here.
    EXPECT_FALSE(keys.match(editor, atPage).has_value());
    EXPECT_TRUE(keys.match(page, atPage).has_value());
    EXPECT_FALSE(keys.holdsWholeKeys(editor.id));
    EXPECT_TRUE(keys.holdsWholeKeys(page.id));

    // The editor cue is not in the list, so its entry goes, while the page cue still matches
    // afterwards.
    keys.keepOnly({page});
    EXPECT_EQ(keys.size(), 1);
    EXPECT_TRUE(keys.match(page, atPage).has_value());
    EXPECT_TRUE(keys.match(editor, atEditor).has_value()) << "a cue seen again gets keys again";
    // The page entry survived keepOnly, and the match just above added the editor entry again.
    EXPECT_EQ(keys.size(), 2);
}

// With no window in front (a start at login, say) the place holds no key: no cue matches it, and
// no cue's keys are made only to learn that.
TEST(MatchableCues, aPlaceWithoutKeysMatchesNothingAndMakesNoKeys)
{
    // One cue for each of the four scopes and one without a scope, so that none of them can match
    // by default.
    const QList<Continuation> cues{
        cueAt(app("org.gnome.TextEditor"), PinWellScope::application),
        cueAt(browserPage(articleAddress, "org.mozilla.firefox"), PinWellScope::page),
        cueAt(browserPage(articleAddress, "org.mozilla.firefox"), PinWellScope::website),
        cueAt(browserPage(articleAddress, "org.mozilla.firefox"), PinWellScope::browser),
        cueAt(app("org.gnome.Calculator"), std::nullopt),
    };
    MatchableCues keys;
    const MatchableCues::Place nowhere{PinwellContext{}};
    for (const Continuation& cue : cues) {
        // Agreement with the rules alone would also pass if both sides reported a match, so the
        // next line requires that there is none.
        EXPECT_EQ(keys.match(cue, nowhere), expectedMatch(cue, PinwellContext{}));
        EXPECT_FALSE(keys.match(cue, nowhere).has_value());
    }
    // Each cue was asked twice and still left no entry, unlike a failed match at a place that has
    // keys.
    EXPECT_EQ(keys.size(), 0);
}
