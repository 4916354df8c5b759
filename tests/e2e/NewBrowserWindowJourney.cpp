// A new window of the browser in front (Ctrl+N), or a new private one, in Chromium and in
// Firefox with webpage recognition on: a cue left in it the moment it is in front never goes to
// the page of the window before, nor to the window's title, and once its own page is there, cues
// go to that page.
#include "AppShellFixtures.h"
#include "JourneyBrowsers.h"
#include "PinwellPills.h"
#include "support/desktop/PageServer.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QUrl>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// A new window, or a new private one.
struct WindowKind {
    const char* name;
    bool isPrivate;
    // The keys that open it in Chromium and in Firefox.
    QString chord(const JourneyBrowser& b) const
    {
        if (!isPrivate)
            return QStringLiteral("Ctrl+n");
        return b.firefox ? QStringLiteral("Ctrl+Shift+p") : QStringLiteral("Ctrl+Shift+n");
    }
};

void PrintTo(const WindowKind& kind, std::ostream* out)
{
    *out << kind.name;
}

class NewBrowserWindow : public ::testing::TestWithParam<std::tuple<JourneyBrowser, WindowKind>> {};

// Where a cue was stored: the page's address and the place's title, each empty when absent.
struct StoredPlace {
    QString address;
    QString title;
    QString describe() const
    {
        return (address.isEmpty() ? "no address" : address) + " | " + title;
    }
};

// Where a cue left now is stored.
std::optional<StoredPlace> placeOfCueLeftNow(PrivateDesktop& desktop, const QString& text)
{
    const QString url =
        QStringLiteral("pinwell://leave?text=") + QString::fromUtf8(QUrl::toPercentEncoding(text));
    if (desktop.runPinwell({url}).end != ProcessEnd::exited(0))
        return std::nullopt;
    std::optional<QJsonObject> cue;
    if (!waitUntil([&] { return (cue = storedCueHolding(desktop.home(), text)).has_value(); }))
        return std::nullopt;
    const QJsonObject context = cue->value("context").toObject();
    return StoredPlace{context.value("urlString").toString(),
                       context.value("windowTitle").toString()};
}

// The place the composer names, as read out: "Current place, Chromium — Reading List".
std::optional<QString> placeNamed(const AtspiNode& application)
{
    for (const AtspiNode& node : application.findAll("filler"))
        if (node.name().startsWith("Current place, "))
            return node.name();
    return std::nullopt;
}

} // namespace

// The person points at the pill the moment the new window is in front, as they would to leave a
// cue there: the composer that opens names the place the cue would go to. The composer holds the
// keyboard while it is open and gives it back to the browser's window when it closes; a page read
// in that window, even while the composer was open, is the place the next composer names.
TEST_P(NewBrowserWindow, theComposerOpenedInANewWindowNeverNamesThePageBefore)
{
    const auto& [b, kind] = GetParam();
    if (!b.isInstalled())
        GTEST_SKIP() << b.name << " is not installed (scripts/install-deps installs it)";
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false, .notifications = false}));
    ServiceProcess& pinwell = launchReadingPages(desktop);
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();
    QRect pill;
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto pills = pillsOf(desktop.x(), pinwell.pid());
            pill = pills.value(0);
            return pills.size() == 1;
        },
        15s))
        << pinwell.logTail();
    const QPoint onThePill(pill.center().x(), 12);
    const QPoint away(pill.center().x(), 700);

    pinwell::test::PageServer page(QStringLiteral("Reading List"));
    const QString address = page.address(b.host(), "/list.html");
    const OpenedPage opened = b.open(desktop, address, QStringLiteral("Reading List"));
    ServiceProcess& browser = opened.browser;
    ASSERT_TRUE(opened.window) << browser.logTail();
    const quint32 first = opened.window;

    // The composer names the page: the program has read it.
    std::optional<QString> named;
    ASSERT_TRUE(waitUntil(
        [&] {
            desktop.input().movePointer(onThePill);
            waitUntil([&] { return (named = placeNamed(*application)).has_value(); }, 3s);
            if (named && named->contains("Reading List"))
                return true;
            desktop.input().movePointer(away);
            waitUntil([&] { return !placeNamed(*application); }, 5s);
            return false;
        },
        60s))
        << (named ? named->toStdString() : "no place named") << "\n"
        << pinwell.logTail();
    desktop.input().movePointer(away);
    ASSERT_TRUE(waitUntil([&] { return !placeNamed(*application); }));
    ASSERT_EQ(desktop.activeWindow(), first) << "pointing at the pill moved the keyboard";

    ASSERT_TRUE(desktop.input().pressChord(kind.chord(b)));
    ASSERT_TRUE(waitUntil([&] { return desktop.activeWindow() != first; }, 30s))
        << browser.logTail();

    // Every place the composer names from now on, opened again as a person would until it names
    // the new window's page.
    QStringList seen;
    const auto record = [&] {
        const auto now = placeNamed(*application);
        if (now && (seen.isEmpty() || seen.last() != *now))
            seen << *now;
        return now;
    };
    const auto namesItsPage = [](const std::optional<QString>& place) {
        return place && place->contains(QStringLiteral(" \u2014 ")) &&
               !place->contains("Reading List");
    };
    const bool newPageNamed = waitUntil(
        [&] {
            desktop.input().movePointer(onThePill);
            std::optional<QString> now;
            waitUntil([&] { return namesItsPage(now = record()); }, 3s);
            if (namesItsPage(now))
                return true;
            desktop.input().movePointer(away);
            waitUntil([&] { return !record(); }, 5s);
            return false;
        },
        30s);
    keepScreenshot([&] { return desktop.capture(); },
                   QStringLiteral("new-browser-window-%1-%2.png").arg(b.name, kind.name));
    for (const QString& place : std::as_const(seen))
        EXPECT_FALSE(place.contains("Reading List"))
            << "the composer in the new window named the page before: " << seen.join(" | ");
    EXPECT_TRUE(newPageNamed) << "the new window's page was never named: " << seen.join(" | ");
}

