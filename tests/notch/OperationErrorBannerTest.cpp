// The expanded pill shows the failure of an operation on cues under its content until it is
// dismissed.
#include "ComposerTestModel.h"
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

} // namespace
