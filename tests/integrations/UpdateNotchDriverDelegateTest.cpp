/*
 * Checks the choice between showing a found update on the notch and leaving it to the updater's
 * own window. The fixture joins a real notice to the driver, and the tests play the updater by
 * calling the driver's delegate methods in the updater's order. A scheduled find goes straight to
 * the notice, while a silently prepared update is held by the driver until its cycle has ended and
 * the updater is idle. The notice's pending value and the count of its change calls show the
 * outcome.
 */
#include "Pinwell/integrations/UpdateNotchDriverDelegate.h"
#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

using namespace pinwell;
using Update = UpdateNotchNotice::Update;

namespace {

struct DriverFixture {
    DriverFixture()
    {
        // The lambda reads notchFree when it is called, so a test can change the flag after
        // construction.
        notice.canUseNotch = [this] { return notchFree; };
        notice.onChange = [this] { ++changes; };
    }

    // The panel puts the pending notice on the notch.
    void present()
    {
        notice.setRendered(notice.pending());
        notice.setIsPresented(true);
    }

    // A scheduled check finds `found`; the driver decides who shows it, as the updater asks.
    void scheduledCheckFinds(const UpdateDescription& found)
    {
        // The driver's answer is passed back to it as the first argument: false means the notch
        // takes the update, true means the standard window does.
        const bool standard = driver.standardInterfaceShouldShow(found, false);
        driver.willShowUpdate(standard, found, false);
    }

    // The order of these members matters: the notice is built from the defaults and the driver
    // from the notice, and they are destroyed in reverse.
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    UpdateNotchNotice notice{*defaults};
    UpdateNotchDriverDelegate driver{notice};
    bool notchFree = true;
    int changes = 0;
};

// The two flags mark a critical update and one that is news only, in that order. A notice keeps
// the build, the version and the critical flag.
const UpdateDescription normal{"142", "1.4.2", false, false};
const UpdateDescription critical{"143", "1.4.3", true, false};
const UpdateDescription newsOnly{"144", "1.4.4", false, true};
const Update normalNotice{"142", "1.4.2", false};

} // namespace

