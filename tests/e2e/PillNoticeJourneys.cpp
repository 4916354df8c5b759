// What the pill says of itself: the What's New notice a person sees once, and the capture hint
// that Settings lets them preview, in English and in Arabic.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "SettingsWindowSteps.h"
#include "ShownNodes.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "tests/support/EnglishLanguage.h"

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

constexpr char whatsNewSeen[] = "sandbox.whatsNew.leaveItThere.seen";

// The top of the screen, where the pill opens.
const QRect noticeArea(960 - 420, 0, 840, 300);

// How many pixels of `image` are nearly white, as text on the pill is drawn.
int whitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qGray(image.pixel(x, y)) > 220 ? 1 : 0;
    return count;
}

class PillNoticeJourney : public ::testing::TestWithParam<AppLanguage> {
protected:
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;

    QString tr(const QString& english) const { return test::lookupIn(GetParam(), english); }
    QString suffix() const { return GetParam() == AppLanguage::ar ? "-ar" : ""; }

    ::testing::AssertionResult start(WhatsNewNotice whatsNew,
                                     const std::function<void(platform::UserDefaults&)>& set = {})
    {
        if (auto started = desktop.start(); !started)
            return started;
        writeFinishedOnboarding(desktop.home(), whatsNew);
        {
            auto defaults = platform::UserDefaults::openFile(desktop.home().settingsFile());
            if (GetParam() == AppLanguage::ar)
                defaults->setString("sandbox.language", "ar");
            if (set)
                set(*defaults);
        }
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!application)
            return ::testing::AssertionFailure() << "no accessible program\n" << pinwell->logTail();
        return ::testing::AssertionSuccess();
    }
};

} // namespace

// Someone who has not seen what is new finds the notice open in the pill at the start. A screen
// reader hears its title and body once, as one message, and "Got it" with its hint; "Got it"
// stands at the trailing edge (the left one in Arabic), and pressing it puts the notice away for
// good.
TEST_P(PillNoticeJourney, whatsNewIsReadOnceAndGotItPutsItAway)
{
    ASSERT_TRUE(start(WhatsNewNotice::unseen));
    const auto gotIt = waitShowing(*application, "push button", tr("Got it"));
    ASSERT_TRUE(gotIt) << pinwell->logTail();
    EXPECT_EQ(gotIt->description(), tr("Dismiss this note"));

    const QString title = tr("What’s New");
    const QString body = tr("Leave a cue for another place without opening it. Type “when I "
                            "open YouTube, post the video”. Works with apps, websites, folders "
                            "and files.");
    int messages = 0;
    std::optional<QRect> messageArea;
    for (const AtspiNode& node : application->findAll(QString())) {
        if (!node.has(AtspiState::showing))
            continue;
        EXPECT_NE(node.name(), body) << node.describe().toStdString() << " reads the body again";
        if (node.role() == "label") {
            EXPECT_NE(node.name(), title) << "the title is read again";
        }
        if (node.name() == title + ". " + body) {
            ++messages;
            messageArea = node.screenExtents();
        }
    }
    EXPECT_EQ(messages, 1);
    ASSERT_TRUE(messageArea);

    const QImage shot = stillScreen(desktop, noticeArea);
    keepScreenshot(shot, "pill-whats-new" + suffix() + ".png");
    const auto button = gotIt->screenExtents();
    ASSERT_TRUE(button);
    const QImage message = desktop.capture(*messageArea);
    EXPECT_TRUE(showsDetail(message, message.rect())) << "the message is not drawn";
    if (GetParam() == AppLanguage::ar)
        EXPECT_LT(button->center().x(), messageArea->center().x()) << "Got it is not on the left";
    else
        EXPECT_GT(button->center().x(), messageArea->center().x()) << "Got it is not on the right";
    EXPECT_FALSE(storedBool(desktop.home(), whatsNewSeen).value_or(false));

    desktop.input().movePointer(button->center());
    desktop.input().click(button->center());
    EXPECT_TRUE(waitUntil([&] { return storedBool(desktop.home(), whatsNewSeen) == true; }))
        << pinwell->logTail();
    EXPECT_TRUE(waitUntil([&] { return !gotIt->has(AtspiState::showing); }))
        << "the notice stayed open";
}

// Settings → Notifications → "Preview hint" shows the capture hint in the pill as the button
// "Anything to leave here?", which leaves by itself after a few seconds.
TEST_P(PillNoticeJourney, thePreviewedCaptureHintShowsInThePillAndLeavesByItself)
{
    ASSERT_TRUE(start(WhatsNewNotice::seen, [](platform::UserDefaults& defaults) {
        defaults.setBool("sandbox.captureHint.enabled", true);
    }));
    paintDesktop(desktop.x());
    const auto window = openSettingsFromTray(desktop, *pinwell, *application, tr("Settings…"),
                                             tr("Pinwell Settings"));
    ASSERT_TRUE(window) << pinwell->logTail();
    ASSERT_TRUE(showSettingsPage(*window, tr("Notifications settings"), tr("Notifications")));
    const auto preview = window->waitFor("push button", tr("Preview hint"));
    ASSERT_TRUE(preview && preview->press()) << pinwell->logTail();

    const auto hint = waitShowing(*application, "push button", tr("Anything to leave here?"));
    ASSERT_TRUE(hint) << "no hint in the pill\n" << pinwell->logTail();
    EXPECT_EQ(hint->description(), tr("Expands Pinwell"));
    const auto face = settledExtents(*hint);
    ASSERT_TRUE(face);
    EXPECT_LE(face->top(), 2) << "the hint is not in the pill at the top of the screen";

    // Under the pointer the hint shows its question in white beside its picture. The hint is on
    // screen for a few seconds only, and its clip is playing (lighting up to about 20 pixels): the
    // hint is read at once, not once the screen is still.
    const int before = whitePixels(desktop.capture(*face));
    desktop.input().movePointer(face->center());
    // The Arabic question, "هل هناك ما تتركه هنا؟", lights about 80 pixels, the English one
    // about 250.
    EXPECT_TRUE(waitUntil([&] { return whitePixels(desktop.capture(*face)) > before + 50; }))
        << "the hint did not show its question";
    // Under the pointer the hint stays, and its clip ends on its last frame.
    const QImage shot = stillScreen(desktop, noticeArea);
    keepScreenshot(shot, "pill-capture-hint" + suffix() + ".png");

    desktop.input().movePointer(QPoint(960, 700));
    EXPECT_TRUE(waitUntil([&] { return !hint->has(AtspiState::showing); })) << "the hint stayed";
}

INSTANTIATE_TEST_SUITE_P(Languages, PillNoticeJourney,
                         ::testing::Values(AppLanguage::en, AppLanguage::ar), [](const auto& info) {
                             return info.param == AppLanguage::ar ? "Arabic" : "English";
                         });
