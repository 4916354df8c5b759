/*
 * Exercises the display choice with hand-built screens and displays, so no window system is
 * needed. Screens become displays through NotchDisplay::connectedDisplays, and the tests then ask
 * which of them a mode, a saved key or the sizing rule picks. The notchScreens tests start one
 * step earlier, from a screen list and a map of output numbers, and check numbering and the
 * built-in choice. The geometry tests cover the keys that tie a screen to a saved place and the
 * lookup of the screen under a point.
 */
#include "Pinwell/notch/NotchDisplay.h"
#include "Eavesly/fake/FakeScreenProvider.h"
#include "Pinwell/notch/NotchGeometryService.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// The visible frame equals the full frame, so these screens reserve no room for docks or bars. A
// missing `number` stands for a screen that the window system gave no number.
NotchScreen screen(QString uuid, std::optional<quint32> number, eavesly::Rect frame,
                   bool builtIn = false, bool primary = false, QString name = QStringLiteral("DP"))
{
    eavesly::Screen s;
    s.frame = frame;
    s.visibleFrame = frame;
    s.localizedName = name;
    s.displayUUID = uuid;
    return {s, number, builtIn, primary};
}

NotchDisplay display(QString id, bool main, bool builtIn, QString contextID = {})
{
    NotchDisplay d;
    d.id = id;
    // An id alone yields a distinct context key, such as "key-b" for "b"; tests of key matching
    // pass their own.
    d.contextID = contextID.isEmpty() ? QStringLiteral("key-") + id : contextID;
    d.isMain = main;
    d.isBuiltIn = builtIn;
    return d;
}

// Keeps the order of `displays`, so comparing the result checks the order as well as the choice.
QStringList ids(const std::vector<NotchDisplay>& displays)
{
    QStringList out;
    for (const auto& d : displays)
        out << d.id;
    return out;
}

} // namespace

TEST(NotchDisplay, ConnectedDisplaysSkipScreensWithoutNumberAndKeepScreenOrder)
{
    const std::vector<NotchScreen> screens = {
        screen("C", 70, {1920, 0, 1920, 1080}),
        screen("A", std::nullopt, {0, 0, 800, 600}),
        screen("B", 65, {0, 0, 1920, 1080}, false, true),
    };
    const auto displays = NotchDisplay::connectedDisplays(screens);
    // "A" has no number and drops out; "C" stays ahead of "B" because nothing is sorted here,
    // neither by id nor by position.
    EXPECT_EQ(ids(displays), (QStringList{"C", "B"}));
    EXPECT_EQ(displays[0].contextID, "display-70");
    EXPECT_FALSE(displays[0].isMain);
    EXPECT_TRUE(displays[1].isMain);
    // Without a number the key is the name and the frame's origin, which is how an unnumbered
    // screen can still be told from another of the same name.
    EXPECT_EQ(NotchGeometryService::displayKey(screens[1]), "DP-0-0");
}

