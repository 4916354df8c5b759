#include "Pinwell/context/ReturnVisitTracker.h"
#include "Pinwell/model/Continuation.h"
#include "model/PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Phase = ReturnVisitPhase;
using Match = ReturnVisitTracker::Match;
using Reliability = ContextObservation::Reliability;

namespace {

const QDateTime t0 = at("2026-01-05T10:00:00Z");

QDateTime after(double seconds)
{
    return t0.addMSecs(qint64(seconds * 1000));
}

ContextObservation seen(const PinwellContext& place,
                        Reliability reliability = Reliability::reliable)
{
    return ContextObservation{place, reliability, false, false, false};
}

const QString docsFolder = QStringLiteral("file:///home/ann/Docs/");
const QString notesFolder = QStringLiteral("file:///home/ann/Notes/");
const QString articlePage = QStringLiteral("https://example.com/article");

} // namespace

class ReturnVisitTrackerTest : public ::testing::Test {
protected:
    ReturnVisitTracker tracker{1.5};
    Continuation editorCue = cueAt(app("org.gnome.TextEditor"), PinWellScope::application);
    ContextObservation inPlace = seen(app("org.gnome.TextEditor"));
    ContextObservation elsewhere = seen(app("org.gnome.Calculator"));

    ReturnVisitTracker::Update run(const ContextObservation& o, double at,
                                   const QList<Continuation>& cues = {})
    {
        return tracker.update(o, cues.isEmpty() ? QList<Continuation>{editorCue} : cues, after(at));
    }
    Phase phase() const { return tracker.visit(editorCue.id)->phase; }
};

TEST_F(ReturnVisitTrackerTest, firstSightInPlaceWakesOnceUntilPresented)
{
    auto result = run(inPlace, 0);
    EXPECT_EQ(result.cuesInPlace, QSet<QUuid>{editorCue.id});
    EXPECT_EQ(result.cuesToWake, QSet<QUuid>{editorCue.id});
    EXPECT_EQ(phase(), Phase::entering);
    // Not yet presented: returned again on every update while in place.
    EXPECT_EQ(run(inPlace, 1).cuesToWake, QSet<QUuid>{editorCue.id});

    tracker.markPresented({editorCue.id});
    EXPECT_EQ(phase(), Phase::resident);
    result = run(inPlace, 2);
    EXPECT_EQ(result.cuesInPlace, QSet<QUuid>{editorCue.id});
    EXPECT_TRUE(result.cuesToWake.isEmpty());
}

TEST_F(ReturnVisitTrackerTest, shortAndLongDepartures)
{
    struct Case {
        double away;
        Phase phase;
        bool wakes;
    };
    for (const Case& c : {Case{1.4, Phase::resident, false}, Case{1.5, Phase::returned, true},
                          Case{3.0, Phase::returned, true}}) {
        SCOPED_TRACE(c.away);
        tracker.forgetVisits({editorCue.id});
        run(inPlace, 0);
        tracker.markPresented({editorCue.id});
        run(elsewhere, 10);
        EXPECT_EQ(phase(), Phase::leaving);
        const auto result = run(inPlace, 10 + c.away);
        EXPECT_EQ(phase(), c.phase);
        EXPECT_EQ(result.cuesToWake.contains(editorCue.id), c.wakes);
    }
}

TEST_F(ReturnVisitTrackerTest, registeredCueWakesAfterAnyDeparture)
{
    tracker.registerPresent(editorCue.id);
    EXPECT_TRUE(run(inPlace, 0).cuesToWake.isEmpty());
    run(elsewhere, 0.1);
    const auto result = run(inPlace, 0.2);
    EXPECT_EQ(result.cuesToWake, QSet<QUuid>{editorCue.id});
    EXPECT_EQ(phase(), Phase::returned);
    tracker.markPresented({editorCue.id});
    EXPECT_FALSE(tracker.visit(editorCue.id)->awaitsFirstReturn);
}