// A cue left in the new window goes to its page once that is read, and before to the browser
// alone: never to the page before, nor to the window's title ("Untitled - Chromium") as if that
// were a page.
TEST_P(NewBrowserWindow, aCueLeftInANewWindowGoesToItsPageOrTheBrowserAlone)
{
    const auto& [b, kind] = GetParam();
    if (!b.isInstalled())
        GTEST_SKIP() << b.name << " is not installed (scripts/install-deps installs it)";
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false, .notifications = false}));
    ServiceProcess& pinwell = launchReadingPages(desktop);
    pinwell::test::PageServer page(QStringLiteral("Reading List"));
    const QString address = page.address(b.host(), "/list.html");
    const OpenedPage opened = b.open(desktop, address, QStringLiteral("Reading List"));
    ServiceProcess& browser = opened.browser;
    ASSERT_TRUE(opened.window) << browser.logTail();
    const quint32 first = opened.window;

    // The page is read: a cue left now is stored at it.
    int notes = 0;
    const auto leaveUntil = [&](const std::function<bool(const StoredPlace&)>& wanted) {
        for (int attempt = 0; attempt < 30; ++attempt) {
            const auto stored = placeOfCueLeftNow(desktop, QStringLiteral("Note %1").arg(++notes));
            if (stored && wanted(*stored))
                return true;
        }
        return false;
    };
    ASSERT_TRUE(leaveUntil([&](const StoredPlace& stored) { return stored.address == address; }))
        << pinwell.logTail();

    // The composer the notes passed through has given the keyboard back to the browser.
    ASSERT_TRUE(waitUntil(
        [&] { return desktop.activeWindow() == first && desktop.x().holdsKeyboard(first); }));
    ASSERT_TRUE(desktop.input().pressChord(kind.chord(b)));
    ASSERT_TRUE(waitUntil(
        [&] {
            const quint32 front = desktop.activeWindow();
            return front != first && front != 0 &&
                   desktop.x().title(front).contains(b.firefox ? "Firefox" : "Chromium");
        },
        30s))
        << browser.logTail();
    QList<StoredPlace> stored;
    const auto atOnce = placeOfCueLeftNow(desktop, QStringLiteral("At once in the new window"));
    ASSERT_TRUE(atOnce) << pinwell.logTail();
    stored << *atOnce;

    // The new window's own page (a new tab) is read.
    EXPECT_TRUE(leaveUntil([&](const StoredPlace& at) {
        stored << at;
        return !at.address.isEmpty() && at.address != address;
    })) << "the new window's page was never read";
    QStringList described;
    for (const StoredPlace& at : std::as_const(stored))
        described << at.describe();
    for (const StoredPlace& at : std::as_const(stored)) {
        EXPECT_NE(at.address, address)
            << "a cue left in the new window went to the page before: " << described.join(", ");
        if (at.address.isEmpty()) {
            EXPECT_EQ(at.title, QString())
                << "a cue went to a window's title: " << described.join(", ");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Browsers, NewBrowserWindow,
                         ::testing::Combine(journeyBrowsers,
                                            ::testing::Values(WindowKind{"window", false},
                                                              WindowKind{"private", true})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });
