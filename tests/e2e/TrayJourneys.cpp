#include "AppShellFixtures.h"
#include "ShownNodes.h"
#include "TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/TrayPanel.h"
#include "tests/support/EnglishLanguage.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// A note created at `createdAt` in a text editor.
Continuation noteCreated(const QDateTime& createdAt, const QString& text)
{
    Continuation cue =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         ContinuationPayload::note(text), 0);
    cue.id = QUuid::createUuid();
    cue.context.createdAt = createdAt;
    cue.createdAt = createdAt;
    return cue;
}

// Whether the Clear Cues items "Clear last 15 minutes…" and "Clear older than 24 hours…" can be
// chosen in the menu open now.
std::optional<std::pair<bool, bool>> clearRangesOffered(const AtspiNode& application)
{
    const auto last15 = application.waitFor("menu item", "Clear last 15 minutes…");
    const auto older24 = application.waitFor("menu item", "Clear older than 24 hours…");
    if (!last15 || !older24)
        return std::nullopt;
    return std::pair(last15->has(AtspiState::enabled), older24->has(AtspiState::enabled));
}

// The leading end of a menu item, where its glyph stands.
QRect glyphArea(const QRect& item)
{
    return QRect(item.left() + 2, item.top() + 2, 26, item.height() - 4);
}

} // namespace

// The tray menu is built as it opens: a cue created 15 minutes ago less a moment can be cleared as
// one of the last 15 minutes, and once that moment has passed it no longer can, while a cue that
// has just turned 24 hours old can now be cleared as older. Its items carry their glyphs from the
// first opening, before any window that draws the same glyphs.
TEST(TrayJourney, theMenuOpensWithTheClearRangesOfThisMomentAndEveryGlyph)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    // Time enough for the program to start and the menu to open before the boundary.
    const QDateTime boundary = QDateTime::currentDateTimeUtc().addSecs(30);
    PinwellHome::write(desktop.home().cueFile(),
                       ContinuationStore::encode({noteCreated(boundary.addSecs(-15 * 60), "Recent"),
                                                  noteCreated(boundary.addSecs(-86400), "Old")},
                                                 {}));

    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }))
        << pinwell.logTail();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application);
    // The cues are loaded: a menu already open is left as it is until it opens again.
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }))
        << pinwell.logTail();

    const auto dashboard = openTrayMenuAt(desktop, pinwell.pid(), *application, "Open Dashboard…");
    ASSERT_TRUE(dashboard) << pinwell.logTail();
    const auto before = clearRangesOffered(*application);
    ASSERT_LT(QDateTime::currentDateTimeUtc(), boundary.addSecs(-1))
        << "the menu opened too late to tell the two moments apart";
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, std::pair(true, false));

    const auto dashboardArea = settledExtents(*dashboard);
    const auto recent = waitShowing(*application, "menu item", "Recent");
    const auto quit = waitShowing(*application, "menu item", "Quit Pinwell");
    ASSERT_TRUE(dashboardArea && recent && quit);
    const auto recentArea = recent->screenExtents();
    const auto quitArea = quit->screenExtents();
    ASSERT_TRUE(recentArea && quitArea);
    const QImage shot = desktop.capture();
    EXPECT_TRUE(showsDetail(shot, glyphArea(*dashboardArea))) << "no glyph by Open Dashboard…";
    EXPECT_TRUE(showsDetail(shot, glyphArea(*recentArea))) << "no glyph by the recent note";
    EXPECT_FALSE(showsDetail(shot, glyphArea(*quitArea))) << "Quit Pinwell has no glyph";
    keepScreenshot(shot.copy(dashboardArea->united(*quitArea).adjusted(-8, -8, 8, 8)),
                   "tray-menu.png");
    ASSERT_TRUE(desktop.input().pressChord("Escape"));
    ASSERT_TRUE(waitUntil([&] { return !dashboard->has(AtspiState::showing); }));

    // The person opens the menu again a moment later.
    ASSERT_TRUE(
        waitUntil([&] { return QDateTime::currentDateTimeUtc() > boundary.addSecs(1); }, 45s));
    ASSERT_TRUE(openTrayMenuAt(desktop, pinwell.pid(), *application, "Open Dashboard…"));
    const auto after = clearRangesOffered(*application);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, std::pair(false, true));
}

namespace {

QString inArabic(const char* english)
{
    return test::lookupIn(AppLanguage::ar, QString::fromUtf8(english));
}

// How many rows of `shot` hold ink in the columns `from` to `to` of `area`: ink is what differs
// clearly from the area's background, read at its top left corner.
int inkHeight(const QImage& shot, const QRect& area, int from, int to)
{
    const int background = qGray(shot.pixel(area.topLeft() + QPoint(1, 1)));
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = from; x <= to && !ink; ++x)
            ink = std::abs(qGray(shot.pixel(x, y)) - background) > 80;
        rows += ink ? 1 : 0;
    }
    return rows;
}

