#include "e2e/AppShellFixtures.h"
#include "e2e/ShownNodes.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <csignal>
#include <functional>
#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QString newcomersGreeting =
    QStringLiteral("A quiet place to start. Leave your next step in the notch.");

// The dashboard's window, opened as a person would from a second start of the program.
std::optional<AtspiNode> openDashboardBySecondStart(PrivateDesktop& desktop,
                                                    ServiceProcess& pinwell)
{
    if (!waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }))
        return std::nullopt;
    if (desktop.runPinwell({"pinwell://library"}, 30s).end != ProcessEnd::exited(0))
        return std::nullopt;
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    return application ? application->waitForWindow("Pinwell Dashboard", 30s) : std::nullopt;
}

} // namespace

// A person whose cue file was cut short, or merged by hand so that it holds a second list of cues
// (which Qt's reader alone would read as no cue at all), opens the dashboard. It says that the
// cues could not be loaded and does not greet them as if nothing had ever been left: their cues
// are still in the file. A note they then try to leave is refused aloud, also to the script that
// sent it, and the file stays as it was, byte for byte. With no cue file at all, the same dashboard
// does greet a new person.
TEST(DamagedCueFileJourney, anUnreadableCueFileIsToldNotGreetedAndKeptAsItWas)
{
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage; // none: no cue file
        const char* picture;
    };
    const Case cases[] = {
        {"no cue file yet", nullptr, "damaged-cue-file-none.png"},
        {"a cue file cut short", [](QByteArray file) { return file.chopped(20); },
         "damaged-cue-file-cut-short.png"},
        {"a second list of cues",
         [](QByteArray file) {
             return file.replace("\"schemaVersion\": 1",
                                 "\"schemaVersion\": 1,\n    \"continuations\": []");
         },
         "damaged-cue-file-key-twice.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start());
        writeFinishedOnboarding(desktop.home());
        QByteArray damaged;
        if (c.damage) {
            writeCues(desktop.home(), 3);
            const QByteArray written = PinwellHome::read(desktop.home().cueFile());
            damaged = c.damage(written);
            ASSERT_NE(damaged, written);
            PinwellHome::write(desktop.home().cueFile(), damaged);
        }
        ServiceProcess& pinwell = desktop.launchPinwell();
        const auto window = openDashboardBySecondStart(desktop, pinwell);
        ASSERT_TRUE(window) << pinwell.logTail().toStdString();

        if (!c.damage) {
            const auto shown = window->waitFor({}, newcomersGreeting);
            ASSERT_TRUE(shown) << "a new person is not greeted";
            const auto area = settledExtents(*shown);
            ASSERT_TRUE(area);
            EXPECT_TRUE(waitUntil([&] { return showsDetail(desktop.capture(), *area); }))
                << "the greeting is named but not drawn";
        } else {
            std::optional<AtspiNode> banner;
            ASSERT_TRUE(waitUntil([&] {
                for (const AtspiNode& label : window->findAll("label"))
                    if (label.name().contains("Your cues could not be loaded: "))
                        banner = label;
                return banner.has_value();
            })) << "the dashboard does not say that the cues could not be loaded";
            EXPECT_FALSE(window->find({}, newcomersGreeting))
                << "the dashboard greets a person whose cues could not be read";
            const auto area = settledExtents(*banner);
            ASSERT_TRUE(area);
            EXPECT_TRUE(waitUntil([&] { return showsDetail(desktop.capture(), *area); }))
                << "the banner is named but not drawn";

            ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"),
                      0U);
            const ProgramRun leave =
                desktop.runPinwell({"pinwell://leave?text=Call%20the%20bank"}, 10s);
            EXPECT_EQ(leave.end, ProcessEnd::exited(1));
            EXPECT_TRUE(leave.output.contains("pinwell: Note not saved: ")) << leave.output;
            EXPECT_TRUE(leave.output.contains("continuations-v1.json")) << leave.output;
            EXPECT_TRUE(waitForNotice(desktop, "Note not saved", "continuations-v1.json"));
            EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), damaged);
        }
        keepScreenshot([&] { return desktop.capture(); }, c.picture);
        pinwell.sendSignal(SIGTERM);
        EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail().toStdString();
        if (c.damage) {
            EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), damaged);
        }
    }
}