TEST(UpdateNotchDriver, WhoShowsAnUpdateAScheduledCheckFound)
{
    struct Case {
        const char* name;
        UpdateDescription update;
        bool notchFree;
        bool offeredBefore;
        bool standardShows;
    };
    // The notch is chosen only when it is free, the build has not been noticed before, and the
    // update is neither critical nor news only. Each later row breaks one of these conditions.
    const Case cases[] = {
        {"a new build while the notch is free goes to the notch", normal, true, false, false},
        {"a build offered once is left to the updater's window", normal, true, true, true},
        {"a busy notch leaves it to the updater's window", normal, false, false, true},
        {"a critical update always goes to the window", critical, true, false, true},
        {"news without a payload always goes to the window", newsOnly, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverFixture f;
        f.notchFree = c.notchFree;
        if (c.offeredBefore)
            f.notice.noticedBuilds.insert(c.update.versionString);
        // The build was put into noticedBuilds directly, which stands for an earlier offer without
        // running one.
        EXPECT_EQ(f.driver.standardInterfaceShouldShow(c.update, true), c.standardShows);
        EXPECT_TRUE(f.driver.supportsGentleReminders());
    }
}

TEST(UpdateNotchDriver, AScheduledUpdateBecomesANoticeOnceAndLaterLeavesItToTheWindow)
{
    DriverFixture f;
    f.scheduledCheckFinds(normal);
    EXPECT_EQ(f.notice.pending(), normalNotice);
    EXPECT_EQ(f.changes, 1);

    f.present();
    f.notice.dismiss(); // "Later"
    // Build 142 is now among the noticed builds, so the driver answers true and willShowUpdate
    // makes no new notice.
    f.scheduledCheckFinds(normal);
    EXPECT_EQ(f.notice.pending(), std::nullopt) << "the same build now goes to the window";
    EXPECT_TRUE(f.driver.standardInterfaceShouldShow(normal, false));
}

TEST(UpdateNotchDriver, AUserCheckNeverMakesANoticeAndTakesAShownOneAway)
{
    DriverFixture f;
    f.scheduledCheckFinds(normal);
    f.present();
    // Build 150 is prepared while 142 is on the notch, so the user check that follows has to leave
    // neither a notice nor a prepared update behind.
    EXPECT_FALSE(f.driver.willInstallOnQuit({"150", "1.5", false, false}, {}));

    f.driver.willShowUpdate(false, {"150", "1.5", false, false}, true);
    EXPECT_EQ(f.notice.pending(), std::nullopt);
    EXPECT_FALSE(f.notice.isPresented());
    EXPECT_EQ(f.driver.silentlyPreparedUpdate(), std::nullopt);
}

TEST(UpdateNotchDriver, AttendingToTheUpdateOrTheSessionEndingDismissesTheNotice)
{
    for (bool attended : {true, false}) {
        DriverFixture f;
        f.scheduledCheckFinds(normal);
        f.present();
        // Both ways of ending must take the notice off the notch as well as clear the pending
        // value.
        if (attended)
            f.driver.userDidAttendToUpdate(normal);
        else
            f.driver.updateSessionWillFinish();
        EXPECT_EQ(f.notice.pending(), std::nullopt);
        EXPECT_FALSE(f.notice.isPresented());
    }
}

TEST(UpdateNotchDriver, ASilentlyPreparedUpdateIsOfferedOnceItsCycleEndedAndTheUpdaterIsIdle)
{
    DriverFixture f;
    bool installedAtOnce = false;
    // The driver receives a callback that would install at once, but answers false and does not
    // run it; it only remembers the update.
    EXPECT_FALSE(f.driver.willInstallOnQuit(normal, [&] { installedAtOnce = true; }));
    EXPECT_FALSE(installedAtOnce);
    EXPECT_EQ(f.driver.silentlyPreparedUpdate(), normalNotice);

    // The arguments say whether the updater can check and whether a session is in progress. Only
    // true with false lets the offer through, and only after the cycle has finished.
    f.driver.offerSilentlyPreparedUpdate(true, false);
    EXPECT_EQ(f.notice.pending(), std::nullopt) << "its cycle has not ended yet";

    f.driver.updateCycleDidFinish(UpdateCheckKind::background, std::nullopt);
    EXPECT_TRUE(f.driver.silentCycleFinished());
    f.driver.offerSilentlyPreparedUpdate(false, false);
    f.driver.offerSilentlyPreparedUpdate(true, true);
    EXPECT_EQ(f.notice.pending(), std::nullopt) << "the updater cannot check, or is busy";

    // A successful offer uses up the prepared update and resets the finished flag, so the repeated
    // call below finds nothing and the change count stays at 1.
    f.driver.offerSilentlyPreparedUpdate(true, false);
    EXPECT_EQ(f.notice.pending(), normalNotice);
    EXPECT_EQ(f.driver.silentlyPreparedUpdate(), std::nullopt);
    EXPECT_FALSE(f.driver.silentCycleFinished());
    f.driver.offerSilentlyPreparedUpdate(true, false);
    EXPECT_EQ(f.changes, 1);
}

TEST(UpdateNotchDriver, APreparedUpdateIsForgottenByAFailedOrAnotherCycle)
{
    struct Case {
        UpdateCheckKind check;
        std::optional<QString> error;
        bool kept;
    };
    // Only a background cycle that ended without an error keeps the prepared update. A user or
    // information check drops it even when it succeeds.
    const Case cases[] = {
        {UpdateCheckKind::background, std::nullopt, true},
        {UpdateCheckKind::background, QStringLiteral("The feed could not be read."), false},
        {UpdateCheckKind::user, std::nullopt, false},
        {UpdateCheckKind::information, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.check));
        DriverFixture f;
        f.driver.willInstallOnQuit(normal, {});
        f.driver.updateCycleDidFinish(c.check, c.error);
        EXPECT_EQ(f.driver.silentlyPreparedUpdate().has_value(), c.kept);
        EXPECT_EQ(f.driver.silentCycleFinished(), c.kept);
        // The updater is idle here, so whether a notice appears depends solely on what the cycle's
        // end left behind.
        f.driver.offerSilentlyPreparedUpdate(true, false);
        EXPECT_EQ(f.notice.pending().has_value(), c.kept);
    }
}

TEST(UpdateNotchDriver, CriticalAndNewsOnlyUpdatesAreNeverPreparedForTheNotch)
{
    for (const UpdateDescription& update : {critical, newsOnly}) {
        DriverFixture f;
        EXPECT_FALSE(f.driver.willInstallOnQuit(update, {}));
        EXPECT_EQ(f.driver.silentlyPreparedUpdate(), std::nullopt);
    }
}