TEST_F(ReturnVisitTrackerTest, firstSeenAwayEntersLater)
{
    run(elsewhere, 0);
    ReturnVisitTracker::Visit expected;
    expected.phase = Phase::away;
    EXPECT_EQ(tracker.visit(editorCue.id), expected);
    EXPECT_EQ(run(inPlace, 5).cuesToWake, QSet<QUuid>{editorCue.id});
    EXPECT_EQ(phase(), Phase::entering);
}

TEST_F(ReturnVisitTrackerTest, undeterminedMakesNoRecord)
{
    ContextObservation own = seen(app("org.pinwell.Pinwell"), Reliability::applicationOnly);
    own.isSelfInteraction = true;
    const ContextObservation unreadable = seen(PinwellContext{}, Reliability::unavailable);
    for (const auto& o : {own, unreadable}) {
        const auto result = run(o, 0);
        EXPECT_TRUE(result.cuesInPlace.isEmpty());
        EXPECT_FALSE(tracker.visit(editorCue.id));
    }
}

TEST_F(ReturnVisitTrackerTest, undeterminedAfterShortDepartureRestoresAndAfterLongGoesAway)
{
    ContextObservation own = seen(app("org.pinwell.Pinwell"), Reliability::applicationOnly);
    own.isSelfInteraction = true;
    run(inPlace, 0);
    tracker.markPresented({editorCue.id});
    run(elsewhere, 1);
    run(own, 2);
    EXPECT_EQ(phase(), Phase::resident);
    EXPECT_FALSE(tracker.visit(editorCue.id)->awaySince);

    run(elsewhere, 3);
    run(own, 4.5);
    EXPECT_EQ(phase(), Phase::away);
    EXPECT_EQ(run(inPlace, 5).cuesToWake, QSet<QUuid>{editorCue.id});
    EXPECT_EQ(phase(), Phase::returned);
}

TEST_F(ReturnVisitTrackerTest, closedAndSnoozedCuesArePruned)
{
    run(inPlace, 0);
    Continuation done = editorCue;
    done.completedAt = after(1);
    EXPECT_TRUE(run(inPlace, 1, {done}).cuesInPlace.isEmpty());
    EXPECT_FALSE(tracker.visit(editorCue.id));

    run(inPlace, 2);
    Continuation snoozed = editorCue;
    snoozed.snoozedUntil = after(10);
    run(inPlace, 3, {snoozed});
    EXPECT_FALSE(tracker.visit(editorCue.id));

    // A snooze that ends exactly now is over.
    EXPECT_EQ(run(inPlace, 10, {snoozed}).cuesInPlace, QSet<QUuid>{editorCue.id});
}

TEST_F(ReturnVisitTrackerTest, pageCueReturnsWhenThePageStaysOpenInAnotherBrowser)
{
    const Continuation cue =
        cueAt(browserPage(articlePage, "org.mozilla.firefox"), PinWellScope::page);
    const auto inFirefox = seen(browserPage(articlePage, "org.mozilla.firefox"));
    const auto inChromium = seen(browserPage(articlePage, "org.chromium.Chromium"));

    tracker.update(inFirefox, {cue}, after(0));
    tracker.markPresented({cue.id});
    EXPECT_EQ(tracker.visit(cue.id)->residentBrowser, "org.mozilla.firefox");

    EXPECT_TRUE(tracker.update(inChromium, {cue}, after(1)).cuesToWake.isEmpty());
    EXPECT_EQ(tracker.visit(cue.id)->arrivingBrowser, "org.chromium.chromium");
    // Switching back before the interval clears the pending browser.
    tracker.update(inFirefox, {cue}, after(2));
    EXPECT_FALSE(tracker.visit(cue.id)->arrivingBrowser);

    tracker.update(inChromium, {cue}, after(3));
    EXPECT_TRUE(tracker.update(inChromium, {cue}, after(4.4)).cuesToWake.isEmpty());
    EXPECT_EQ(tracker.update(inChromium, {cue}, after(4.5)).cuesToWake, QSet<QUuid>{cue.id});
    EXPECT_EQ(tracker.visit(cue.id)->phase, Phase::returned);
    tracker.markPresented({cue.id});
    tracker.update(inChromium, {cue}, after(5));
    EXPECT_EQ(tracker.visit(cue.id)->residentBrowser, "org.chromium.chromium");
}

