#include "Pinwell/notch/ContextReminderView.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

struct Calls {
    QStringList log;
};

ContextReminderView::Actions recording(Calls& calls)
{
    ContextReminderView::Actions a;
    a.onPrevious = [&] { calls.log << "previous"; };
    a.onNext = [&] { calls.log << "next"; };
    a.onDone = [&] { calls.log << "done"; };
    a.onSnooze = [&](ReminderSnoozeOption) { calls.log << "snooze"; };
    a.onCustomSnooze = [&](QDateTime) { calls.log << "custom"; };
    a.onDetails = [&] { calls.log << "details"; };
    a.onToggleChecklistItem = [&](QUuid) { calls.log << "toggle"; };
    a.beginCustomTimeInteraction = [&] { calls.log << "begin"; };
    a.endCustomTimeInteraction = [&] { calls.log << "end"; };
    return a;
}

Continuation noteCue(const QString& text)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(text);
    cue.context.applicationName = QStringLiteral("Text Editor");
    cue.context.windowTitle = QStringLiteral("<b>notes.txt</b>");
    return cue;
}

QAbstractButton* buttonNamed(QWidget& view, const QString& name)
{
    for (auto* b : view.findChildren<QAbstractButton*>())
        if (b->accessibleName() == name)
            return b;
    return nullptr;
}

struct LanguageGuard {
    ~LanguageGuard() { LanguageStore::shared().setSelection(AppLanguage::en); }
};

} // namespace

TEST(ContextReminderView, CounterIsTranslatedWithTheLanguagesDigits)
{
    LanguageGuard guard;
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
        LanguageStore::shared().setSelection(c.language);
        EXPECT_EQ(ContextReminderView::counterText(c.position, c.count), c.expected);
    }
}

TEST(ContextReminderView, StepButtonsFollowPositionAndKeys)
{
    Calls calls;
    ContextReminderView view(recording(calls));
    view.setInputs({noteCue("a"), {}, 0, 3, false});
    QAbstractButton* previous = buttonNamed(view, "Previous cue");
    QAbstractButton* next = buttonNamed(view, "Next cue");
    ASSERT_TRUE(previous && next);
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(calls.log, (QStringList{"next", "done"}));

    view.setInputs({noteCue("c"), {}, 2, 3, false});
    EXPECT_TRUE(previous->isEnabled());
    EXPECT_FALSE(next->isEnabled());
}

TEST(ContextReminderView, BusyCueDisablesEverythingButDetails)
{
    Calls calls;
    ContextReminderView view(recording(calls));
    view.setInputs({noteCue("a"), {}, 1, 3, true});
    for (const char* name : {"Previous cue", "Next cue", "Done", "Do Later"})
        EXPECT_FALSE(buttonNamed(view, name)->isEnabled()) << name;
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(calls.log.isEmpty());
}

TEST(ContextReminderView, CustomTimeHoldIsPairedAndReleasedWhenTheCueChanges)
{
    Calls calls;
    ContextReminderView view(recording(calls));
    const Continuation first = noteCue("a");
    view.setInputs({first, {}, 0, 2, false});
    view.openCustomTime();
    view.openCustomTime(); // again while held: no second begin
    EXPECT_TRUE(view.showsCustomTime());
    EXPECT_FALSE(buttonNamed(view, "Next cue")->isEnabled());
    view.setInputs({first, {}, 0, 2, false}); // same cue: the picker stays
    EXPECT_TRUE(view.showsCustomTime());
    view.setInputs({noteCue("b"), {}, 1, 2, false});
    EXPECT_FALSE(view.showsCustomTime());
    EXPECT_EQ(calls.log, (QStringList{"begin", "end"}));

    calls.log.clear();
    view.openCustomTime();
    view.confirmCustomTime(QDateTime::currentDateTimeUtc().addDays(1));
    EXPECT_EQ(calls.log, (QStringList{"begin", "custom", "end"}));
}

TEST(ContextReminderView, HeaderShowsStatusAndOutsideTextPlainly)
{
    Calls calls;
    ContextReminderView view(recording(calls));
    view.setInputs({noteCue("<i>x</i>"), {0, ContextMatch::Confidence::window}, 0, 1, false});
    EXPECT_EQ(view.statusText(), "You left something here.");
    EXPECT_TRUE(view.shownCounter().isEmpty());
    for (auto* label : view.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(ContextReminderView::placeLabel(noteCue("a"), {0, ContextMatch::Confidence::window}),
              "<b>notes.txt</b>");
    EXPECT_EQ(
        ContextReminderView::placeLabel(noteCue("a"), {0, ContextMatch::Confidence::application}),
        "In Text Editor");
    EXPECT_EQ(ContextReminderView::placeLabel(noteCue("a"), {}), "This place");
}
