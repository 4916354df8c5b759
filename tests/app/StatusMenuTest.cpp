/*
 * Runs a whole program on AppFixture and reads its tray menu as a person, a tray host or a screen
 * reader would: titles, states, keys and what choosing an item does. The cues are written to a
 * file before started() is called and loading needs the event loop, so the tests spin until the
 * cues are there. They then refill the menu, open it or emit aboutToShow, and look items up by
 * title. Questions, settings and quitting go through callbacks that tests replace to record the
 * request. The tests of clear ranges and title cutting call plain functions with the time or the
 * measure passed in.
 */
#include "AppFixture.h"
#include "Pinwell/app/tray/StatusItemController.h"
#include "Pinwell/app/tray/StatusMenuClearRange.h"
#include "Pinwell/languages/AppLanguage.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAccessible>
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

using namespace pinwell;
using test::AppFixture;
using Range = StatusMenuClearRange;

namespace {

// An item's words as a person reads them: the marks that keep a cue's title in its own direction
// say nothing.
QString readTitle(const QAction& action)
{
    // The text is a copy, so the action keeps its marks. U+2068 opens a directional isolate in
    // Unicode and U+2069 closes it.
    QString text = action.text();
    text.removeIf([](QChar c) { return c.unicode() == 0x2068 || c.unicode() == 0x2069; });
    return text;
}

// The menu's entries as a person reads them: titles, "---" for separators, submenus indented.
QStringList entries(const QMenu& menu, const QString& indent = {})
{
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.append(indent + "---");
            continue;
        }
        // An item's own line goes in before those of its submenu, which are two spaces deeper.
        // State follows the title, "(off)" before "(on)", so a disabled item one level down reads
        // "  Clear Done Cues… (off)".
        QString line = indent + readTitle(*action);
        if (!action->isEnabled())
            line += " (off)";
        if (action->isChecked())
            line += " (on)";
        lines.append(line);
        if (action->menu())
            lines += entries(*action->menu(), indent + "  ");
    }
    return lines;
}

// Searches depth first in menu order and returns the first item whose title matches, null if there
// is none, which lets a test spin until an item appears. A refill can replace the actions, so look
// an item up again after one instead of keeping the pointer.
QAction* item(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (readTitle(*action) == title)
            return action;
        if (action->menu())
            if (QAction* inner = item(*action->menu(), title))
                return inner;
    }
    return nullptr;
}

// Gives the cue a fresh id, because the range tests tell cues apart by id alone. The fields not
// set here keep their defaults; a test that needs a done cue sets completedAt itself.
Continuation cueCreated(const QDateTime& createdAt)
{
    Continuation cue;
    cue.id = QUuid::createUuid();
    cue.createdAt = createdAt;
    return cue;
}

// A note left at `createdAt` in the application `applicationId`, waking anywhere in it.
Continuation cueInApplication(const QString& applicationId, const QDateTime& createdAt)
{
    Continuation cue = cueCreated(createdAt);
    cue.context.applicationId = applicationId;
    cue.context.applicationName = applicationId;
    cue.context.createdAt = createdAt;
    cue.wakeScope = PinWellScope::application;
    // The key is computed from the context, so the context has to be filled in first, and with the
    // same scope as wakeScope.
    cue.contextKey = contextKey(cue.context, PinWellScope::application);
    cue.payload = ContinuationPayload::note(QStringLiteral("Call the bank"));
    return cue;
}

// A program past getting started that has read `count` cues.
AppCoordinator& startedWithCues(AppFixture& f, int count)
{
    // Onboarding and the cue file have to be in place before started(), which sets the program
    // going and with it the reading of the cues.
    f.completeOnboarding();
    f.writeCues(count);
    AppCoordinator& app = f.started();
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a reference can't do. After a timeout the calling test therefore goes on, with this failure
    // already recorded.
    EXPECT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); })) << "the cues were not read";
    return app;
}

} // namespace

