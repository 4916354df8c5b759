#include "e2e/AppShellFixtures.h"
#include "e2e/ShownNodes.h"
#include "support/e2e/Notices.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <csignal>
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

// A person whose cue file was cut short opens the dashboard. It says that the cues could not be
// loaded and greets them as if nothing had ever been left: it must not, since their cues are
// still in the file. A note they then try to leave is refused aloud, and the file stays as it was.
// With no cue file at all, the same dashboard does greet a new person.
TEST(DamagedCueFileJourney, anUnreadableCueFileIsToldNotGreetedAndKeptAsItWas)
{
    struct Case {
        const char* name;
        bool damaged;
    };
    for (const Case& c : {Case{"no cue file yet", false}, Case{"a cue file cut short", true}}) {
        SCOPED_TRACE(c.name);
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start());
        writeFinishedOnboarding(desktop.home());
        QByteArray damaged;
        if (c.damaged) {
            writeCues(desktop.home(), 3);
            damaged = PinwellHome::read(desktop.home().cueFile());
            damaged.chop(20);
            PinwellHome::write(desktop.home().cueFile(), damaged);
        }
        ServiceProcess& pinwell = desktop.launchPinwell();
        const auto window = openDashboardBySecondStart(desktop, pinwell);
        ASSERT_TRUE(window) << pinwell.logTail().toStdString();

        if (!c.damaged) {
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

            ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"),
                      0U);
            EXPECT_EQ(desktop.runPinwell({"pinwell://leave?text=Call%20the%20bank"}, 10s).end,
                      ProcessEnd::exited(0));
            EXPECT_TRUE(waitForNotice(desktop, "Note not saved", "continuations-v1.json"));
            EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), damaged);
        }
        pinwell.sendSignal(SIGTERM);
        EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail().toStdString();
        if (c.damaged) {
            EXPECT_EQ(PinwellHome::read(desktop.home().cueFile()), damaged);
        }
    }
}