TEST(NotchDisplay, TargetsForEachMode)
{
    struct Case {
        const char* name;
        std::vector<NotchDisplay> displays;
        NotchDisplayMode mode;
        QStringList expected;
    };
    // The inputs are out of id order on purpose. In the first case "a" is both built in and first
    // by id, yet "c" wins because only the main flag counts for that mode; the id decides only
    // when no display has the flag. External mode falls back rather than returning nothing when
    // the panel is alone.
    const std::vector<Case> cases = {
        {"main picks the main display",
         {display("b", false, false), display("a", false, true), display("c", true, false)},
         NotchDisplayMode::main,
         {"c"}},
        {"main without a main display picks the first by id",
         {display("b", false, false), display("a", false, false)},
         NotchDisplayMode::main,
         {"a"}},
        {"external skips the built-in panel, in id order",
         {display("z", false, false), display("m", true, true), display("c", false, false)},
         NotchDisplayMode::external,
         {"c", "z"}},
        {"external with only the panel falls back to main",
         {display("m", true, true)},
         NotchDisplayMode::external,
         {"m"}},
        {"all in id order",
         {display("b", false, false), display("a", true, true)},
         NotchDisplayMode::all,
         {"a", "b"}},
        {"no display", {}, NotchDisplayMode::main, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(NotchDisplay::targets(c.displays, c.mode)), c.expected) << c.name;
}

TEST(NotchDisplay, PreferredIDMatchesWholeKeysThenMainThenFirstByID)
{
    // "x" comes first with "display-10", so a lookup of "display-1" by prefix would stop there and
    // return "x" instead of "m".
    const std::vector<NotchDisplay> displays = {display("x", false, false, "display-10"),
                                                display("m", true, false, "display-1"),
                                                display("a", false, false, "display-2")};
    EXPECT_EQ(NotchDisplay::preferredID(QStringLiteral("display-2"), displays), "a");
    // A key that no display has falls to the main display, not to "a", the first by id.
    EXPECT_EQ(NotchDisplay::preferredID(QStringLiteral("display-99"), displays), "m");
    // "display-1" is the beginning of "display-10" but only matches itself.
    EXPECT_EQ(NotchDisplay::preferredID(QStringLiteral("display-1"), displays), "m");
    EXPECT_EQ(NotchDisplay::preferredID(std::nullopt,
                                        {display("x", false, false), display("a", false, false)}),
              "a");
    // With no displays even the fallbacks have nothing to offer, so the result is empty.
    EXPECT_EQ(NotchDisplay::preferredID(QStringLiteral("display-2"), {}), std::nullopt);
}

// Which display is built in, from what the window system reports: a laptop's own panel by its
// RandR output's name, else the primary display. The pill's sizes follow the same answer.
TEST(NotchDisplay, ALaptopsPanelIsBuiltInElseThePrimaryDisplay)
{
    struct Case {
        const char* name;
        QStringList outputs; // the screens, the first one primary unless `primary` says
        QString primary;
        QStringList builtIn;
    };
    // The panel's name must stand at the start, in capitals or not: "eDP-1" and "EDP1" count,
    // "HDMI-eDP" does not, so in the last case the primary "DP-1" is chosen. A panel wins even
    // when another display is primary.
    const QList<Case> cases = {
        {"one ordinary monitor", {"HDMI-1"}, {}, {"HDMI-1"}},
        {"two ordinary monitors", {"DP-1", "DP-2"}, "DP-2", {"DP-2"}},
        {"a laptop's panel and a monitor", {"eDP-1", "HDMI-1"}, {}, {"eDP-1"}},
        {"the monitor primary beside the panel", {"eDP-1", "HDMI-1"}, "HDMI-1", {"eDP-1"}},
        {"an older laptop's panel", {"VGA-1", "LVDS1"}, "VGA-1", {"LVDS1"}},
        {"a tablet's panel", {"DSI-1", "DP-3"}, "DP-3", {"DSI-1"}},
        {"a panel's name in capitals", {"EDP1"}, {}, {"EDP1"}},
        {"a name that only holds a panel's", {"HDMI-eDP", "DP-1"}, "DP-1", {"DP-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eavesly::ScreenList list;
        QMap<QString, quint32> numbers;
        double x = 0;
        for (const QString& output : c.outputs) {
            list.screens.push_back(
                eavesly::FakeScreenProvider::plainScreen({x, 0, 1920, 1080}, output));
            // The identifier equals the output's name, so display ids can be compared directly
            // with the names in `builtIn` further down.
            list.screens.back().displayUUID = output;
            // Numbers run from 60 in the order of the outputs: the first gets 60, the second 61.
            // They differ from places counted from 1, so a screen numbered by its place would fail
            // the check below.
            numbers.insert(output, quint32(numbers.size() + 60));
            x += 1920;
        }
        const QString primary = c.primary.isEmpty() ? c.outputs.first() : c.primary;
        for (const eavesly::Screen& s : list.screens)
            if (s.localizedName == primary)
                list.main = s;
        const std::vector<NotchScreen> screens = notchScreens(list, numbers);
        QStringList builtIn;
        for (const NotchScreen& s : screens) {
            EXPECT_EQ(s.number, numbers.value(s.screen.localizedName));
            if (s.isBuiltIn)
                builtIn << s.screen.localizedName;
        }
        EXPECT_EQ(builtIn, c.builtIn);
        const std::vector<NotchDisplay> displays = NotchDisplay::connectedDisplays(screens);
        // Only the built-in display takes the main sizes. With "eDP-1" beside a primary "HDMI-1",
        // the answer is true for the panel and false for the monitor.
        for (const NotchDisplay& d : displays)
            EXPECT_EQ(NotchDisplay::usesMainDisplaySizing(displays, d.id), c.builtIn.contains(d.id))
                << d.id.toStdString();
    }
}

// Without RandR (an offscreen or Wayland session) the screens are numbered by their place.
TEST(NotchDisplay, WithoutOutputsTheScreensAreNumberedByPlace)
{
    eavesly::ScreenList list;
    list.screens = {eavesly::FakeScreenProvider::plainScreen({0, 0, 800, 600}, "A"),
                    eavesly::FakeScreenProvider::plainScreen({800, 0, 800, 600}, "B")};
    list.main = list.screens[1];
    // The empty map means no outputs are known. Numbering then starts at 1, and with no panel name
    // to go by, the primary screen "B" counts as built in although it is second.
    const std::vector<NotchScreen> screens = notchScreens(list, {});
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].number, 1u);
    EXPECT_EQ(screens[1].number, 2u);
    EXPECT_FALSE(screens[0].isBuiltIn);
    EXPECT_TRUE(screens[1].isBuiltIn && screens[1].isPrimary);
}

TEST(NotchDisplay, ADisplayNotConnectedTakesTheMainSizes)
{
    // The main flag and the built-in flag sit on different displays, which shows that sizing
    // follows the built-in one. An id that is not in the list also gets the main sizes.
    const std::vector<NotchDisplay> displays = {display("a", true, false),
                                                display("p", false, true)};
    EXPECT_FALSE(NotchDisplay::usesMainDisplaySizing(displays, "a"));
    EXPECT_TRUE(NotchDisplay::usesMainDisplaySizing(displays, "p"));
    EXPECT_TRUE(NotchDisplay::usesMainDisplaySizing(displays, "gone"));
}

TEST(NotchGeometryService, ScreenContainingOwnsTheTopEdgeNotTheBottom)
{
    // Screen space grows upward: "upper" sits on top of "lower".
    const std::vector<NotchScreen> screens = {
        screen("lower", 1, {0, 0, 1000, 500}, false, true),
        screen("upper", 2, {0, 500, 1000, 500}),
    };
    const NotchGeometryService geometry;
    struct Case {
        eavesly::Point point;
        const char* expected;
    };
    // The lower screen covers heights 0 to 500 and the upper one 500 to 1000. The shared height
    // 500 goes to "lower" as its top edge, and 1000 still belongs to "upper". Height 0 is a bottom
    // edge, so it belongs to neither and falls to the primary screen.
    const std::vector<Case> cases = {
        {{10, 500}, "lower"},                        // top edge of the lower screen
        {{10, 1000}, "upper"},   {{10, 0}, "lower"}, // outside every screen: the primary one
        {{5000, 5000}, "lower"}, {{999, 700}, "upper"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geometry.screenContaining(c.point, screens)->screen.displayUUID, c.expected)
            << c.point.x << "," << c.point.y;
    // The fallback needs a screen to fall back to; an empty list gives no value.
    EXPECT_FALSE(geometry.screenContaining({0, 0}, {}).has_value());
}

TEST(NotchGeometryService, DisplayKeyWithoutNumberKeepsSignsAndDropsFractions)
{
    // The largest 32-bit number must print as unsigned; read as signed it would become -1.
    EXPECT_EQ(NotchGeometryService::displayKey(screen("u", 4294967295u, {0, 0, 1, 1})),
              "display-4294967295");
    // Fractions are cut toward zero: -1920.7 gives -1920, where rounding down would give -1921,
    // and 30.9 gives 30. The double hyphen is the separator followed by the minus sign. The "%1"
    // in the name must survive, since filling a QString template one argument at a time could
    // replace it with a coordinate.
    EXPECT_EQ(NotchGeometryService::displayKey(
                  screen("u", std::nullopt, {-1920.7, 30.9, 1, 1}, false, false, "HDMI %1")),
              "HDMI %1--1920-30");
}
