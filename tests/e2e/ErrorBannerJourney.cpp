// The banner that tells of a failed change to a cue, read in the dashboard, in the settings
// window and in the pill, before and after the person changes the language in the settings.
#include "ComposerSession.h"
#include "SettingsWindowSteps.h"
#include "tests/support/EnglishLanguage.h"

#include <QDir>
#include <QFile>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// What the banner's message is read as in `language`: "Error: " and the two sentences.
QString bannerName(AppLanguage language)
{
    const QString message =
        test::lookupIn(language, QStringLiteral("Pinwell could not mark this cue Done.")) + " " +
        test::lookupIn(language, QStringLiteral("Your previous cue is still saved."));
    return test::lookupIn(language, QStringLiteral("Error: {0}")).replace("{0}", message);
}

// The banners that read `name` and are on screen under `root`.
int shownBanners(const AtspiNode& root, const QString& name)
{
    int shown = 0;
    for (const AtspiNode& node : root.findAll("label", name))
        shown += node.has(AtspiState::showing) ? 1 : 0;
    return shown;
}

} // namespace

// A cue cannot be marked Done because its file cannot be written: the dashboard and the
// settings window say so in a banner. The person then chooses German in the settings: both
// banners read in German at once, each sentence of them, and so does the pill's when it opens.
TEST(ErrorBannerJourney, theBannersReadInTheLanguageChosenWhileTheyShow)
{
    ComposerSession s;
    ASSERT_TRUE(s.started) << s.log();
    const auto cues = storedCues(s.desktop.home());
    ASSERT_TRUE(cues && !cues->isEmpty());
    const QString id = cues->first().toObject().value("id").toString();

    ASSERT_EQ(s.desktop.runPinwell({QStringLiteral("pinwell://library")}).end,
              ProcessEnd::exited(0));
    const auto dashboard = s.application->waitForWindow(QStringLiteral("Pinwell Dashboard"));
    ASSERT_TRUE(dashboard) << s.log();
    const auto settings = openSettingsFromTray(s.desktop, *s.pinwell, *s.application);
    ASSERT_TRUE(settings) << s.log();

    // A folder now stands where the cue file was, so that the file cannot be written again (the
    // tests run as the superuser, whom permissions do not stop): marking the cue Done fails.
    const QString file = s.desktop.home().cueFile();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/in-the-way")));
    ASSERT_EQ(s.desktop.runPinwell({QStringLiteral("pinwell://done?id=") + id}).end,
              ProcessEnd::exited(0));
    const QString english = bannerName(AppLanguage::en);
    EXPECT_TRUE(waitUntil([&] { return shownBanners(*dashboard, english) == 1; }))
        << "no banner in the dashboard\n"
        << s.log();
    EXPECT_TRUE(waitUntil([&] { return shownBanners(*settings, english) == 1; }))
        << "no banner in the settings window";

    ASSERT_TRUE(showSettingsPage(*settings, "General settings", "General"));
    const auto language = settings->waitFor("button menu", "Language");
    ASSERT_TRUE(language && language->press()) << s.log();
    const auto german = s.application->waitFor("menu item", "German");
    const auto germanAt = german ? settledExtents(*german) : std::nullopt;
    ASSERT_TRUE(germanAt) << s.log();
    s.desktop.input().click(germanAt->center());

    const QString inGerman = bannerName(AppLanguage::de);
    ASSERT_NE(inGerman, english);
    EXPECT_TRUE(waitUntil([&] { return shownBanners(*dashboard, inGerman) == 1; }))
        << "the dashboard's banner does not read in German";
    EXPECT_TRUE(waitUntil([&] { return shownBanners(*settings, inGerman) == 1; }))
        << "the settings window's banner does not read in German";
    keepScreenshot(s.desktop.capture(), "error-banner-de.png");

    // The pill opens under the pointer, with the banner under its content.
    s.desktop.input().movePointer(QPoint(s.pill().center().x(), 12));
    EXPECT_TRUE(waitUntil([&] { return shownBanners(*s.application, inGerman) == 3; }))
        << "the pill's banner does not read in German";
    EXPECT_EQ(shownBanners(*s.application, english), 0) << "a banner still reads in English";
    s.screenshot("pill-error-banner-de.png", 300);
}
