// The banners under the dashboard's list: the overdue reminders with Review and Dismiss, and the
// last operation's error with Retry, Discard or its close button.
#include "Pinwell/dashboard/BannerStack.h"
#include "ControllerFixture.h"
#include "CueTestModel.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellButton.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using test::controller::Controller;
using test::controller::reminderNote;

// `banners` is declared last and so destroyed first, while the controller and the router it was
// built with still exist. Tests call open() before they use the lookups below.
struct OverdueBanner : ::testing::Test {
    Controller controller;
    DashboardRouter router;
    std::unique_ptr<BannerStack> banners;

    // `count` notes whose reminders fell due and were not caught up, the first with `first` as
    // its text.
    QList<Continuation> open(int count, const QString& first = QStringLiteral("Call back"))
    {
        QList<Continuation> cues;
        for (int i = 0; i < count; ++i) {
            // The times lie 600, 1200, 1800 and so on seconds before the controller clock's now,
            // so each one is past and no two are equal.
            Continuation cue = reminderNote(controller.clock.now().addSecs(-600 * (i + 1)));
            cue.payload =
                ContinuationPayload::note(i == 0 ? first : QStringLiteral("Note %1").arg(i));
            cues.append(cue);
            controller.reminders.report.catchUpIDs.append(cue.id);
        }
        controller.preferences->setShowNotch(false); // no wake in the pill meanwhile
        controller.load(cues);
        // Built only after the cues are loaded, so the stack meets the overdue reminders as it is
        // created and not through a later change.
        banners = std::make_unique<BannerStack>(controller.model->windowModel(), router,
                                                controller.language);
        banners->show();
        // Lets pending show and layout events run, since the tests go on to check visibility and
        // positions.
        QCoreApplication::processEvents();
        return cues;
    }
    QWidget* banner() const
    {
        return banners->findChild<QWidget*>(QStringLiteral("OverdueBanner"));
    }
    QString text() const
    {
        // Takes the first label that is visible and skips hidden ones; with none visible the
        // result is an empty string, which fails the comparisons in the tests.
        for (const QLabel* label : banner()->findChildren<QLabel*>())
            if (label->isVisible())
                return label->text();
        return {};
    }
};

TEST_F(OverdueBanner, countsTheOverdueRemindersBesideItsBell)
{
    open(12);
    ASSERT_TRUE(banner()->isVisible());
    EXPECT_EQ(text(), QStringLiteral("12 overdue reminders"));
    const auto* bell = banner()->findChild<HugeiconView*>();
    ASSERT_TRUE(bell);
    EXPECT_EQ(bell->icon(), Hugeicon::notifications);
    EXPECT_TRUE(bell->isVisible());
    EXPECT_LT(bell->geometry().right(), banner()->findChildren<QLabel*>().first()->x())
        << "the bell comes first";
}

TEST_F(OverdueBanner, oneReminderIsSaidInTheSingularAndArabicCountsInItsDigits)
{
    open(1);
    EXPECT_EQ(text(), QStringLiteral("1 overdue reminder"));
    // The first stack goes before the language changes and open() builds a second one, so the text
    // read next comes from a banner created in Arabic.
    banners.reset();
    controller.language.setSelection(AppLanguage::ar);
    // The text is copied while Arabic is selected and checked only after English is back, so the
    // expectation does not depend on the language at that point.
    const auto shown = [&] {
        open(12);
        return text();
    }();
    controller.language.setSelection(AppLanguage::en);
    // The two escapes are the Arabic-Indic digits one and two, that is 12. Only the number is
    // looked for, so the wording around it may change.
    EXPECT_TRUE(shown.contains(QStringLiteral("\u0661\u0662"))) << shown.toStdString();
}

TEST_F(OverdueBanner, reviewListsEachNoteCutTo60CharactersAndRevealsIt)
{
    const QString longNote = QStringLiteral("Ask about the invoice for March, the one with the "
                                            "wrong address and the missing tax line");
    // With 60 characters or fewer, left(60) would return the whole text and the cut would go
    // untested.
    ASSERT_GT(longNote.size(), 60);
    const QList<Continuation> cues = open(3, longNote);
    QMenu* review = banners->reviewMenu();
    ASSERT_TRUE(review);
    // Emitting the signal by hand gives the menu its cue to fill without popping it up on the
    // screen; the actions are read only afterwards.
    emit review->aboutToShow();
    const QList<QAction*> items = review->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), longNote.left(60));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Note 1"));
    // The second item is used because an action that selected the first cue regardless of its row
    // would pass with item 0.
    items[1]->trigger();
    EXPECT_EQ(router.selectedContinuationID(), cues[1].id);
}

