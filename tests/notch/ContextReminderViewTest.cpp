/*
 * Feeds hand-built cues to a ContextReminderView through setInputs and checks what the card shows
 * and which callbacks it fires. The callbacks write words into a shared log that tests compare
 * with an exact list, so a missing, extra or misplaced call fails. setInputs takes the cue, its
 * context match, a zero-based position, the number of cues and a busy flag, in that order. Many
 * tests find buttons by accessible name and so rely on the English texts. The view is shown only
 * where geometry, fading or drawn pixels matter.
 */
#include "Pinwell/notch/ContextReminderView.h"
#include "Pinwell/composer/ReminderDateTimePicker.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/ChecklistStepButton.h"
#include "Pinwell/notch/CustomTimePopup.h"
#include "Pinwell/notch/DoLaterButton.h"

#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Must outlive the view it is recorded for, because the callbacks hold a reference to it. The
// tests declare it before the view for that reason.
struct Calls {
    QStringList log;
};

// Turns each callback set here into one word in the log. Arguments are dropped, so a test that
// needs one, such as the chosen custom time, replaces that callback after this call. makePlaceIcon
// is left unset.
ContextReminderView::Actions recording(Calls& calls)
{
    ContextReminderView::Actions a;
    a.onPrevious = [&] { calls.log << "previous"; };
    a.onNext = [&] { calls.log << "next"; };
    a.onDone = [&] { calls.log << "done"; };
    a.onSnooze = [&](ReminderSnoozeOption) { calls.log << "snooze"; };
    a.onCustomSnooze = [&](QDateTime) { calls.log << "custom"; };
    a.onDetails = [&] { calls.log << "details"; };
    a.onOpenPage = [&] { calls.log << "open page"; };
    a.onToggleChecklistItem = [&](QUuid) { calls.log << "toggle"; };
    a.onToggleChecklistSkip = [&](QUuid) { calls.log << "skip"; };
    a.beginCustomTimeInteraction = [&] { calls.log << "begin"; };
    a.endCustomTimeInteraction = [&] { calls.log << "end"; };
    return a;
}

// The window title carries markup on purpose, so that a label built from it can be checked for
// passing the tags through unchanged. Tests that need the same cue twice keep the object rather
// than calling this again.
Continuation noteCue(const QString& text)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(text);
    cue.context.applicationName = QStringLiteral("Text Editor");
    cue.context.windowTitle = QStringLiteral("<b>notes.txt</b>");
    return cue;
}

// A note taken on a web page. The address in its context sets it apart from the other cues here,
// and it is the one used where "Open page" has to be offered.
Continuation browserNote(const QString& text)
{
    Continuation cue = noteCue(text);
    cue.context.applicationId = QStringLiteral("org.chromium.Chromium");
    cue.context.urlString = QStringLiteral("https://example.com/article");
    return cue;
}

// Steps are numbered from 1, so checklistCue(2) holds "Step 1" and "Step 2". Each gets a fresh id.
Continuation checklistCue(int steps)
{
    QList<ChecklistItem> items;
    for (int i = 1; i <= steps; ++i)
        items.append({QUuid::createUuid(), QStringLiteral("Step %1").arg(i), false, std::nullopt});
    Continuation cue;
    cue.payload = ContinuationPayload::checklist(items);
    return cue;
}

Continuation fileCue(int files, const QString& message)
{
    Continuation cue;
    cue.payload = ContinuationPayload::file("report.pdf", "/home/u/report.pdf");
    cue.fileMessage = message;
    // A single file leaves additionalFileAttachments untouched instead of setting it to an empty
    // list.
    if (files > 1) {
        QList<FileAttachment> more;
        for (int i = 1; i < files; ++i) {
            FileAttachment extra;
            extra.displayName = QStringLiteral("extra%1.txt").arg(i);
            extra.originalPath = QStringLiteral("/home/u/extra%1.txt").arg(i);
            more.append(extra);
        }
        cue.additionalFileAttachments = more;
    }
    return cue;
}

// Returns the first button whose accessible name matches exactly, or null. Hidden and disabled
// buttons are found too, so a result says nothing about whether the user can see or press it.
QAbstractButton* buttonNamed(QWidget& view, const QString& name)
{
    for (auto* b : view.findChildren<QAbstractButton*>())
        if (b->accessibleName() == name)
            return b;
    return nullptr;
}

} // namespace

