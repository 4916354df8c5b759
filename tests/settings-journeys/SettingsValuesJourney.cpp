// What a screen reader hears of the settings' values on the real accessibility bus: the sliders'
// numbers and their spoken values, a number an assistive tool sets, the chosen sound, whether
// the animation preview plays, and the pictures it is not told of.
#include "Pinwell/languages/CountMessage.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "SettingsPageSession.h"
#include "support/e2e/ScreenCapture.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::e2e;

namespace {

// The texts the program speaks, in the session's language.
struct SpokenValues {
    // The selection is made once here, so every method below words its number in the same
    // language.
    explicit SpokenValues(AppLanguage language) { shown.store.setSelection(language); }

    QString percent(qint64 n) const { return localizedPercent(n, shown.store); }
    QString points(qint64 n) const
    {
        // The pattern is looked up with its placeholder still in it, and the localized digits go
        // in afterwards, so a translation may place the number where it likes.
        return shown.store.lookup("{0} pt").replace("{0}", localizedDigits(n, 1, shown.store));
    }
    QString seconds(double n) const
    {
        return localizedCount(CountNumber{n, 2}, QStringLiteral("{0} seconds"), shown.store);
    }

    test::EnglishLanguage shown;
};

::testing::AssertionResult hasRange(const AtspiNode& node, double current, double minimum,
                                    double maximum)
{
    // A node without a value fails with its description here, before the optional is read below.
    const std::optional<AtspiValue> value = node.value();
    if (!value)
        return ::testing::AssertionFailure() << node.describe().toStdString() << " has no value";
    // Compares within a small tolerance because numbers such as 0.18 and 0.8 have no exact binary
    // form.
    if (std::abs(value->current - current) > 1e-6 || std::abs(value->minimum - minimum) > 1e-6 ||
        std::abs(value->maximum - maximum) > 1e-6)
        return ::testing::AssertionFailure()
               << node.describe().toStdString() << " holds " << value->current << " in "
               << value->minimum << "…" << value->maximum;
    return ::testing::AssertionSuccess();
}

} // namespace

// In English and German a screen reader reads each slider's number within its range and its
// value in words, sets a number as the person would, hears the chosen sound and the preview's
// state; the Updates page's icon is not read.
TEST(SettingsValuesJourney, slidersAndButtonsSayTheirValuesOnTheBus)
{
    // Each language gets a new session, so the values set in the first pass do not carry over into
    // the second. A failed ASSERT leaves the whole test, so a fatal failure in English means
    // German is not run.
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        const SpokenValues spoken(language);
        PageSession page;
        ASSERT_TRUE(page.open(language, "General", "General"));
        // Polls, because the program updates the description in its own process some time after a
        // value is set or a button is pressed.
        const auto described = [](const AtspiNode& node, const QString& text) {
            return waitUntil([&] { return node.description() == text; });
        };

        const auto opacity =
            page.window->waitFor("slider", page.tr("Dashboard background opacity"));
        ASSERT_TRUE(opacity) << page.pinwell->logTail();
        // The spoken percentage is the value itself, not its place in the range: 0.8 is spoken as
        // 80 percent, though it lies about 43 percent of the way from 0.65 to 1.
        EXPECT_TRUE(hasRange(*opacity, 1, 0.65, 1));
        EXPECT_EQ(opacity->description(), spoken.percent(100));
        ASSERT_TRUE(opacity->setValue(0.8));
        EXPECT_TRUE(described(*opacity, spoken.percent(80))) << opacity->description();
        // Read after the wait above, so the new number has had time to arrive; the range must stay
        // as it was.
        EXPECT_TRUE(hasRange(*opacity, 0.8, 0.65, 1));

        const auto textSize = page.window->waitFor("slider", page.tr("Card text size"));
        ASSERT_TRUE(textSize);
        EXPECT_TRUE(hasRange(*textSize, 13, 9, 28));
        EXPECT_EQ(textSize->description(), spoken.points(13));
        ASSERT_TRUE(textSize->setValue(16));
        EXPECT_TRUE(described(*textSize, spoken.points(16))) << textSize->description();

        // The slider is looked up only once its page shows.
        ASSERT_TRUE(showSettingsPage(*page.window, page.tr("Notch settings"), page.tr("Notch")));
        const auto closing = page.window->waitFor("slider", page.tr("Closing delay"));
        ASSERT_TRUE(closing);
        EXPECT_TRUE(hasRange(*closing, 0.18, 0, 2));
        EXPECT_EQ(closing->description(), spoken.seconds(0.18));
        ASSERT_TRUE(closing->setValue(1.25));
        EXPECT_TRUE(described(*closing, spoken.seconds(1.25))) << closing->description();
        // Opens the file afresh on each try, so the check sees what the program stored and not an
        // earlier reading. The exact comparison works because 1.25 has an exact binary form.
        EXPECT_TRUE(waitUntil([&] {
            return platform::UserDefaults::openFile(page.desktop.home().settingsFile())
                       ->doubleValue("preferences.closeDelay") == 1.25;
        })) << "the delay set is not stored";
        scrollIntoView(page.desktop, *page.window, *closing);
        settledScreen(page.desktop);
        // The language is part of the name, so the second pass does not overwrite the first
        // picture. Without known extents an empty rectangle is passed.
        keepScreenshot(page.desktop.capture(page.window->screenExtents().value_or(QRect())),
                       "settings-delay-set-" + rawValue(language) + ".png");

        const auto preview = page.window->waitFor("push button", page.tr("Preview animation"));
        ASSERT_TRUE(preview);
        const QString hint = page.tr("Plays a sample here without opening the real notch");
        EXPECT_EQ(preview->description(), page.tr("Ready") + ", " + hint);
        ASSERT_TRUE(preview->press());
        // Playing has to be seen before the next wait: the description was already Ready before
        // the press, so waiting for Ready alone could pass without the preview ever starting.
        EXPECT_TRUE(described(*preview, page.tr("Playing") + ", " + hint))
            << preview->description();
        EXPECT_TRUE(described(*preview, page.tr("Ready") + ", " + hint))
            << "the preview did not end";

        ASSERT_TRUE(showSettingsPage(*page.window, page.tr("Notifications settings"),
                                     page.tr("Notifications")));
        const auto sound =
            page.window->waitFor("push button", page.tr("Sound when I leave something"));
        ASSERT_TRUE(sound);
        // The test has chosen no sound, so this is what a fresh settings file gives: the sound's
        // name, its detail, then what the button does.
        EXPECT_EQ(sound->description(), page.tr("Bubble") + ", " + page.tr("Soft liquid pop") +
                                            ", " + page.tr("Choose a sound"));

        ASSERT_TRUE(
            showSettingsPage(*page.window, page.tr("Updates settings"), page.tr("Updates")));
        // Waits for the page's text first, so that the pictures are not searched before the page
        // has shown.
        EXPECT_TRUE(waitShowing(*page.window, "label", "Pinwell"));
        // Only a picture with the showing state fails; one that is in the tree but not showing
        // passes, as does a window with no pictures.
        for (const AtspiNode& image : page.window->findAll("image"))
            EXPECT_FALSE(image.has(AtspiState::showing)) << "a picture is read";
    }
}