// The question before clearing takes the singular where the language counts the number as one.
TEST(StatusMenu, theClearQuestionAgreesWithItsCountInEveryLanguage)
{
    const struct {
        AppLanguage language;
        int cues;
        Range range;
        const char* question;
    } rows[] = {
        {AppLanguage::en, 1, Range::all, "Delete the only cue?"},
        {AppLanguage::en, 2, Range::all, "Delete all 2 cues?"},
        {AppLanguage::en, 1, Range::last15Minutes, "Delete 1 cue from the last 15 minutes?"},
        {AppLanguage::en, 3, Range::last15Minutes, "Delete 3 cues from the last 15 minutes?"},
        {AppLanguage::es, 1, Range::lastHour, "¿Eliminar 1 aviso de la última hora?"},
        {AppLanguage::de, 1, Range::last30Minutes, "1 Hinweis der letzten 30 Minuten löschen?"},
        {AppLanguage::de, 2, Range::last30Minutes, "2 Hinweise der letzten 30 Minuten löschen?"},
        {AppLanguage::fr, 1, Range::all, "Supprimer le seul repère\u202f?"},
        {AppLanguage::fr, 2, Range::lastHour, "Supprimer 2 repères de la dernière heure\u202f?"},
        // A language without a singular still asks of exactly one in a sentence of its own.
        {AppLanguage::ja, 1, Range::all, "唯一の付箋を削除しますか？"},
        {AppLanguage::ja, 2, Range::all, "2枚の付箋をすべて削除しますか？"},
        {AppLanguage::ar, 1, Range::all, "هل تريد حذف المذكّرة الوحيدة؟"},
        // Arabic counts cues with the words that agree with the number.
        {AppLanguage::ar, 2, Range::all, "هل تريد حذف المذكّرتين كلتيهما؟"},
        {AppLanguage::ar, 1, Range::last15Minutes,
         "هل تريد حذف المذكّرة التي تُركت في آخر ١٥ دقيقة؟"},
        {AppLanguage::ar, 3, Range::last15Minutes, "هل تريد حذف ٣ مذكّرات تُركت في آخر ١٥ دقيقة؟"},
    };
    for (const auto& row : rows) {
        // Each row gets a program of its own, so neither the number of cues nor the language
        // carries over from the row before.
        AppFixture f;
        f.completeOnboarding();
        f.writeCues(row.cues);
        AppCoordinator& app = f.started();
        f.language.setSelection(row.language);
        ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
        QStringList questions;
        // Answering false leaves the cues alone. Collecting the questions in a list also proves
        // that exactly one was asked for each clear.
        app.statusItem().confirmDeletion = [&](const QString& question, auto answer) {
            questions.append(question);
            answer(false);
        };
        // The time passed is the fixture's clock, not the system's. The row with three cues and
        // the last 15 minutes expects all three to be counted, so the cues written by the fixture
        // must lie within that range of this clock.
        app.statusItem().clearCues(row.range, f.clock.now());
        EXPECT_EQ(questions, QStringList{QString::fromUtf8(row.question)})
            << rawValue(row.language).toStdString() << " " << row.cues;
    }
}

// Cleared cues go to Recently Deleted together; the last one can be brought back with Undo.
TEST(StatusMenu, aConfirmedClearMovesTheRangeToRecentlyDeleted)
{
    AppFixture f;
    AppCoordinator& app = startedWithCues(f, 3);
    // Taken before clearing, since the order of this list decides which cue the undo is expected
    // to return.
    const QList<Continuation> before = app.model().cues().continuations();
    app.statusItem().confirmDeletion = [](const QString&, auto answer) { answer(true); };
    app.statusItem().clearCues(Range::all, f.clock.now());
    ASSERT_TRUE(test::spinUntil([&] { return app.model().cues().continuations().isEmpty(); }));
    EXPECT_TRUE(
        test::spinUntil([&] { return app.model().cues().recentlyDeletedCues().size() == 3; }));
    // The cues stay marked busy until the deletion has finished with their previews.
    ASSERT_TRUE(
        test::spinUntil([&] { return app.model().cues().busyContinuationIDs().isEmpty(); }));
    EXPECT_EQ(app.model().cues().operationError(), std::nullopt);
    ASSERT_TRUE(app.model().cues().canUndoCueDeletion());
    app.model().cues().undoLastDeletion();
    // One undo returns one cue of the three, not the whole clear. The one expected is the last in
    // the order the list had before.
    ASSERT_TRUE(test::spinUntil([&] { return app.model().cues().continuations().size() == 1; }));
    EXPECT_EQ(app.model().cues().continuations().front().id, before.back().id);
}