// Positions count from zero and the text from one: position 1 with count 5 reads "2 of 5". In
// Arabic both the word and the digits change.
TEST(ContextReminderView, CounterIsTranslatedWithTheLanguagesDigits)
{
    test::EnglishLanguage language;
    struct Case {
        AppLanguage language;
        int position, count;
        QString expected;
    };
    const std::vector<Case> cases = {
        {AppLanguage::en, 1, 5, "2 of 5"},
        {AppLanguage::de, 0, 3, "1 von 3"},
        {AppLanguage::ar, 1, 5, QStringLiteral("٢ من ٥")},
    };
    for (const Case& c : cases) {
        // The same store is switched between cases, so counterText has to use the language
        // selected at the time of the call.
        language.store.setSelection(c.language);
        EXPECT_EQ(ContextReminderView::counterText(c.position, c.count, language.store),
                  c.expected);
    }
}

TEST(ContextReminderView, StepButtonsFollowPositionAndKeys)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    view.setInputs({noteCue("a"), {}, 0, 3, false});
    // These pointers are used again after the second setInputs, so the view must update its step
    // buttons in place rather than rebuild them.
    QAbstractButton* previous = buttonNamed(view, "Previous cue");
    QAbstractButton* next = buttonNamed(view, "Next cue");
    ASSERT_TRUE(previous && next);
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    // At position 0 there is nothing before the cue, so Left must leave no trace in the log. Right
    // and Return account for its two entries.
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(calls.log, (QStringList{"next", "done"}));

    // Position 2 of 3 is the last cue, so the enabled states swap.
    view.setInputs({noteCue("c"), {}, 2, 3, false});
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());
}

// Do Later leads with the clock, "Do Later" and its hint being read out.
TEST(ContextReminderView, DoLaterShowsTheClock)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    view.setInputs({browserNote("a"), {}, 0, 1, false});
    // The cast gives null both when no button has the name and when the button is of another type,
    // so the one assertion below covers both.
    auto* later = qobject_cast<DoLaterButton*>(buttonNamed(view, "Do Later"));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->accessibleDescription(), QString("Choose when this cue should return"));
    const auto clock = TemplateImage::fromSvgFile(QStringLiteral(":/Symbols/clock.svg"));
    ASSERT_TRUE(clock && later->glyph());
    // The glyph is compared by its drawn mask at one fixed size, which tells a different symbol
    // from the clock.
    EXPECT_EQ(later->glyph()->mask(QSize(24, 24)), clock->mask(QSize(24, 24)));
}

TEST(ContextReminderView, BusyCueDisablesEverythingButDetails)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    // Position 1 of 3 has neighbours on both sides and the note has a page address, so position
    // and payload give no reason to disable these buttons. The busy flag is what does it.
    view.setInputs({browserNote("a"), {}, 1, 3, true});
    for (const char* name : {"Previous cue", "Next cue", "Done", "Do Later", "Open page"})
        EXPECT_FALSE(buttonNamed(view, name)->isEnabled()) << name;
    EXPECT_TRUE(buttonNamed(view, "Details")->isEnabled());
    // Return normally logs "done", as the step button test shows. A busy cue must swallow it.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(calls.log.isEmpty());

    // Step buttons need a checklist cue, so they are checked separately from the note above.
    view.setInputs({checklistCue(2), {}, 0, 1, true});
    for (auto* step : view.findChildren<ChecklistStepButton*>())
        EXPECT_FALSE(step->isEnabled());
}