// The runs of columns of `area` that hold ink, left to right, two runs being apart by at least
// `gap` empty columns.
QList<std::pair<int, int>> inkRuns(const QImage& shot, const QRect& area, int gap)
{
    QList<std::pair<int, int>> runs;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (inkHeight(shot, area, x, x) == 0)
            continue;
        if (!runs.isEmpty() && x - runs.last().second <= gap)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

} // namespace

// In Arabic the menu reads from the right: a recent cue's English title keeps its own order, with
// its "…" after the last word kept, and a screen reader hears each item's keys in the words the
// menu shows beside it.
TEST(TrayJourney, inArabicAnEnglishTitleKeepsItsOrderAndTheKeysReadAsShown)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    const QString note = QStringLiteral(
        "Buy milk and a very long list of things for the weekend at the lake with everyone");
    PinwellHome::write(
        desktop.home().cueFile(),
        ContinuationStore::encode(
            {noteCreated(QDateTime::currentDateTimeUtc().addSecs(-5 * 60), note)}, {}));
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "ar");
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }))
        << pinwell.logTail();

    const auto dashboard =
        openTrayMenuAt(desktop, pinwell.pid(), *application, inArabic("Open Dashboard…"));
    ASSERT_TRUE(dashboard) << pinwell.logTail();
    EXPECT_EQ(dashboard->keyBinding(), QStringLiteral("Shift+Super+H"));
    const auto quit = waitShowing(*application, "menu item", inArabic("Quit Pinwell"));
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->keyBinding(), QStringLiteral("Ctrl+Q"));

    std::optional<AtspiNode> recent;
    for (const AtspiNode& item : application->findAll("menu item"))
        if (item.name().startsWith(QStringLiteral("Buy milk")) && item.has(AtspiState::showing))
            recent = item;
    ASSERT_TRUE(recent) << "no recent cue in the menu";
    EXPECT_TRUE(recent->name().endsWith(QChar(0x2026))) << recent->name().toStdString();
    const auto area = settledExtents(*recent);
    const auto menuTop = dashboard->screenExtents();
    const auto menuBottom = quit->screenExtents();
    ASSERT_TRUE(area && menuTop && menuBottom);
    const QImage shot = desktop.capture();
    keepScreenshot(shot.copy(menuTop->united(*menuBottom).adjusted(-8, -8, 8, 8)),
                   "tray-menu-ar.png");
    // Read from the left: the title, then the cue's glyph at the right end. The title ends in
    // the three low dots of "…" on its right, after its last word; it starts on its left with
    // the capital of "Buy".
    const QRect line = area->adjusted(2, 2, -2, -2);
    const QList<std::pair<int, int>> runs = inkRuns(shot, line, 6);
    ASSERT_GE(runs.size(), 2) << "no title and glyph in the item";
    const int titleLeft = runs.first().first;
    const int titleRight = runs.at(runs.size() - 2).second;
    EXPECT_LE(inkHeight(shot, line, titleRight - 5, titleRight), 4)
        << "the title does not end in \"…\" on its right";
    EXPECT_GE(inkHeight(shot, line, titleLeft, titleLeft + 5), 8)
        << "the title does not start with a letter on its left";
}

// A cue marked done from a link while the tray menu is open leaves the menu open under the
// pointer, and its items still work.
TEST(TrayJourney, theOpenMenuStaysOpenWhileACueIsMarkedDone)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    const Continuation cue =
        noteCreated(QDateTime::currentDateTimeUtc().addSecs(-5 * 60), "Call the bank");
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({cue}, {}));

    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }))
        << pinwell.logTail();
    const auto pause = openTrayMenuAt(desktop, pinwell.pid(), *application, "Pause Pinwell");
    ASSERT_TRUE(pause) << pinwell.logTail();

    const QString id = cue.id.toString(QUuid::WithoutBraces).toUpper();
    ASSERT_EQ(desktop.runPinwell({"pinwell://done?id=" + id}).end, ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] {
        const auto cues = storedCues(desktop.home());
        return cues && !cues->isEmpty() && cues->at(0).toObject().contains("completedAt");
    })) << pinwell.logTail();
    EXPECT_FALSE(waitUntil([&] { return !pause->has(AtspiState::showing); }, 1500ms))
        << "the menu closed as the cue changed";

    const auto where = pause->screenExtents();
    ASSERT_TRUE(where);
    desktop.input().movePointer(where->center());
    desktop.input().click(where->center());
    EXPECT_TRUE(waitUntil([&] { return storedBool(desktop.home(), "preferences.paused") == true; }))
        << "Pause Pinwell did nothing";
}