TEST(StatusMenu, withoutCuesTheMenuOffersEveryCommandAndNothingToClear)
{
    AppFixture f;
    f.completeOnboarding();
    StatusItemController& status = f.started().statusItem();
    status.refillMenu();
    // With no cues there is no Recent Cues section at all, and each clear command is off. "Clear
    // Cues" itself carries no "(off)": its submenu can still be opened to see the disabled
    // commands. The comparison covers the whole menu, so adding, renaming or moving a command
    // means changing this list.
    EXPECT_EQ(entries(status.menu()), (QStringList{"Open Dashboard…",
                                                   "Leave a Cue",
                                                   "  Note…",
                                                   "  Checklist…",
                                                   "  Link…",
                                                   "  File…",
                                                   "Search Cues…",
                                                   "---",
                                                   "Pause Pinwell",
                                                   "Clear Cues",
                                                   "  Clear Current Place… (off)",
                                                   "  Clear Done Cues… (off)",
                                                   "  Clear All Cues… (off)",
                                                   "  ---",
                                                   "  Clear last 15 minutes… (off)",
                                                   "  Clear last 30 minutes… (off)",
                                                   "  Clear last 1 hour… (off)",
                                                   "  ---",
                                                   "  Clear older than 24 hours… (off)",
                                                   "  Clear older than 7 days… (off)",
                                                   "  Clear older than 15 days… (off)",
                                                   "  Clear older than 30 days… (off)",
                                                   "---",
                                                   "Settings…",
                                                   "Help",
                                                   "  Getting Started",
                                                   "Check for Updates…",
                                                   "About Pinwell",
                                                   "---",
                                                   "Quit Pinwell"}));
    const CueShortcut dashboard = f.coordinator->preferences().shortcuts().value("dashboard");
    // The preference keeps the key as a lower-case letter, while the menu holds a Qt key sequence
    // with Key_H. Checking both ties the menu's keys to the stored shortcut.
    EXPECT_EQ(item(status.menu(), "Open Dashboard…")->shortcut(),
              QKeySequence(Qt::MetaModifier | Qt::ShiftModifier | Qt::Key_H));
    EXPECT_EQ(dashboard.key, "h");
}

TEST(StatusMenu, pauseTurnsIntoResumeWithACheckMark)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    StatusItemController& status = app.statusItem();
    // The wait lets the event loop fill the menu after the start; before that the lookup may
    // return null.
    ASSERT_TRUE(test::spinUntil([&] { return item(status.menu(), "Pause Pinwell"); }));
    item(status.menu(), "Pause Pinwell")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(app.preferences().isPaused());
    // Reads the stored value as well as the preference object, so a pause that was never written
    // to the defaults would fail here.
    EXPECT_EQ(f.defaults->boolValue("preferences.paused"), true);
    // Emitting the signal gives the menu what an opening gives it, without putting a popup on
    // screen. The item is then looked up anew under its new title.
    emit status.menu().aboutToShow();
    QAction* resume = item(status.menu(), "Resume Pinwell");
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE(resume->isChecked());
    resume->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.preferences().isPaused());
}

TEST(StatusMenu, menuCommandsReachTheirWindows)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    QStringList shown;
    // Settings, updates and the about page share this one callback and differ only in the section
    // passed, which is why a single list can check all three items and their order.
    app.statusItem().onShowSettings = [&](PinwellSettingsSection section) {
        shown.append(rawValue(section));
    };
    ASSERT_TRUE(test::spinUntil([&] { return item(app.statusItem().menu(), "Settings…"); }));
    for (const char* title : {"Settings…", "Check for Updates…", "About Pinwell"})
        item(app.statusItem().menu(), title)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, (QStringList{"General", "Updates", "About"}));

    int quits = 0;
    // Replacing the callback turns the choice into a count, so the test can carry on after Quit is
    // triggered.
    app.statusItem().quit = [&] { ++quits; };
    item(app.statusItem().menu(), "Quit Pinwell")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
}

TEST(StatusMenu, theTrayShowsTheGlyphAndItsTooltipWhileThePillIsOn)
{
    AppFixture f;
    f.completeOnboarding();
    StatusItemController& status = f.started().statusItem();
    EXPECT_EQ(status.shownCount(), 0);
    EXPECT_EQ(status.trayIcon().toolTip(), "Pinwell — Dashboard and cues");
    EXPECT_FALSE(status.trayIcon().icon().isNull());
    f.coordinator->preferences().setShowTray(false);
    EXPECT_FALSE(status.trayIcon().isVisible());
}