// Each "begin" must be answered by exactly one "end", however the picker goes away: through
// another cue, a confirmed time or a plain close. An unpaired call would leave the hold stuck or
// release it twice.
TEST(ContextReminderView, CustomTimeHoldIsPairedAndReleasedWhenTheCueChanges)
{
    Calls calls;
    QDateTime chosen;
    auto actions = recording(calls);
    // Replaces the recorded callback to keep the moment, but still logs the word so that its place
    // between "begin" and "end" can be checked.
    actions.onCustomSnooze = [&](QDateTime moment) {
        calls.log << "custom";
        chosen = moment;
    };
    ContextReminderView view(test::englishLanguage(), std::move(actions));
    const Continuation first = noteCue("a");
    view.setInputs({first, {}, 0, 2, false});
    view.openCustomTime();
    view.openCustomTime(); // again while held: no second begin
    EXPECT_TRUE(view.showsCustomTime());
    // Position 0 of 2 would allow Next, so it is the open picker that disables it.
    EXPECT_FALSE(buttonNamed(view, "Next cue")->isEnabled());
    view.setInputs({first, {}, 0, 2, false}); // same cue: the picker stays
    EXPECT_TRUE(view.showsCustomTime());
    // A different cue closes the picker and releases the hold without reporting a time, hence no
    // "custom" in the log.
    view.setInputs({noteCue("b"), {}, 1, 2, false});
    EXPECT_FALSE(view.showsCustomTime());
    EXPECT_EQ(calls.log, (QStringList{"begin", "end"}));

    calls.log.clear();
    view.openCustomTime();
    ReminderDateTimePicker& picker = view.customTimePopup()->picker();
    // Tomorrow keeps the chosen moment in the future whatever the time of day the test runs.
    const QDate tomorrow = QDate::currentDate().addDays(1);
    picker.selectDay(tomorrow);
    picker.setHour(9);
    picker.setMeridiem(QStringLiteral("AM"));
    picker.confirm();
    // The time is delivered before the hold is released.
    EXPECT_EQ(calls.log, (QStringList{"begin", "custom", "end"}));
    // The hour is picked in local time and the expected value converted to UTC. The test sets no
    // minute, yet expects nine o'clock sharp.
    EXPECT_EQ(chosen, QDateTime(tomorrow, QTime(9, 0)).toUTC());
    EXPECT_FALSE(view.showsCustomTime());

    calls.log.clear();
    view.openCustomTime();
    view.customTimePopup()->close(); // cancelled or dismissed by a click outside
    EXPECT_EQ(calls.log, (QStringList{"begin", "end"}));
}

TEST(ContextReminderView, CustomTimeStartsAtLeastAMinuteAhead)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    view.setInputs({noteCue("a"), {}, 0, 1, false});
    // Taken before the picker opens, so the view's own reading of the clock can only be the same
    // or a little later. The upper bound of 70 seconds leaves ten seconds for that delay on top of
    // the one-minute minimum.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Ten minutes in the past, so opening has to raise it to about a minute from now.
    view.setCustomTime(now.addSecs(-600));
    view.openCustomTime();
    EXPECT_GE(view.customTime(), now.addSecs(60));
    EXPECT_LE(view.customTime(), now.addSecs(70));
    view.closeCustomTime();

    // Three hours ahead is already beyond the minimum and must come back unchanged.
    const QDateTime later = now.addSecs(3 * 3600);
    view.setCustomTime(later);
    view.openCustomTime();
    EXPECT_EQ(view.customTime(), later);
    view.closeCustomTime();
}

TEST(ContextReminderView, HeaderShowsStatusAndOutsideTextPlainly)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    view.setInputs({noteCue("<i>x</i>"), {0, ContextMatch::Confidence::window}, 0, 1, false});
    EXPECT_EQ(view.statusText(), "You left something here.");
    // With a single cue there is nothing to count, so the counter stays empty.
    EXPECT_TRUE(view.shownCounter().isEmpty());
    // QLabel guesses the format by default and would draw the note's tags as italics. Every label
    // is checked, since text from outside can end up in more than one.
    for (auto* label : view.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.contentTexts().value(0), "<i>x</i>");
    // The label gets less specific as the match weakens: the window title for a window match, the
    // application's name for an application match, and a general phrase for a default match.
    EXPECT_EQ(ContextReminderView::placeLabel(noteCue("a"), {0, ContextMatch::Confidence::window},
                                              test::englishLanguage()),
              "<b>notes.txt</b>");
    EXPECT_EQ(ContextReminderView::placeLabel(noteCue("a"),
                                              {0, ContextMatch::Confidence::application},
                                              test::englishLanguage()),
              "In Text Editor");
    EXPECT_EQ(ContextReminderView::placeLabel(noteCue("a"), {}, test::englishLanguage()),
              "This place");
}