TEST_F(ReturnVisitTrackerTest, registeredPageCueLearnsItsBrowserFromItsPlace)
{
    const Continuation cue =
        cueAt(browserPage(articlePage, "org.mozilla.firefox"), PinWellScope::website);
    tracker.registerPresent(cue.id);
    tracker.update(seen(browserPage(articlePage, "org.mozilla.firefox")), {cue}, after(0));
    EXPECT_EQ(tracker.visit(cue.id)->residentBrowser, "org.mozilla.firefox");
    EXPECT_EQ(tracker.visit(cue.id)->phase, Phase::resident);
}

// A cue moved to another place is matched by its new place from the next update, also
// when the same list is passed again or when other cues of the list keep their places.
TEST_F(ReturnVisitTrackerTest, aCueMovedElsewhereIsMatchedAtItsNewPlace)
{
    const Continuation other = cueAt(app("org.gnome.Calculator"), PinWellScope::application);
    QList<Continuation> cues{editorCue, other};
    EXPECT_EQ(tracker.update(inPlace, cues, after(0)).cuesInPlace, QSet<QUuid>{editorCue.id});
    EXPECT_EQ(tracker.update(inPlace, cues, after(1)).cuesInPlace, QSet<QUuid>{editorCue.id});

    cues[0].context = app("org.gnome.Calculator");
    cues.move(0, 1);
    EXPECT_TRUE(tracker.update(inPlace, cues, after(2)).cuesInPlace.isEmpty());
    EXPECT_EQ(tracker.update(elsewhere, cues, after(3)).cuesInPlace,
              (QSet<QUuid>{editorCue.id, other.id}));

    cues[1].context = app("org.gnome.TextEditor");
    EXPECT_EQ(tracker.update(elsewhere, cues, after(4)).cuesInPlace, QSet<QUuid>{other.id});
}

// A page cue moved to another page of the same browser is compared with its new page.
TEST_F(ReturnVisitTrackerTest, aPageCueMovedToAnotherPageIsMatchedThere)
{
    const QString otherPage = QStringLiteral("https://example.com/other");
    Continuation cue = cueAt(browserPage(articlePage, "org.mozilla.firefox"), PinWellScope::page);
    const auto atArticle = seen(browserPage(articlePage, "org.mozilla.firefox"));
    const auto atOther = seen(browserPage(otherPage, "org.mozilla.firefox"));
    EXPECT_EQ(tracker.update(atArticle, {cue}, after(0)).cuesInPlace, QSet<QUuid>{cue.id});

    cue.context = browserPage(otherPage, "org.mozilla.firefox");
    EXPECT_TRUE(tracker.update(atArticle, {cue}, after(1)).cuesInPlace.isEmpty());
    EXPECT_EQ(tracker.update(atOther, {cue}, after(2)).cuesInPlace, QSet<QUuid>{cue.id});
}

TEST_F(ReturnVisitTrackerTest, markPresentedAndForget)
{
    run(inPlace, 0);
    tracker.markPresented({editorCue.id});
    run(elsewhere, 1);
    tracker.markPresented({editorCue.id});
    EXPECT_EQ(phase(), Phase::leaving) << "the departure under way continues";
    EXPECT_EQ(tracker.visit(editorCue.id)->phaseBeforeLeaving, Phase::resident);

    const auto before = tracker.visits();
    tracker.forgetVisits({QUuid::createUuid()});
    EXPECT_EQ(tracker.visits(), before);
    tracker.forgetVisits({editorCue.id});
    EXPECT_TRUE(tracker.visits().isEmpty());
}

