// The expanded pill shows the failure of an operation on cues under its content until it is
// dismissed, in the language chosen while it shows.
#include "ComposerTestModel.h"
#include "CueTestModel.h"
#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/NotchRootView.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

TEST(OperationErrorBannerTest, AFailureShowsUnderTheContentUntilDismissed)
{
    ComposerTestModel c;
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    NotchRootView root(store, *c.model);
    EXPECT_FALSE(root.findChild<CueOperationErrorView*>());

    c.model->cues().setOperationError(QStringLiteral("The cue could not be updated."));
    auto* banner = root.findChild<CueOperationErrorView*>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->message(), QString("The cue could not be updated."));
    EXPECT_FALSE(banner->findChild<QAbstractButton*>("retry")); // nothing to repeat
    auto* close = banner->findChild<QAbstractButton*>("dismissError");
    ASSERT_TRUE(close);
    close->click();
    EXPECT_EQ(c.model->cues().operationError(), std::nullopt);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(root.findChild<CueOperationErrorView*>());
}

// A cue that could not be marked Done: the pill's banner says so, and that the cue as it was is
// still saved, in the language chosen while it shows. Each sentence reads in the new language at
// once, and in Arabic the banner runs right to left.
TEST(OperationErrorBannerTest, TheBannerReadsInTheLanguageChosenWhileItShows)
{
    test::CueTestModel t;
    const Continuation cue = t.seed(test::note("Call the bank", t.now()));
    t.repository.failing.insert(test::FlakyRepository::Call::update);
    t.model->cues().markDone(cue.id);
    t.drain();
    ASSERT_TRUE(t.model->cues().operationError());
    LanguageStore& store = t.language;
    store.setSelection(AppLanguage::en);
    NotchRootView root(store, *t.model);
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::ar}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        store.setSelection(language);
        QCoreApplication::processEvents();
        auto* banner = root.findChild<CueOperationErrorView*>();
        ASSERT_TRUE(banner);
        const QString expected = store.lookup("Pinwell could not mark this cue Done.") + " " +
                                 store.lookup("Your previous cue is still saved.");
        if (language != AppLanguage::en) {
            ASSERT_NE(expected, "Pinwell could not mark this cue Done. Your previous cue is "
                                "still saved.")
                << "the catalog has no such sentences";
        }
        EXPECT_EQ(banner->shownMessage(), expected);
        QStringList names;
        for (const QWidget* child : banner->findChildren<QWidget*>())
            names << child->accessibleName();
        EXPECT_TRUE(names.contains(store.lookupFilled("Error: {0}", {expected})))
            << names.join(" | ").toStdString();
        EXPECT_EQ(banner->layoutDirection(),
                  language == AppLanguage::ar ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

} // namespace