TEST(StatusMenu, recentCueTitlesAreWordsCutToTheLongestPrefixThatFits)
{
    // Builds the measure that decides whether a title fits. Here it counts characters, the
    // ellipsis included, so the expected cuts don't depend on a font.
    const auto fitsIn = [](int characters) {
        return [characters](const QString& title) { return title.size() <= characters; };
    };
    // Blanks at the ends go, and each run of spaces, tabs and line breaks inside becomes one
    // space. The result has 17 characters and fits in 100, so nothing is cut.
    EXPECT_EQ(StatusItemController::fitRecentCueTitle("  Buy \n\n milk\tand  eggs ", fitsIn(100)),
              "Buy milk and eggs");
    // "Buy milk" is 8 characters and the ellipsis makes 9, just the limit. One character more of
    // the title would include the blank after "milk" and be too long.
    EXPECT_EQ(StatusItemController::fitRecentCueTitle("Buy milk and eggs", fitsIn(9)), "Buy milk…");
    // Not even the ellipsis fits into zero characters, yet it is returned, so a cue never ends up
    // with an empty title.
    EXPECT_EQ(StatusItemController::fitRecentCueTitle("Buy milk", fitsIn(0)), "…");
    // A guess of the prefix's length, right or wrong, never changes the title.
    for (const qsizetype guess : {-3, 0, 1, 5, 7, 8, 9, 12, 17, 40}) {
        // The guess is where the search for the cut may begin. The right length for the first
        // title is 8; -3 and 40 lie outside its 17 characters, so a guess must not be used as an
        // index before it is brought into range.
        const auto guessed = [guess](const QString&) { return guess; };
        EXPECT_EQ(StatusItemController::fitRecentCueTitle("Buy milk and eggs", fitsIn(9), guessed),
                  "Buy milk…")
            << guess;
        EXPECT_EQ(StatusItemController::fitRecentCueTitle("Buy milk", fitsIn(0), guessed), "…")
            << guess;
    }
}

TEST(StatusMenuClearRange, rangesSelectByCreationTimeAtTheirEdges)
{
    // A fixed time in UTC keeps the edges below exact, whatever the time zone or date of the
    // machine running the test.
    const QDateTime now(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC);
    // 900 seconds is 15 minutes to the second, and the cue still counts as being from the last 15
    // minutes: that edge is inclusive.
    Continuation exactly15 = cueCreated(now.addSecs(-900));
    Continuation future = cueCreated(now.addSecs(5));
    // 86400 seconds is 24 hours. This cue is not yet older than 24 hours, while the next one, a
    // second older, is: that edge is exclusive.
    Continuation exactly24h = cueCreated(now.addSecs(-86400));
    Continuation older = cueCreated(now.addSecs(-86401));
    Continuation done = cueCreated(now.addSecs(-60));
    done.completedAt = now;
    const QList<Continuation> cues{exactly15, future, exactly24h, older, done};

    using clear_range::cueIDs;
    // The ids come back in the order of the list. The cue 5 seconds in the future is left out, and
    // the done cue is chosen by its creation time like the others.
    EXPECT_EQ(cueIDs(Range::last15Minutes, cues, {}, now), (QList<QUuid>{exactly15.id, done.id}));
    EXPECT_EQ(cueIDs(Range::olderThan24Hours, cues, {}, now), QList<QUuid>{older.id});
    EXPECT_EQ(cueIDs(Range::done, cues, {}, now), QList<QUuid>{done.id});
    // Unlike the ranges bounded by time, this one takes the future cue too, so nothing is left
    // behind after clearing all.
    EXPECT_EQ(cueIDs(Range::all, cues, {}, now).size(), 5);
    // The current place is not worked out from the cues: the caller passes the id of the cue
    // there. Without an id nothing is selected, and with one the cue's age doesn't matter.
    EXPECT_EQ(cueIDs(Range::currentPlace, cues, {}, now), QList<QUuid>{});
    EXPECT_EQ(cueIDs(Range::currentPlace, cues, older.id, now), QList<QUuid>{older.id});
    // Tags end at 9. A number beyond that gives no range instead of falling back to one, which
    // matters for a command that deletes.
    EXPECT_EQ(clear_range::fromTag(10), std::nullopt);
    EXPECT_EQ(clear_range::fromTag(9), Range::olderThan30Days);
}