TEST(ReturnVisitClassify, cases)
{
    const QString fileA = docsFolder + "a.txt";
    const QString fileB = docsFolder + "b.txt";
    auto fileManagerWith = [](PinwellContext place,
                              std::optional<FileManagerSelectionState> state) {
        place.fileManagerSelectionState = state;
        if (state != FileManagerSelectionState::single)
            place.fileManagerSelectedItem.reset();
        return place;
    };
    ContextObservation excluded = seen(app("org.gnome.TextEditor"));
    excluded.isExcluded = true;
    ContextObservation own = seen(app("org.gnome.TextEditor"));
    own.isSelfInteraction = true;

    struct Case {
        const char* name;
        PinwellContext cuePlace;
        std::optional<PinWellScope> scope;
        ContextObservation observation;
        Match expected;
    };
    const QString framerA = "https://framer.com/projects/x--a1B2c3D4";
    const QString framerB = "https://framer.com/projects/y--e5F6g7H8";
    const QList<Case> cases{
        {"unavailable", app("a.b"), PinWellScope::application,
         seen(app("a.b"), Reliability::unavailable), Match::undetermined},
        {"blank observed identifier", app("a.b"), PinWellScope::application, seen(app("  ")),
         Match::undetermined},
        {"own window", app("org.gnome.TextEditor"), PinWellScope::application, own,
         Match::undetermined},
        {"excluded matching place", app("org.gnome.TextEditor"), PinWellScope::application,
         excluded, Match::away},
        {"application: folded identifiers", app("org.gnome.TextEditor"), PinWellScope::application,
         seen(app(" ORG.gnome.texteditor "), Reliability::applicationOnly), Match::inPlace},
        {"application: other app", app("org.gnome.TextEditor"), PinWellScope::application,
         seen(app("org.gnome.Calculator")), Match::away},
        {"application: blank cue identifier", app(""), PinWellScope::application, seen(app("x")),
         Match::undetermined},
        {"browser scope, application only", app("org.mozilla.firefox"), PinWellScope::browser,
         seen(app("org.mozilla.firefox"), Reliability::applicationOnly), Match::inPlace},
        {"page scope, application only", browserPage(articlePage, "org.mozilla.firefox"),
         PinWellScope::page, seen(app("org.mozilla.firefox"), Reliability::applicationOnly),
         Match::undetermined},
        {"page scope, not a browser", browserPage(articlePage, "org.mozilla.firefox"),
         PinWellScope::page, seen(app("org.gnome.TextEditor")), Match::away},
        {"page scope, same page", browserPage(articlePage, "org.mozilla.firefox"),
         PinWellScope::page, seen(browserPage(articlePage + "#top", "org.chromium.Chromium")),
         Match::inPlace},
        {"page scope, other page", browserPage(articlePage, "org.mozilla.firefox"),
         PinWellScope::page, seen(browserPage("https://example.com/other", "org.mozilla.firefox")),
         Match::away},
        {"selection: no selection", fileManagerSelection(docsFolder, fileA),
         PinWellScope::application,
         seen(fileManagerWith(fileManagerFolder(docsFolder), FileManagerSelectionState::none)),
         Match::away},
        {"selection: several", fileManagerSelection(docsFolder, fileA), PinWellScope::application,
         seen(fileManagerWith(fileManagerFolder(docsFolder), FileManagerSelectionState::multiple)),
         Match::away},
        {"selection: unreadable", fileManagerSelection(docsFolder, fileA),
         PinWellScope::application,
         seen(fileManagerWith(fileManagerFolder(docsFolder),
                              FileManagerSelectionState::unavailable)),
         Match::undetermined},
        {"selection: same item", fileManagerSelection(docsFolder, fileA), PinWellScope::application,
         seen(fileManagerSelection(docsFolder, fileA)), Match::inPlace},
        {"selection: other item", fileManagerSelection(docsFolder, fileA),
         PinWellScope::application,
         seen(fileManagerSelection(docsFolder, fileB, documentIdentity(43))), Match::away},
        {"selection: other folder", fileManagerSelection(docsFolder, fileA),
         PinWellScope::application,
         seen(fileManagerWith(fileManagerFolder(notesFolder), FileManagerSelectionState::none)),
         Match::away},
        {"selection: application only", fileManagerSelection(docsFolder, fileA),
         PinWellScope::application,
         seen(fileManagerSelection(docsFolder, fileA), Reliability::applicationOnly),
         Match::undetermined},
        {"folder: same", fileManagerFolder(docsFolder), PinWellScope::application,
         seen(fileManagerWith(fileManagerFolder(docsFolder), FileManagerSelectionState::none)),
         Match::inPlace},
        {"folder: other", fileManagerFolder(docsFolder), PinWellScope::application,
         seen(fileManagerFolder(notesFolder)), Match::away},
        {"folder: observation without folder", fileManagerFolder(docsFolder),
         PinWellScope::application, seen(app("org.freedesktop.FileManager1")), Match::undetermined},
        {"folder: other application", fileManagerFolder(docsFolder), PinWellScope::application,
         seen(app("org.gnome.TextEditor")), Match::away},
        {"framer: same project", framerPlace(framerA), PinWellScope::application,
         seen(framerPlace(framerA)), Match::inPlace},
        {"framer: other project", framerPlace(framerA), PinWellScope::application,
         seen(framerPlace(framerB, "Other")), Match::away},
        {"framer: no project read", framerPlace(framerA), PinWellScope::application,
         seen(app("com.framer.electron")), Match::undetermined},
        {"document: same", documentPlace("org.gnome.Evince", documentIdentity(7)),
         PinWellScope::application, seen(documentPlace("org.gnome.Evince", documentIdentity(7))),
         Match::inPlace},
        {"document: other", documentPlace("org.gnome.Evince", documentIdentity(7)),
         PinWellScope::application, seen(documentPlace("org.gnome.Evince", documentIdentity(8))),
         Match::away},
        {"document: none read", documentPlace("org.gnome.Evince", documentIdentity(7)),
         PinWellScope::application, seen(app("org.gnome.Evince")), Match::undetermined},
        {"legacy: application only place", app("org.gnome.TextEditor"), std::nullopt,
         seen(app("org.gnome.TextEditor"), Reliability::applicationOnly), Match::inPlace},
        {"legacy: titled place, application only", app("org.gnome.TextEditor", "Ed", "notes.txt"),
         std::nullopt, seen(app("org.gnome.TextEditor"), Reliability::applicationOnly),
         Match::undetermined},
        {"legacy: titled place, same title", app("org.gnome.TextEditor", "Ed", "notes.txt"),
         std::nullopt, seen(app("org.gnome.TextEditor", "Ed", "notes.txt")), Match::inPlace},
        {"legacy: other application", app("org.gnome.TextEditor", "Ed", "notes.txt"), std::nullopt,
         seen(app("org.gnome.Calculator", "C", "notes.txt")), Match::away},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReturnVisitTracker::classifyMatch(cueAt(c.cuePlace, c.scope), c.observation),
                  c.expected);
    }
}

