// Cues left at websites in Chromium, and coming back to them.
#include "DayChapters.h"
#include "DayPlacesSteps.h"
#include "DaySettingsSteps.h"
#include "support/desktop/ChromiumBrowser.h"

namespace pinwell::e2e::day {

// In Settings the person lets Pinwell recognize webpages and use desktop notifications, then
// closes the window.
void allowPagesAndNotifications(Day& day)
{
    const auto settings = openSettings(day);
    ASSERT_TRUE(settings) << "the tray menu opened no settings window\n" << day.log();
    ASSERT_TRUE(showSettingsPage(*settings, "Privacy settings", "Recognize webpages"));
    ASSERT_TRUE(switchOn(*settings, "Recognize webpages")) << day.log();
    ASSERT_TRUE(showSettingsPage(*settings, "Notifications settings",
                                 "Choose the feedback Pinwell gives when you leave something or "
                                 "it returns."));
    ASSERT_TRUE(switchOn(*settings, "System notifications")) << day.log();
    EXPECT_TRUE(waitUntil([&] {
        return storedBool(day.home(), "deepBrowserContextEnabled") == true &&
               storedBool(day.home(), "preferences.systemNotifications") == true;
    })) << "the switches were not kept";
    ASSERT_TRUE(closeWindow(day, *settings)) << "Alt+F4 left the settings window open";
}

namespace {

// The checklist step that has the keyboard, once there is one.
std::optional<AtspiNode> focusedStep(Day& day)
{
    return waitFor<AtspiNode>([&]() -> std::optional<AtspiNode> {
        for (const AtspiNode& step : day.application->findAll("text", "Checklist step"))
            if (step.has(AtspiState::focused))
                return step;
        return std::nullopt;
    });
}

::testing::AssertionResult typeStep(Day& day, const AtspiNode& step, const QString& text)
{
    day.desktop.input().type(text);
    if (!waitUntil([&] { return step.text() == text; }))
        return ::testing::AssertionFailure() << "the step reads " << step.text();
    return ::testing::AssertionSuccess();
}

} // namespace

// Chromium opens on a soup recipe; the person leaves a shopping checklist for the whole recipes
// site.
void leaveChecklistAtWebsite(Day& day)
{
    ASSERT_TRUE(test::ChromiumBrowser::isInstalled()) << "the day needs chromium";
    day.web = std::make_shared<Web>();
    ServiceProcess& chromium = day.desktop.startChromium(day.web->soupPage());
    day.web->chromium = day.desktop.accessibility().waitForApplication(chromium.pid(), 60s);
    ASSERT_TRUE(day.web->chromium) << chromium.logTail();
    ASSERT_TRUE(frontWindowIs(day, browserTitle("Soup - Recipes"), 60s)) << chromium.logTail();
    day.browser = day.desktop.activeWindow();

    // The composer offers this page once the program has read it; the person makes a checklist
    // and widens its place to the website.
    ASSERT_TRUE(hoverUntilComposerShows(day, "push button", "Wake destination: This page"))
        << "the composer did not offer the page\n"
        << day.log();
    const auto checklist = waitShowing(*day.application, "check box", "Checklist");
    ASSERT_TRUE(checklist && checklist->press());
    const auto firstStep = waitShowing(*day.application, "text", "Checklist step");
    ASSERT_TRUE(firstStep) << day.log();
    const auto picker = waitShowing(*day.application, "push button", "Wake destination: This page");
    ASSERT_TRUE(picker && picker->press());
    const auto website = day.application->waitFor("menu item", "This website");
    ASSERT_TRUE(website && website->press());
    ASSERT_TRUE(waitShowing(*day.application, "push button", "Wake destination: This website"));

    ASSERT_TRUE(clickInto(day, *firstStep)) << "the first step did not take the keyboard";
    ASSERT_TRUE(typeStep(day, *firstStep, "Buy leeks"));
    day.desktop.input().pressChord("Return");
    const auto secondStep = focusedStep(day);
    ASSERT_TRUE(secondStep) << "Return made no second step";
    ASSERT_TRUE(typeStep(day, *secondStep, "Soak the beans"));
    day.screenshot("day-website-checklist.png");
    day.desktop.input().pressChord("Ctrl+Return");
    ASSERT_TRUE(waitUntil([&] { return day.stored("Soak the beans", "wakeScope").has_value(); }))
        << "the checklist was not saved\n"
        << day.log();
    EXPECT_EQ(day.stored("Soak the beans", "wakeScope"), QString("website"));
    EXPECT_EQ(storedSteps(day, "Soak the beans"),
              (QList<std::pair<QString, bool>>{{"Buy leeks", false}, {"Soak the beans", false}}));
    EXPECT_TRUE(composerClosed(day));
}

// At a news page (another site: the recipes checklist stays asleep there) the person focuses the
// address field and points at the pill: the composer opens as a link with the page filled in, and
// the link is left with a message.
void leaveLinkFromComposer(Day& day)
{
    day.desktop.input().movePointer(farBelow);
    ASSERT_TRUE(goTo(day, day.web->newsPage(), "Front Page - News"));
    EXPECT_FALSE(day.peek(quietSpan)) << "the recipes checklist peeked at the news";

    day.desktop.input().pressChord("Ctrl+l");
    const auto address = day.web->chromium->waitFor("entry", "Address and search bar");
    ASSERT_TRUE(address && waitUntil([&] { return address->has(AtspiState::focused); }));
    const auto link = hoverUntilComposerShows(day, "text", "Leave a link here");
    ASSERT_TRUE(link) << "the composer did not open as a link\n" << day.log();
    EXPECT_TRUE(waitUntil([&] { return link->text().contains(day.web->newsPage()); }))
        << "the link field holds " << link->text();
    const auto message = waitShowing(*day.application, "text", "Message for this link, optional");
    ASSERT_TRUE(message && clickInto(day, *message));
    day.desktop.input().type("Read this tonight");
    day.screenshot("day-link.png");
    day.desktop.input().pressChord("Return");
    ASSERT_TRUE(waitUntil([&] { return day.stored("Read this tonight", "wakeScope").has_value(); }))
        << "the link was not saved\n"
        << day.log();
    const auto cue = storedCueHolding(day.home(), "Read this tonight");
    EXPECT_EQ(cue->value("payload").toObject().value("link").toObject().value("_0").toString(),
              day.web->newsPage());
    EXPECT_EQ(cue->value("wakeScope").toString(), QString("page"));
    EXPECT_TRUE(composerClosed(day));
}

// Back in the browser, the link peeks at its page and is set aside for ten minutes; at another
// page of the recipes site the checklist peeks alone, and the person ticks a step.
void backToTheWebsite(Day& day)
{
    ASSERT_TRUE(day.openCardAt(day.browser)) << "back at the news page";
    EXPECT_TRUE(day.cardShows(day.web->newsPage()));
    EXPECT_FALSE(waitShowing(*day.application, {}, stepName("Buy leeks", false), 0ms))
        << "the recipes checklist woke at the news";
    const QDateTime asked = QDateTime::currentDateTimeUtc();
    ASSERT_TRUE(chooseLater(day, "In 10 Minutes"));
    std::optional<QDateTime> until;
    ASSERT_TRUE(waitUntil([&] {
        const auto stored = day.stored("Read this tonight", "snoozedUntil");
        until = stored ? QDateTime::fromString(*stored, Qt::ISODate) : QDateTime();
        return until->isValid();
    })) << "the link was not set aside\n"
        << day.log();
    EXPECT_GE(asked.secsTo(*until), 9 * 60);
    EXPECT_LE(asked.secsTo(*until), 11 * 60);
    day.desktop.input().movePointer(farBelow);
    EXPECT_TRUE(
        waitUntil([&] { return !waitShowing(*day.application, "push button", "Done", 0ms); }));

    ASSERT_TRUE(goTo(day, day.web->breadPage(), "Bread - Recipes"));
    ASSERT_TRUE(day.openCard()) << "no peek at another page of the recipes site, or no card\n"
                                << day.log();
    const auto leeks = waitShowing(*day.application, {}, stepName("Buy leeks", false));
    ASSERT_TRUE(leeks) << "the card does not show the checklist";
    EXPECT_FALSE(day.cardShows(day.web->newsPage())) << "the set-aside link woke with it";
    ASSERT_TRUE(leeks->press());
    EXPECT_TRUE(waitShowing(*day.application, {}, stepName("Buy leeks", true)))
        << "the ticked step does not show as done";
    EXPECT_TRUE(waitUntil([&] {
        return storedSteps(day, "Soak the beans") ==
               QList<std::pair<QString, bool>>{{"Buy leeks", true}, {"Soak the beans", false}};
    })) << "the ticked step was not kept";
    day.screenshot("day-website-card.png");
    day.desktop.input().pressChord("Escape");
    day.desktop.input().movePointer(farBelow);
    EXPECT_TRUE(
        waitUntil([&] { return !waitShowing(*day.application, "push button", "Done", 0ms); }));
}

} // namespace pinwell::e2e::day