// The menu's one pass over the cues answers as each range's own selection does, at the ranges'
// edges, for cues from the future, done cues and a cue without a valid creation date.
TEST(StatusMenuClearRange, theMenuKnowsWhichRangesHaveCuesAsTheRangesSelectThem)
{
    const QDateTime now(QDate(2026, 1, 5), QTime(12, 0), Qt::UTC);
    Continuation done = cueCreated(now.addSecs(-60));
    done.completedAt = now;
    // Pairs such as -900 and -901 seconds stand on either side of an edge, and the seven-day cue
    // is past its edge by one millisecond. The cue at 13:50 with an offset of 7200 seconds was
    // made at 11:50 UTC, ten minutes before `now`, so comparing clock faces instead of instants
    // would put it in the future.
    const QList<Continuation> single{
        cueCreated(now),
        cueCreated(now.addSecs(5)),
        cueCreated(now.addSecs(-900)),
        cueCreated(now.addSecs(-901)),
        cueCreated(now.addSecs(-3600)),
        cueCreated(now.addSecs(-3601)),
        cueCreated(now.addSecs(-86400)),
        cueCreated(now.addSecs(-86401)),
        cueCreated(now.addDays(-7).addMSecs(-1)),
        cueCreated(now.addDays(-40)),
        cueCreated(QDateTime(QDate(2026, 1, 5), QTime(13, 50), Qt::OffsetFromUTC, 7200)),
        cueCreated(QDateTime()),
        done,
    };
    // Starts with no cues and with all of them. The loop below adds each cue alone, so that a
    // wrong answer at one edge isn't hidden by another cue that falls in the same range.
    QList<QList<Continuation>> lists{{}, single};
    for (const Continuation& cue : single)
        lists.append({cue});
    // One cue 5 seconds in the future and one 40 days old: together they span the recent ranges
    // without a cue in them. A pass that looked only at the newest and the oldest cue could
    // wrongly offer the last 15 minutes.
    lists.append({single[1], single[9]});
    for (qsizetype i = 0; i < lists.size(); ++i) {
        for (const bool hasCueHere : {false, true}) {
            const auto selecting = clear_range::rangesSelectingAny(lists[i], hasCueHere, now);
            for (Range range : clear_range::all()) {
                // The list can't tell whether a cue waits here, so for the current place the
                // answer must be the flag passed in, even for an empty list. The other ranges are
                // compared with their own selection.
                const bool expected =
                    range == Range::currentPlace
                        ? hasCueHere
                        : !clear_range::cueIDs(range, lists[i], {}, now).isEmpty();
                // The answers are indexed by the range's numeric value, so the values have to stay
                // within the size of the result when a range is added.
                EXPECT_EQ(selecting[size_t(range)], expected)
                    << "list " << i << ", " << clear_range::menuTitle(range).toStdString();
            }
        }
    }
}

// A tray host reads the menu without opening it: once the cues are loaded the menu holds them,
// and a later change shows in it, both without the menu being opened.
TEST(StatusMenu, theMenuIsReadyBeforeItOpensAndFollowsChanges)
{
    AppFixture f;
    f.completeOnboarding();
    f.writeCues(2);
    AppCoordinator& app = f.started();
    StatusItemController& status = app.statusItem();
    // Nothing here opens or refills the menu; the wait only turns the event loop, so the items
    // must come from the program following its own cues.
    ASSERT_TRUE(test::spinUntil([&] { return item(status.menu(), "Cue 2"); }))
        << entries(status.menu()).join('\n').toStdString();
    EXPECT_TRUE(item(status.menu(), "Cue 1"));
    EXPECT_TRUE(item(status.menu(), "Clear All Cues…")->isEnabled());
    app.preferences().setIsPaused(true);
    EXPECT_TRUE(test::spinUntil([&] { return item(status.menu(), "Resume Pinwell"); }))
        << entries(status.menu()).join('\n').toStdString();
}

// A change while the menu is open leaves the open menu as it is (rebuilding it would close it);
// the next opening shows the change.
TEST(StatusMenu, anOpenMenuIsLeftAsItIsUntilItOpensAgain)
{
    AppFixture f;
    AppCoordinator& app = startedWithCues(f, 1);
    StatusItemController& status = app.statusItem();
    QMenu& menu = status.menu();
    // popup() returns at once, where exec() would keep the test inside the menu until it closed.
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(menu.isVisible());
    QAction* pause = item(menu, "Pause Pinwell");
    ASSERT_TRUE(pause);

    app.preferences().setIsPaused(true);
    // Several turns give a refill that was queued by the change time to run; checking straight
    // away could pass before it had its chance.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());
    // Compares the action itself and not just its title, since a rebuilt menu could show an equal
    // title on a new item.
    EXPECT_EQ(item(menu, "Pause Pinwell"), pause);

    menu.hide();
    menu.popup(QPoint(0, 0));
    EXPECT_TRUE(item(menu, "Resume Pinwell"));
    menu.hide();
}