TEST(ContextReminderView, ContentFollowsThePayload)
{
    Continuation link;
    link.payload = ContinuationPayload::link("https://example.com/x");
    // The spaces and line break around the message must be gone in the shown text, while the words
    // inside stay as they are.
    link.linkMessage = QStringLiteral("  read the second part \n");
    link.noteReminderAt = QDateTime::currentDateTimeUtc().addDays(1); // ignored for a link

    struct Case {
        const char* name;
        Continuation cue;
        QStringList expected;
    };
    // The attachment count leaves out the main file, so two files read "+1 attachment". A message
    // gets its own line beside several files but not beside a single one, and a blank message adds
    // none. Five steps give the summary "Step 1" followed by only the first three steps.
    const std::vector<Case> cases = {
        {"link with message", link, {"https://example.com/x", "read the second part"}},
        {"one file with a message", fileCue(1, "for the meeting"), {"report.pdf"}},
        {"two files with a message",
         fileCue(2, "for the meeting"),
         {"report.pdf", "+1 attachment", "for the meeting"}},
        {"two files, blank message", fileCue(2, "  \n"), {"report.pdf", "+1 attachment"}},
        {"five steps", checklistCue(5), {"Step 1", "Step 1", "Step 2", "Step 3"}},
    };
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    // One view serves all cases, so a line left over from the previous payload would show up in
    // the next comparison.
    for (const Case& c : cases) {
        view.setInputs({c.cue, {}, 0, 1, false});
        EXPECT_EQ(view.contentTexts(), c.expected) << c.name;
        EXPECT_EQ(view.statusText(), "You left something here.") << c.name;
        // None of these cues sets a page address in its context, not even the link, whose address
        // is in its payload. isVisibleTo works here although the view itself is never shown.
        EXPECT_FALSE(buttonNamed(view, "Open page")->isVisibleTo(&view)) << c.name;
    }
}

// The card's parts stand 9 points apart; the checklist's steps, 4 apart among themselves.
TEST(ContextReminderView, ChecklistStepsAreSpacedCloserThanTheCardsParts)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    view.setInputs({checklistCue(3), {}, 0, 1, false});
    view.resize(440, 400);
    view.show();
    // The layout has to run before the geometry below means anything.
    QCoreApplication::processEvents();
    const QList<ChecklistStepButton*> rows = view.findChildren<ChecklistStepButton*>();
    ASSERT_EQ(rows.size(), 3);
    const QWidget* content = rows[0]->parentWidget();
    QLabel* summary = nullptr;
    // Only direct children are searched, so a label inside a step row with the same text cannot be
    // taken for the summary.
    for (QLabel* label : content->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == "Step 1")
            summary = label;
    ASSERT_TRUE(summary);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a bottom of 19 and
    // a next top of 29 leave 9 free points between them.
    EXPECT_EQ(rows[0]->geometry().top() - summary->geometry().bottom() - 1, 9);
    EXPECT_EQ(rows[1]->geometry().top() - rows[0]->geometry().bottom() - 1, 4);
    EXPECT_EQ(rows[2]->geometry().top() - rows[1]->geometry().bottom() - 1, 4);
}

TEST(ContextReminderView, NoteWithReminderShowsTheReminderLineAndStatus)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    Continuation cue = browserNote("Call back");
    // A reminder time turns a note's status into "Scheduled" and adds a second line. On a link the
    // same field changes neither.
    cue.noteReminderAt = QDateTime::currentDateTimeUtc().addDays(3);
    view.setInputs({cue, {}, 0, 1, false});
    EXPECT_EQ(view.statusText(), "Scheduled");
    const QStringList texts = view.contentTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "Call back");
    // The moment depends on when the test runs, so the line is checked for its separator rather
    // than word for word.
    EXPECT_TRUE(texts[1].contains(u'·')) << texts[1].toStdString();
    EXPECT_FALSE(view.reminderLineToolTip().isEmpty());
    QAbstractButton* openPage = buttonNamed(view, "Open page");
    ASSERT_TRUE(openPage && openPage->isVisibleTo(&view));
    openPage->click();
    EXPECT_EQ(calls.log, QStringList{"open page"});
}

TEST(ContextReminderView, SkippedStepReadsNotNeededAndItsMenuIncludesIt)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    Continuation cue = checklistCue(2);
    // A reference into the payload, so the edits below reach the cue. They must come before
    // setInputs.
    auto& items = std::get<ContinuationPayload::Checklist>(cue.payload.value).items;
    items[0].skipped = true;
    items[1].isComplete = true;
    view.setInputs({cue, {}, 0, 1, false});
    const auto steps = view.findChildren<ChecklistStepButton*>();
    ASSERT_EQ(steps.size(), 2);
    // The shown text joins the state with a dash, the accessible name with a comma. Skipping wins
    // a changed menu title, while a completed step still offers to be skipped.
    EXPECT_EQ(steps[0]->shownText(), "Step 1 — Not needed this time");
    EXPECT_EQ(steps[0]->skipActionTitle(), "Include this step");
    EXPECT_EQ(steps[0]->accessibleName(), "Step 1, Not needed this time");
    EXPECT_TRUE(steps[0]->font().strikeOut());
    EXPECT_EQ(steps[1]->skipActionTitle(), "Skip this step");
    EXPECT_EQ(steps[1]->accessibleName(), "Step 2, Complete");
    // The menu action and a plain click go to different callbacks, whatever state the step is in.
    steps[0]->triggerSkipAction();
    steps[1]->click();
    EXPECT_EQ(calls.log, (QStringList{"skip", "toggle"}));
}

