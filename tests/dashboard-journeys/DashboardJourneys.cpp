#include "e2e/AppShellFixtures.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/Waiting.h"

#include <QDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// `count` cues of every kind, left in twenty applications and on a hundred sites, one note in
// fifty about pricing, saved a minute apart (the newest first).
void writeManyCues(const PinwellHome& home, int count)
{
    QList<Continuation> cues;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60 * qint64(count));
    for (int i = 0; i < count; ++i) {
        Continuation cue;
        if (i % 3 == 0) {
            cue.context.applicationBundleIdentifier = QStringLiteral("org.mozilla.firefox");
            cue.context.applicationName = QStringLiteral("Firefox");
            cue.context.urlString =
                QStringLiteral("https://site%1.example.com/page/%2").arg(i % 100).arg(i);
            cue.context.windowTitle = QStringLiteral("Page %1").arg(i);
            cue.wakeScope = PinWellScope::page;
        } else {
            cue.context.applicationBundleIdentifier =
                QStringLiteral("org.example.App%1").arg(i % 20);
            cue.context.applicationName = QStringLiteral("App %1").arg(i % 20);
            cue.context.windowTitle = QStringLiteral("Document %1").arg(i);
            cue.wakeScope = PinWellScope::application;
        }
        cue.context.createdAt = start;
        cue.contextKey = contextKey(cue.context, *cue.wakeScope);
        if (i % 50 == 0)
            cue.payload =
                ContinuationPayload::note(QStringLiteral("Check the pricing page %1").arg(i));
        else if (i % 4 == 1)
            cue.payload =
                ContinuationPayload::link(QStringLiteral("https://docs.example.org/%1").arg(i));
        else if (i % 4 == 2)
            cue.payload = ContinuationPayload::checklist(
                {ChecklistItem{
                     QUuid::createUuid(), QStringLiteral("Draft step %1").arg(i), false, {}},
                 ChecklistItem{QUuid::createUuid(), QStringLiteral("Review"), true, {}}});
        else
            cue.payload = ContinuationPayload::note(
                QStringLiteral("Pick up note %1 where you left off").arg(i));
        cue.createdAt = start.addSecs(60 * qint64(i));
        cues.prepend(cue);
    }
    PinwellHome::write(home.cueFile(), ContinuationStore::encode(cues, {}));
}

// Saves a capture of the screen as a documentation picture when the screenshot tool asks.
void keepScreenshot(const PrivateDesktop& desktop, const QString& name)
{
    const QString folder = qEnvironmentVariable("PINWELL_DASHBOARD_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    desktop.capture().save(folder + QLatin1Char('/') + name);
}

} // namespace

// Journey 1: ten thousand cues; the dashboard opens, goes to the end of the grid and stays
// responsive, and a search narrows the list and its count.
TEST(DashboardJourney, tenThousandCuesOpenScrollAndSearch)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    writeManyCues(desktop.home(), 10'000);

    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }))
        << pinwell.logTail();
    ASSERT_EQ(desktop.runPinwell({"pinwell://library"}).end, ProcessEnd::exited(0));
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);
    const auto window = application->waitForWindow("Pinwell Dashboard");
    ASSERT_TRUE(window) << pinwell.logTail();
    ASSERT_TRUE(window->waitFor("label", "10000 cues")) << pinwell.logTail();

    const auto grid = window->find("list");
    ASSERT_TRUE(grid);
    const auto area = grid->screenExtents();
    ASSERT_TRUE(area);
    // The margin beside the cards takes the keyboard focus without opening a card.
    desktop.input().click(QPoint(area->left() + 6, area->center().y()));
    ASSERT_TRUE(desktop.input().pressChord("Ctrl+End"));
    // Still answering: the search button responds at once after the jump to the end.
    // Ten thousand cards are many elements to walk: the search box is found by its name first.
    const auto searchBox = window->waitFor("filler", "Search");
    ASSERT_TRUE(searchBox);
    const auto search = searchBox->find("push button", "Search cues");
    ASSERT_TRUE(search);
    keepScreenshot(desktop, "dashboard-grid-end.png");
    const auto button = search->screenExtents();
    ASSERT_TRUE(button);
    // The field opens with the keyboard focus in it.
    desktop.input().click(button->center());
    ASSERT_TRUE(waitUntil([&] { return searchBox->find("text", "Search cues").has_value(); }))
        << pinwell.logTail();
    desktop.input().type("pricing");
    EXPECT_TRUE(window->waitFor("label", "200 cues")) << pinwell.logTail();
    keepScreenshot(desktop, "dashboard-grid-search.png");
    EXPECT_TRUE(pinwell.isRunning());
    pinwell.sendSignal(SIGTERM);
    EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail();
}