// Each opening fills the menu anew; the submenus of the earlier fillings go with it.
TEST(StatusMenu, eachOpeningLeavesOnlyItsOwnSubmenus)
{
    AppFixture f;
    AppCoordinator& app = startedWithCues(f, 1);
    QMenu& menu = app.statusItem().menu();
    for (int opening = 0; opening < 4; ++opening) {
        menu.popup(QPoint(0, 0));
        menu.hide();
        // Objects given to deleteLater() are destroyed only when their DeferredDelete event is
        // delivered, so it is sent here explicitly, for all receivers. Without this, submenus
        // already given up would still be counted as children.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    menu.popup(QPoint(0, 0));
    // Collected while the menu is open, so these are the submenus of the latest filling, to be
    // compared with all the menus the parent still owns.
    QList<QMenu*> shown;
    for (const QAction* action : menu.actions())
        if (action->menu())
            shown.append(action->menu());
    menu.hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Submenus are direct children of the menu. Any left from one of the four earlier openings
    // would make this number larger than the number shown.
    EXPECT_EQ(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), shown.size());
    EXPECT_EQ(shown.size(), 3); // Leave a Cue, Clear Cues and Help
}

// An item chosen without a click (as assistive technology presses it) closes the menu as a click
// does, so that the menu no longer holds the keyboard.
TEST(StatusMenu, anItemChosenWithoutAClickClosesTheMenu)
{
    AppFixture f;
    AppCoordinator& app = startedWithCues(f, 1);
    StatusItemController& status = app.statusItem();
    QMenu& menu = status.menu();
    // One plain command, one recent cue and one item inside a submenu, as the last has a submenu
    // to close as well as the menu itself.
    for (const QString title : {"Pause Pinwell", "Cue 1", "Clear All Cues…"}) {
        menu.popup(QPoint(0, 0));
        // Looked up after the popup, because opening refills the menu and an action found earlier
        // might be gone.
        QAction* action = item(menu, title);
        ASSERT_TRUE(action) << title.toStdString();
        // trigger() emits the signal without the mouse or key handling by which QMenu closes
        // itself, so the closing has to come from the code behind the item.
        action->trigger();
        EXPECT_FALSE(menu.isVisible()) << title.toStdString();
        for (const QMenu* submenu : menu.findChildren<QMenu*>())
            EXPECT_FALSE(submenu->isVisible()) << title.toStdString();
        QCoreApplication::processEvents();
    }
}

// The heading over the recent cues opens the list of recent cues in the pill.
TEST(StatusMenu, theRecentCuesHeadingOpensTheHistoryInThePill)
{
    AppFixture f;
    AppCoordinator& app = startedWithCues(f, 2);
    StatusItemController& status = app.statusItem();
    status.refillMenu();
    QAction* heading = item(status.menu(), "Recent Cues");
    ASSERT_TRUE(heading);
    // The heading has to be an enabled item and not a mere label, or it could not be chosen.
    EXPECT_TRUE(heading->isEnabled());
    heading->trigger();
    // The state changes through the event loop, so it is waited for; the pill must then be
    // expanded for the list to be seen.
    EXPECT_TRUE(
        test::spinUntil([&] { return app.model().state().kind() == NotchState::Kind::history; }));
    EXPECT_EQ(app.model().displayState(), NotchDisplayState::expanded);
}

// A recent cue's title reads as written: "&" is a character, not a mnemonic, and markup in the
// tooltip is shown as characters.
TEST(StatusMenu, aRecentCueReadsAsWrittenWithItsAmpersand)
{
    AppFixture f;
    f.completeOnboarding();
    Continuation cue = cueCreated(f.clock.now().addSecs(-60));
    cue.payload = ContinuationPayload::note(QStringLiteral("Tom & Jerry <b>x</b>"));
    f.writeCueFile(ContinuationStore::encode({cue}, {}));
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    StatusItemController& status = app.statusItem();
    status.refillMenu();
    // In an action's text a single "&" marks the next character as the mnemonic, so the title must
    // hold "&&" to show one. The search is for the escaped form, as readTitle takes out only the
    // direction marks.
    QAction* recent = item(status.menu(), "Tom && Jerry <b>x</b>");
    ASSERT_TRUE(recent) << entries(status.menu()).join('\n').toStdString();
    // With no icon text set, Qt derives it from the text by resolving mnemonics, which turns "&&"
    // back into "&". This gives the words as the menu draws them.
    EXPECT_EQ(QAction(readTitle(*recent)).iconText(), "Tom & Jerry <b>x</b>");
    // Tooltips know no mnemonics, so the ampersand stays single here; the markup goes through
    // plainToolTip.
    EXPECT_EQ(recent->toolTip(), plainToolTip("Tom & Jerry <b>x</b>"));
}