TEST(ContextReminderView, SteppingCrossFadesUnlessMotionIsReduced)
{
    Calls calls;
    ContextReminderView view(test::englishLanguage(), recording(calls));
    view.resize(500, 160);
    view.show();
    // Gives the view a first cue, so the next call has something to fade from.
    view.setInputs({noteCue("a"), {}, 0, 2, false});
    view.setReduceMotion(false);
    view.setInputs({noteCue("b"), {}, 1, 2, false});
    EXPECT_TRUE(view.isFading());
    // The fade runs on the event loop, so the test spins until it ends before reading the final
    // text.
    EXPECT_TRUE(test::spinUntil([&] { return !view.isFading(); }));
    EXPECT_EQ(view.contentTexts(), QStringList{"b"});

    view.setReduceMotion(true);
    // With reduced motion the new cue is in place as soon as setInputs returns, with no waiting.
    view.setInputs({noteCue("c"), {}, 0, 2, false});
    EXPECT_FALSE(view.isFading());
    EXPECT_EQ(view.contentTexts(), QStringList{"c"});
}

TEST(ContextReminderView, PlaceIconIsMadeForEachCueAndHiddenWithTheCounter)
{
    Calls calls;
    auto actions = recording(calls);
    int made = 0;
    // The icon gets the parent it is handed, which then owns it. The object name is how the test
    // finds it again.
    actions.makePlaceIcon = [&](const Continuation&, QWidget* parent) {
        ++made;
        auto* icon = new QWidget(parent);
        icon->setObjectName("placeIcon");
        return icon;
    };
    ContextReminderView view(test::englishLanguage(), std::move(actions));
    const Continuation cue = noteCue("a");
    view.setInputs({cue, {}, 0, 1, false});
    // Only the busy flag differs, so the existing icon must be kept and the count stays at 1.
    view.setInputs({cue, {}, 0, 1, true});
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(view.findChild<QWidget*>("placeIcon")->isVisibleTo(&view));
    // A new cue gets its own icon even though two cues bring up the counter, which hides it.
    view.setInputs({noteCue("b"), {}, 0, 2, false});
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(view.findChild<QWidget*>("placeIcon")->isVisibleTo(&view));
}

// On an Arabic card a note in Latin script starts at the right edge, as every line of the
// mirrored card does; on an English card an Arabic note starts at the left.
TEST(ContextReminderView, TheSummaryStartsAtTheCardsLeadingEdgeWhateverItsScript)
{
    test::EnglishLanguage language;
    struct Case {
        AppLanguage language;
        QString note;
        bool startsRight;
    };
    const std::vector<Case> cases = {
        {AppLanguage::ar, QStringLiteral("Second"), true},
        {AppLanguage::en, QStringLiteral("مرحبا"), false},
        {AppLanguage::en, QStringLiteral("Second"), false},
    };
    for (const Case& c : cases) {
        language.store.setSelection(c.language);
        Calls calls;
        ContextReminderView view(language.store, recording(calls));
        view.setInputs({noteCue(c.note), {}, 0, 1, false});
        view.resize(596, 166);
        view.show();
        QLabel* summary = nullptr;
        // Matching on word wrap as well as on the text narrows the search to the summary label.
        for (auto* label : view.findChildren<QLabel*>())
            if (label->text() == c.note && label->wordWrap())
                summary = label;
        ASSERT_TRUE(summary) << c.note.toStdString();
        QImage drawn(summary->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so on the transparent image only
        // the text leaves opaque pixels.
        summary->render(&drawn, {}, {}, QWidget::DrawChildren);
        // Starts as an empty range: any ink pulls both ends in, and an inkRight still at -1 means
        // nothing was drawn.
        int inkLeft = drawn.width(), inkRight = -1;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        ASSERT_GE(inkRight, 0) << "nothing drawn";
        // The notes are single short words on a wide card, so all their ink must fit in one half.
        // Checking the edge nearest the middle is enough.
        if (c.startsRight)
            EXPECT_GT(inkLeft, drawn.width() / 2) << c.note.toStdString();
        else
            EXPECT_LT(inkRight, drawn.width() / 2) << c.note.toStdString();
    }
}