// The icon in the X11 system tray is named "Pinwell", and while the pill is off, with the number of
// cues waiting in the place in front.
TEST(TrayJourney, theTrayIconIsNamedWithTheCuesWaitingHere)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setBool("preferences.showNotch", false);
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    ASSERT_TRUE(icon) << pinwell.logTail();

    // Qt leaves a window embedded in another program's window (the icon in the tray) out of its
    // accessibility tree; a tray host takes the icon's name from its window's title.
    const auto iconTitle = [&] {
        const auto window = trayIconWindowOf(desktop.x(), pinwell.pid());
        return window ? desktop.x().title(*window) : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return iconTitle() == "Pinwell"; })) << iconTitle();

    const quint32 terminal =
        desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    ASSERT_NE(terminal, 0U);
    for (const char* note :
         {"pinwell://leave?text=Call%20the%20bank", "pinwell://leave?text=Pay%20the%20rent"})
        ASSERT_EQ(desktop.runPinwell({note}).end, ProcessEnd::exited(0));
    ASSERT_TRUE(
        waitUntil([&] { return storedCues(desktop.home()).value_or(QJsonArray()).size() == 2; }));
    // The person works elsewhere and comes back.
    ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "gedit", "Gedit", "todo.txt"), 0U);
    ASSERT_TRUE(desktop.activateWindow(terminal));
    EXPECT_TRUE(
        waitUntil([&] { return iconTitle() == "Pinwell, 2 waiting cues in this place"; }, 15s))
        << iconTitle() << "\n"
        << pinwell.logTail();
}

namespace {

// A StatusNotifierItem host's watcher, as a desktop panel runs it: it says a host is there and
// keeps the names of the items that register.
class StatusNotifierWatcher final : public QDBusVirtualObject {
public:
    QStringList items;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (member == QLatin1String("RegisterStatusNotifierItem")) {
            items.append(message.arguments().value(0).toString());
            connection.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("Get")) {
            const QString property = message.arguments().value(1).toString();
            QVariant value;
            if (property == QLatin1String("IsStatusNotifierHostRegistered"))
                value = true;
            else if (property == QLatin1String("ProtocolVersion"))
                value = 0;
            else
                value = items;
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (member == QLatin1String("GetAll")) {
            connection.send(
                message.createReply(QVariantMap{{"IsStatusNotifierHostRegistered", true},
                                                {"ProtocolVersion", 0},
                                                {"RegisteredStatusNotifierItems", items}}));
            return true;
        }
        return false;
    }

    // Qt's tray reads the watcher's properties through an interface it learns by introspection.
    QString introspect(const QString&) const override
    {
        return QStringLiteral(
            R"(<interface name="org.kde.StatusNotifierWatcher">)"
            R"(<method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>)"
            R"(<method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>)"
            R"(<property name="RegisteredStatusNotifierItems" type="as" access="read"/>)"
            R"(<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>)"
            R"(<property name="ProtocolVersion" type="i" access="read"/>)"
            R"(<signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>)"
            R"(<signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>)"
            R"(<signal name="StatusNotifierHostRegistered"/>)"
            R"(</interface>)");
    }
};

// A property of the program's StatusNotifierItem.
QVariant itemProperty(const QDBusConnection& bus, const QString& service, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, "/StatusNotifierItem",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({QStringLiteral("org.kde.StatusNotifierItem"), name});
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// The title of a StatusNotifierItem's tooltip: (icon name, icon pixmaps, title, text).
QString toolTipTitle(const QVariant& toolTip)
{
    const auto argument = toolTip.value<QDBusArgument>();
    QString iconName;
    QString title;
    argument.beginStructure();
    argument >> iconName;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
    }
    argument.endArray();
    argument >> title;
    return title;
}

} // namespace

// On a desktop whose panel speaks the StatusNotifierItem protocol the icon registers there, titled
// "Pinwell", with the tooltip the X11 tray shows.
TEST(TrayJourney, aStatusNotifierTrayGetsTheTitleAndTheTooltip)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    QDBusConnection bus = desktop.sessionBus();
    StatusNotifierWatcher watcher;
    ASSERT_TRUE(bus.registerVirtualObject("/StatusNotifierWatcher", &watcher));
    ASSERT_TRUE(bus.registerService("org.kde.StatusNotifierWatcher"));

    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return !watcher.items.isEmpty(); })) << pinwell.logTail();
    const QString item = watcher.items.first();
    EXPECT_EQ(itemProperty(bus, item, "Title").toString(), "Pinwell");
    EXPECT_TRUE(waitUntil([&] {
        return toolTipTitle(itemProperty(bus, item, "ToolTip")) == "Pinwell — Dashboard and cues";
    })) << toolTipTitle(itemProperty(bus, item, "ToolTip"));
    bus.unregisterService("org.kde.StatusNotifierWatcher");
    bus.unregisterObject("/StatusNotifierWatcher");
}