// A screen reader hears an item's keys in the words the menu shows beside them, in the chosen
// language, not the toolkit's ("Meta+Shift+H"); and a recent cue by its words alone, without the
// marks that keep them in their own direction on screen.
TEST(StatusMenu, theKeysAndTitlesReadAreTheOnesShown)
{
    const struct {
        AppLanguage language;
        const char* item;
        const char* keys;
    } rows[] = {
        {AppLanguage::en, "Open Dashboard…", "Shift+Super+H"},
        {AppLanguage::en, "Note…", "Shift+Super+K"},
        {AppLanguage::en, "Settings…", "Ctrl+,"},
        {AppLanguage::en, "Quit Pinwell", "Ctrl+Q"},
        {AppLanguage::de, "Search Cues…", "Umschalt+Super+F"},
        {AppLanguage::de, "Quit Pinwell", "Strg+Q"},
        {AppLanguage::ar, "Pause Pinwell", "Shift+Super+P"},
    };
    // One program serves all the rows, so each change of language followed by a refill must
    // replace the words of the row before.
    AppFixture f;
    f.completeOnboarding();
    Continuation cue = cueCreated(f.clock.now().addSecs(-60));
    // The closing "!" has no direction of its own. In a right-to-left menu it would move to the
    // other side of the words without the marks around the title.
    cue.payload = ContinuationPayload::note(QStringLiteral("Buy milk!"));
    f.writeCueFile(ContinuationStore::encode({cue}, {}));
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    StatusItemController& status = app.statusItem();
    QMenu& menu = status.menu();
    // What a screen reader is given for the item titled `title`, found through the menu.
    const auto read = [&](const QString& title) -> QAccessibleInterface* {
        QAction* action = item(menu, title);
        // The menu that owns the action is asked, not the top menu, since an item such as "Note…"
        // is a child of its submenu's accessible node.
        QMenu* owner = action ? qobject_cast<QMenu*>(action->parent()) : nullptr;
        QAccessibleInterface* node = owner ? QAccessible::queryAccessibleInterface(owner) : nullptr;
        // Children are matched by the action they stand for, so the search doesn't depend on
        // positions or on the text under test. Null is returned if there is no match, and the
        // caller's assertion then prints the menu.
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->object() == action)
                return node->child(i);
        return nullptr;
    };
    for (const auto& row : rows) {
        f.language.setSelection(row.language);
        status.refillMenu();
        // The rows name items in English; the lookup gives the title in the language just chosen,
        // which is the one the menu now shows.
        const QString title = f.language.lookup(QString::fromUtf8(row.item));
        QAccessibleInterface* node = read(title);
        ASSERT_TRUE(node) << title.toStdString() << "\n" << entries(menu).join('\n').toStdString();
        EXPECT_EQ(node->text(QAccessible::Name), title);
        EXPECT_EQ(node->text(QAccessible::Accelerator), QString::fromUtf8(row.keys))
            << rawValue(row.language).toStdString() << " " << row.item;
    }
    // The last row leaves Arabic chosen, so the English title is read here from a right-to-left
    // menu.
    QAccessibleInterface* recent = read(QStringLiteral("Buy milk!"));
    ASSERT_TRUE(recent);
    // Compared without readTitle, so a direction mark left in the name or in the description would
    // fail the test.
    EXPECT_EQ(recent->text(QAccessible::Name), QStringLiteral("Buy milk!"));
    EXPECT_EQ(recent->text(QAccessible::Description), QStringLiteral("Buy milk!"));
}

// Which ranges hold cues changes with the time alone: each opening of the menu asks again.
TEST(StatusMenu, eachOpeningAsksWhichRangesHoldCuesNow)
{
    AppFixture f;
    f.completeOnboarding();
    const QDateTime start = f.clock.now();
    // The first cue is 890 seconds old, 10 short of 15 minutes, and the second 86390, 10 short of
    // 24 hours. Both are on the young side of their edges.
    f.writeCueFile(ContinuationStore::encode(
        {cueCreated(start.addSecs(-(15 * 60 - 10))), cueCreated(start.addSecs(-(86400 - 10)))},
        {}));
    AppCoordinator& app = f.started();
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }));
    StatusItemController& status = app.statusItem();
    const auto opened = [&] {
        emit status.menu().aboutToShow();
        return std::pair(item(status.menu(), "Clear last 15 minutes…")->isEnabled(),
                         item(status.menu(), "Clear older than 24 hours…")->isEnabled());
    };
    EXPECT_EQ(opened(), std::pair(true, false));
    // Twenty seconds make the ages 910 and 86410 seconds, past both edges. No cue has changed, so
    // only asking again at the opening can switch the two commands.
    f.clock.advance(std::chrono::seconds(20));
    EXPECT_EQ(opened(), std::pair(false, true));
}

// Every item but Quit and the Recent Cues heading carries its glyph from the first menu on, before
// any window that draws the same glyphs has been opened.
TEST(StatusMenu, everyItemHasItsGlyphFromTheFirstMenu)
{
    AppFixture f;
    f.completeOnboarding();
    f.writeCues(1);
    AppCoordinator& app = f.started();
    StatusItemController& status = app.statusItem();
    ASSERT_TRUE(test::spinUntil([&] { return item(status.menu(), "Cue 1"); }));
    QStringList missing;
    // A std::function, because a lambda held by auto can't name itself in its own body to go into
    // the submenus.
    const std::function<void(const QMenu&)> check = [&](const QMenu& menu) {
        for (const QAction* action : menu.actions()) {
            const QString title = action->text();
            if (!action->isSeparator() && action->icon().isNull() && title != "Quit Pinwell" &&
                title != "Recent Cues")
                missing.append(title);
            if (action->menu())
                check(*action->menu());
        }
    };
    check(status.menu());
    // Comparing the collected titles names all the items without a glyph in one failure, instead
    // of stopping at the first.
    EXPECT_EQ(missing, QStringList());
}

// With the pill off, the icon is named with the number of cues waiting here, in the count's own
// form; with the pill on it is "Pinwell". Either way it says what it opens.
TEST(StatusMenu, theIconIsNamedWithTheCuesWaitingHere)
{
    const struct {
        AppLanguage language;
        int cues;
        bool pillOn;
        const char* label;
        const char* help;
    } rows[] = {
        {AppLanguage::en, 2, true, "Pinwell", "Opens Pinwell commands"},
        {AppLanguage::en, 1, false, "Pinwell, 1 waiting cue in this place",
         "Opens Pinwell commands"},
        {AppLanguage::en, 2, false, "Pinwell, 2 waiting cues in this place",
         "Opens Pinwell commands"},
        {AppLanguage::de, 1, false, "Pinwell, 1 wartender Hinweis an diesem Ort",
         "Öffnet die Befehle von Pinwell"},
        {AppLanguage::ar, 2, false, "Pinwell، مذكّرتان في انتظارك في هذا المكان",
         "يفتح أوامر Pinwell"},
    };
    for (const auto& row : rows) {
        AppFixture f;
        f.completeOnboarding();
        QList<Continuation> cues;
        // The cues are a second apart, 60 and 61 seconds old for two, and share one application,
        // so they all wait in the same place.
        for (int i = 0; i < row.cues; ++i)
            cues.append(cueInApplication("org.gnome.TextEditor", f.clock.now().addSecs(-60 - i)));
        f.writeCueFile(ContinuationStore::encode(cues, {}));
        AppCoordinator& app = f.started();
        f.language.setSelection(row.language);
        // The pill is turned off for every row, including those that test it on, since the number
        // on the icon is awaited in that state first.
        app.preferences().setShowNotch(false);
        // The cues wake anywhere in this application, so it has to be in front for them to count
        // as waiting here.
        f.bringToFront("org.gnome.TextEditor");
        StatusItemController& status = app.statusItem();
        EXPECT_TRUE(test::spinUntil([&] { return status.shownCount() == row.cues; })) << row.label;
        // In the first row this turns the pill back on after two cues were counted, so the plain
        // "Pinwell" shows that the number is dropped and not that there was none.
        app.preferences().setShowNotch(row.pillOn);
        EXPECT_EQ(status.accessibleLabel(), QString::fromUtf8(row.label));
        EXPECT_EQ(status.accessibleHelp(), QString::fromUtf8(row.help));
    }
}