TEST_F(OverdueBanner, dismissMarksThemReviewedAndTheBannerGoes)
{
    open(2);
    // Found by its title, as the banner has other buttons; it stays null when no title matches,
    // which the assertion below catches.
    QAbstractButton* dismiss = nullptr;
    for (auto* button : banner()->findChildren<PinwellButton*>())
        if (button->title() == QStringLiteral("Dismiss"))
            dismiss = button;
    ASSERT_TRUE(dismiss);
    dismiss->click();
    // Checked before settle(), so the banner has to hide within the click itself; the check at the
    // end shows that it stays hidden once the work has finished.
    EXPECT_FALSE(banner()->isVisible()) << "gone at once";
    controller.settle();
    // Both reminders go in one call: one recorded entry that holds two items, not two entries of
    // one.
    ASSERT_EQ(controller.reminders.reviewed.size(), 1);
    EXPECT_EQ(controller.reminders.reviewed.first().size(), 2);
    EXPECT_FALSE(banner()->isVisible());
}

// A save that failed: the banner offers Retry (the save is made again) and Discard (the cue is
// given up); an error without a failed save offers only its close button.
struct ErrorBanner : ::testing::Test {
    // The model outlives the stack here too, because members are destroyed in reverse order of
    // declaration.
    test::CueTestModel t;
    DashboardRouter router;
    std::unique_ptr<BannerStack> banners;

    // The repository is told to fail before the save starts, and drain() runs the save to its end.
    // The failure stays switched on until a test clears it. The two assertions confirm the
    // starting point of the tests: a failed save together with an operation error.
    void failASave()
    {
        t.repository.failing.insert(test::FlakyRepository::Call::save);
        t.model->openComposer(test::planEditorPlace(), false);
        t.model->drafts().setNoteDraft(QStringLiteral("Buy stamps"));
        t.model->saveNoteDraft();
        t.model->openComposer(test::planEditorPlace(), false); // the composer moved on
        t.drain();
        ASSERT_TRUE(t.model->saving().failedSave());
        ASSERT_TRUE(t.model->cues().operationError());
    }
    void open()
    {
        banners = std::make_unique<BannerStack>(t.model->windowModel(), router, t.language);
        banners->show();
        QCoreApplication::processEvents();
    }
    // Gives null both when there is no error banner and when the banner has no child of that
    // object name. A test that expects a button to be absent therefore asserts first that the
    // banner is there.
    QAbstractButton* button(const char* name) const
    {
        CueOperationErrorView* error = banners->errorBanner();
        return error ? error->findChild<QAbstractButton*>(QString::fromUtf8(name)) : nullptr;
    }
};

TEST_F(ErrorBanner, retrySavesTheCueAgainAndTheBannerGoes)
{
    failASave();
    open();
    ASSERT_TRUE(banners->errorBanner());
    EXPECT_TRUE(banners->errorBanner()->isVisible());
    ASSERT_TRUE(button("retry"));
    ASSERT_TRUE(button("discard"));
    EXPECT_FALSE(button("dismissError"));
    // Without this the second save would run into the same failure, and the banner would have no
    // reason to go.
    t.repository.failing.clear();
    button("retry")->click();
    t.drain();
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.model->saving().failedSave());
    // Exactly one stored cue: the retry wrote the note, and wrote it once.
    EXPECT_EQ(t.repository.stored().size(), 1);
    EXPECT_FALSE(banners->errorBanner());
}

TEST_F(ErrorBanner, discardForgetsTheFailedSave)
{
    failASave();
    open();
    ASSERT_TRUE(button("discard"));
    // The discard needs no drain(): handling the pending events has to be enough for the failed
    // save, the error and the banner to go.
    button("discard")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.model->saving().failedSave());
    EXPECT_FALSE(t.model->cues().operationError());
    EXPECT_FALSE(t.model->saving().retryFailedSaveAction()) << "Retry is no longer possible";
    EXPECT_FALSE(banners->errorBanner());
    EXPECT_TRUE(t.repository.stored().isEmpty());
}

TEST_F(ErrorBanner, anErrorWithoutAFailedSaveClosesWithItsButton)
{
    // The stack is opened before there is an error, so the banner has to appear in answer to the
    // change, and at once, as no events are processed before the assertion.
    open();
    t.model->cues().setOperationError(QStringLiteral("This cue is no longer available."));
    ASSERT_TRUE(banners->errorBanner());
    EXPECT_FALSE(button("retry"));
    QAbstractButton* close = button("dismissError");
    ASSERT_TRUE(close);
    close->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.model->cues().operationError());
    EXPECT_FALSE(banners->errorBanner());
}

} // namespace
} // namespace pinwell
