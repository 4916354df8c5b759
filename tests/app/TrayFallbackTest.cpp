#include "Pinwell/app/tray/TrayFallback.h"
#include "AppFixture.h"
#include "Pinwell/storage/PinwellPreferences.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace std::chrono_literals;
using test::AppFixture;

namespace {

const QString toldText =
    QStringLiteral("Pinwell: The system tray is gone, so Pinwell shows its notch again.");

} // namespace

// With the pill hidden the tray icon is the only way in: a tray that goes away and stays away
// brings the pill back, and the person hears of it once. A tray that comes back within a moment
// (a panel restarting) changes nothing, and nothing happens while the pill is shown anyway.
TEST(TrayFallback, aTrayThatStaysGoneBringsTheHiddenPillBackOnce)
{
    const struct {
        const char* name;
        bool pillShown;
        std::chrono::milliseconds awayFor; // zero: stays away
        bool pillBack;
    } cases[] = {
        {"pill hidden, tray gone", false, 0ms, true},
        {"pill hidden, panel restarted", false, TrayFallback::graceAfterLoss - 500ms, false},
        {"pill shown, tray gone", true, 0ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture f;
        f.completeOnboarding();
        AppCoordinator& app = f.started();
        app.preferences().setShowNotch(c.pillShown);
        f.trayHost.setAvailable(false);
        if (c.awayFor > 0ms) {
            f.clock.advance(c.awayFor);
            f.trayHost.setAvailable(true);
        }
        f.clock.advance(TrayFallback::graceAfterLoss + 1s);
        QCoreApplication::processEvents();
        EXPECT_EQ(app.preferences().showNotch(), c.pillShown || c.pillBack);
        EXPECT_EQ(f.notificationTexts(), c.pillBack ? QStringList{toldText} : QStringList{});

        // A tray that comes and goes again: a hidden pill comes back then; one brought back
        // already is not told of twice.
        f.trayHost.setAvailable(true);
        f.trayHost.setAvailable(false);
        f.clock.advance(TrayFallback::graceAfterLoss + 1s);
        QCoreApplication::processEvents();
        EXPECT_TRUE(app.preferences().showNotch());
        EXPECT_EQ(f.notificationTexts().size(), c.pillShown ? 0 : 1);
    }
}

// At login the panel may start after the program: a tray that appears within the longer grace
// of the start keeps the tray-only choice; one that never appears brings the pill back.
TEST(TrayFallback, atStartTheTrayGetsLongerToAppear)
{
    for (const bool appears : {true, false}) {
        SCOPED_TRACE(appears);
        AppFixture f;
        f.completeOnboarding();
        f.defaults->setBool(QStringLiteral("preferences.showNotch"), false);
        f.trayHost.setAvailable(false);
        AppCoordinator& app = f.started();
        ASSERT_FALSE(app.preferences().showNotch());
        f.clock.advance(TrayFallback::graceAfterLoss + 1s);
        EXPECT_FALSE(app.preferences().showNotch()) << "the start's grace is longer";
        if (appears)
            f.trayHost.setAvailable(true);
        f.clock.advance(TrayFallback::graceAtStart);
        QCoreApplication::processEvents();
        EXPECT_EQ(app.preferences().showNotch(), !appears);
        EXPECT_EQ(f.notificationTexts().size(), appears ? 0 : 1);
    }
}