// A cue being saved is visited beside the list, as if it were in it: it wakes where it was
// left, its visit is kept while it stays beside the list and once the list holds it, and the
// listed cues are visited as before.
TEST_F(ReturnVisitTrackerTest, aCueBesideTheListIsVisitedAsAListedOne)
{
    const Continuation other = cueAt(app("org.gnome.Calculator"), PinWellScope::application);
    const QList<Continuation> listed{other};
    auto update = tracker.update(inPlace, listed, editorCue, after(0));
    EXPECT_EQ(update.cuesInPlace, QSet<QUuid>{editorCue.id});
    EXPECT_EQ(update.cuesToWake, QSet<QUuid>{editorCue.id});
    tracker.markPresented({editorCue.id});

    update = tracker.update(elsewhere, listed, editorCue, after(1));
    EXPECT_EQ(update.cuesInPlace, QSet<QUuid>{other.id});
    EXPECT_EQ(phase(), Phase::leaving);
    EXPECT_TRUE(tracker.visit(other.id).has_value());

    update = tracker.update(elsewhere, {other, editorCue}, after(5));
    EXPECT_EQ(phase(), Phase::away) << "the visit begun beside the list goes on in it";
    EXPECT_EQ(tracker.update(inPlace, {other, editorCue}, after(6)).cuesToWake,
              QSet<QUuid>{editorCue.id});

    tracker.update(inPlace, listed, after(7));
    EXPECT_FALSE(tracker.visit(editorCue.id).has_value())
        << "gone from the list, and not beside it";
}
