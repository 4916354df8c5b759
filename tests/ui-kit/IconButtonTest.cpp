#include "Eavesly/ReduceMotion.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Platform/fake/FakeClock.h"
#include "UiKitTestSupport.h"

#include <QAccessible>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace pinwell;
using namespace std::chrono_literals;
using test::greyAt;
using test::levelOverBlack;

namespace {

class IconButtons : public test::LanguageTest {
protected:
    // The fill, at a point clear of the glyph.
    int fill(PinwellIconButton* button) { return greyAt(test::renderOnBlack(button), 5, 16); }

    // The brightest glyph pixel, rendered at 2x where strokes reach full coverage.
    int glyphLevel(PinwellIconButton* button)
    {
        const QImage image = test::renderOnBlack(button, 2.0);
        int best = 0;
        for (int y = 20; y < 44; ++y)
            for (int x = 20; x < 44; ++x)
                best = std::max(best, greyAt(image, x, y));
        return best;
    }

    platform::FakeClock clock;
};

// Stands in for the desktop's reduce-motion setting while it lives.
class DesktopReduceMotion final : public eavesly::ReduceMotionSource {
public:
    DesktopReduceMotion() { eavesly::setReduceMotionSource(this); }
    ~DesktopReduceMotion() override { eavesly::setReduceMotionSource(nullptr); }
    bool shouldReduceMotion() const override { return reduce; }
    bool reduce = false;
};

// The largest difference of grey level between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(greyAt(a, x, y) - greyAt(b, x, y)));
    return largest;
}

// Looks the button's owners give it: what shows under the pointer, read where the fill and the
// glyph are drawn.
struct HoverLookCase {
    const char* name;
    PinwellIconButton::Look look;
    int fillHovered;
    int glyphHovered;
};

} // namespace

TEST_F(IconButtons, AreThirtyTwoSquareWithAGreyGlyphAndNoFillAtRest)
{
    int presses = 0;
    auto* button = new PinwellIconButton(
        store, clock, image(Hugeicon::search), "Search cues", [&] { ++presses; }, nullptr);
    test::Host host(button);
    EXPECT_EQ(button->size(), QSize(32, 32));
    EXPECT_EQ(fill(button), 0);
    EXPECT_NEAR(glyphLevel(button), levelOverBlack(PinwellPalette::grey600()), 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(presses, 1);
}

TEST_F(IconButtons, HoverEasesInAndOutOverATwelfthOfASecond)
{
    auto* button =
        new PinwellIconButton(store, clock, image(Hugeicon::search), "Search cues", {}, nullptr);
    button->setReduceMotion([] { return false; });
    test::Host host(button);

    QTest::mouseMove(button, QPoint(16, 16));
    test::settle();
    EXPECT_EQ(button->hoverProgress(), 0.0);
    clock.advance(48ms);
    const qreal partway = button->hoverProgress();
    EXPECT_GT(partway, 0.3);
    EXPECT_LT(partway, 1.0);
    EXPECT_GT(fill(button), 0);
    EXPECT_LT(fill(button), levelOverBlack(PinwellPalette::grey102()));
    clock.advance(80ms);
    EXPECT_EQ(button->hoverProgress(), 1.0);
    EXPECT_EQ(fill(button), levelOverBlack(PinwellPalette::grey102()));
    EXPECT_NEAR(glyphLevel(button), levelOverBlack(PinwellPalette::grey950()), 2);
    EXPECT_EQ(clock.activeTimerCount(), 0);

    // The ring: whiteAlpha12 over the grey102 fill at the edge.
    const QImage image = test::renderOnBlack(button);
    EXPECT_GT(greyAt(image, 16, 0), fill(button));

    QTest::mouseMove(host.window(), QPoint(2, 2));
    test::settle();
    clock.advance(60ms);
    EXPECT_GT(button->hoverProgress(), 0.0);
    EXPECT_LT(button->hoverProgress(), 0.5);
    clock.advance(70ms);
    EXPECT_EQ(button->hoverProgress(), 0.0);
    EXPECT_EQ(fill(button), 0);
}

TEST_F(IconButtons, WithReducedMotionTheHoverLookChangesAtOnce)
{
    auto* button =
        new PinwellIconButton(store, clock, image(Hugeicon::search), "Search cues", {}, nullptr);
    button->setReduceMotion([] { return true; });
    test::Host host(button);
    QTest::mouseMove(button, QPoint(16, 16));
    test::settle();
    EXPECT_EQ(button->hoverProgress(), 1.0);
    EXPECT_EQ(fill(button), levelOverBlack(PinwellPalette::grey102()));
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(IconButtons, FollowTheDesktopsReduceMotionSetting)
{
    DesktopReduceMotion desktop;
    desktop.reduce = true;
    auto* button =
        new PinwellIconButton(store, clock, image(Hugeicon::search), "Search cues", {}, nullptr);
    test::Host host(button);
    QTest::mouseMove(button, QPoint(16, 16));
    test::settle();
    EXPECT_EQ(button->hoverProgress(), 1.0);
    EXPECT_EQ(clock.activeTimerCount(), 0);

    // The setting is read when the pointer moves, not only when the button is made.
    desktop.reduce = false;
    QTest::mouseMove(host.window(), QPoint(2, 2));
    test::settle();
    EXPECT_EQ(button->hoverProgress(), 1.0);
    clock.advance(130ms);
    EXPECT_EQ(button->hoverProgress(), 0.0);
}

TEST_F(IconButtons, TooltipAndAccessibleNameAreTheLookedUpLabel)
{
    PinwellIconButton button(store, clock, image(Hugeicon::settings), "Settings", {}, nullptr);
    EXPECT_EQ(button.toolTip(), plainToolTip("Settings"));
    choose(AppLanguage::ar);
    EXPECT_EQ(button.toolTip(), plainToolTip("الإعدادات"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "الإعدادات");
    EXPECT_EQ(accessible->text(QAccessible::Description), "")
        << "a tooltip that repeats the name is not said again as the description";
    EXPECT_EQ(accessible->role(), QAccessible::Button);
}

TEST_F(IconButtons, AButtonWithAMenuSaysSoAndOpensItWhenPressedByAssistiveTechnology)
{
    auto* button = new PinwellIconButton(store, clock, image(Hugeicon::more), "File shelf");
    QMenu menu;
    menu.addAction(QStringLiteral("Select all"));
    button->setMenu(&menu);
    test::Host host(button);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(accessible->text(QAccessible::Name), "File shelf");
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
    menu.close();
}

TEST_F(IconButtons, SpaceAndReturnPressIt)
{
    int presses = 0;
    auto* button = new PinwellIconButton(
        store, clock, image(Hugeicon::close), "Close", [&] { ++presses; }, nullptr);
    test::Host host(button);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(presses, 2);
}

TEST_F(IconButtons, AButtonMadeWithoutAClockShowsItsHoverLookAtOnce)
{
    const PinwellIconButton::Look kit;
    PinwellIconButton::Look plate = kit;
    plate.hoverTint = PinwellPalette::grey600().lighter(125);
    plate.plate = PinwellPalette::white(0.06);
    plate.ring = PinwellPalette::clear();
    PinwellIconButton::Look none = plate;
    none.hoverTint = std::nullopt;
    none.plate = PinwellPalette::clear();
    const HoverLookCase cases[] = {
        {"the kit's own", kit, levelOverBlack(PinwellPalette::grey102()),
         levelOverBlack(PinwellPalette::grey950())},
        {"a faint plate", plate, levelOverBlack(PinwellPalette::white(0.06)),
         levelOverBlack(PinwellPalette::grey600().lighter(125))},
        {"nothing", none, 0, levelOverBlack(PinwellPalette::grey600())},
    };
    for (const HoverLookCase& c : cases) {
        auto* button = new PinwellIconButton(store, image(Hugeicon::search));
        button->setLook(c.look);
        QSignalSpy hovering(button, &PinwellIconButton::hoveringChanged);
        test::Host host(button);
        QTest::mouseMove(button, QPoint(16, 16));
        test::settle();
        EXPECT_EQ(button->hoverProgress(), 1.0) << c.name;
        EXPECT_EQ(fill(button), c.fillHovered) << c.name;
        EXPECT_NEAR(glyphLevel(button), c.glyphHovered, 2) << c.name;
        EXPECT_EQ(clock.activeTimerCount(), 0) << c.name;
        ASSERT_EQ(hovering.size(), 1) << c.name;
        EXPECT_TRUE(hovering.first().first().toBool()) << c.name;
        QTest::mouseMove(host.window(), QPoint(2, 2));
        test::settle();
        EXPECT_EQ(fill(button), 0) << c.name;
        EXPECT_NEAR(glyphLevel(button), levelOverBlack(PinwellPalette::grey600()), 2) << c.name;
        EXPECT_EQ(hovering.size(), 2) << c.name;
    }
}

TEST_F(IconButtons, AnEasedTintGoesFromItsRestColourToItsHoverColour)
{
    auto* button = new PinwellIconButton(store, image(Hugeicon::sort));
    button->setLook({.tint = PinwellPalette::white(0.68),
                     .hoverTint = PinwellPalette::white(0.88),
                     .plate = PinwellPalette::clear(),
                     .ring = PinwellPalette::clear()});
    button->easeHover(clock);
    button->setReduceMotion([] { return false; });
    test::Host host(button);
    const int rest = glyphLevel(button);
    EXPECT_NEAR(rest, levelOverBlack(PinwellPalette::white(0.68)), 2);
    QTest::mouseMove(button, QPoint(16, 16));
    test::settle();
    clock.advance(48ms);
    EXPECT_GT(glyphLevel(button), rest);
    EXPECT_LT(glyphLevel(button), levelOverBlack(PinwellPalette::white(0.88)) - 2);
    clock.advance(80ms);
    EXPECT_NEAR(glyphLevel(button), levelOverBlack(PinwellPalette::white(0.88)), 2);
    EXPECT_EQ(fill(button), 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(IconButtons, AGlyphThatFollowsReadingIsMirroredRightToLeftAndNoOtherIs)
{
    for (const bool followsReading : {true, false}) {
        auto* button = new PinwellIconButton(store, image(Hugeicon::search));
        PinwellIconButton::Look look = button->look();
        look.followsReading = followsReading;
        button->setLook(look);
        button->setFixedSize(24, 24);
        test::Host host(button);
        const QImage leftToRight = test::renderOnBlack(button);
        const QImage mirrored = leftToRight.mirrored(true, false);
        ASSERT_GT(largestDifference(leftToRight, mirrored), 100) << "the glyph is not symmetric";
        button->setLayoutDirection(Qt::RightToLeft);
        const QImage rightToLeft = test::renderOnBlack(button);
        // Drawn mirrored, the glyph's smoothed edges may round a level apart.
        EXPECT_LE(largestDifference(rightToLeft, followsReading ? mirrored : leftToRight), 2)
            << followsReading;
    }
}

TEST_F(IconButtons, KeyboardFocusShowsTheRingOfTheLook)
{
    PinwellIconButton::Look thin;
    thin.focusRingWidth = 0.75;
    thin.focusRingInset = 0.5;
    struct Ring {
        const char* name;
        PinwellIconButton::Look look;
        // Whether the ring covers the button's top row of pixels wholly.
        bool wholeAtTheEdge;
    };
    const int grey500 = levelOverBlack(PinwellPalette::grey500());
    for (const Ring& ring : {Ring{"the kit's", {}, true}, Ring{"a thin one", thin, false}}) {
        auto* button = new PinwellIconButton(store, std::nullopt);
        button->setLook(ring.look);
        test::Host host(button);
        host.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.window()));
        button->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(greyAt(test::renderOnBlack(button), 16, 1), 0) << ring.name;
        button->clearFocus();
        button->setFocus(Qt::TabFocusReason);
        const QImage focused = test::renderOnBlack(button);
        if (ring.wholeAtTheEdge) {
            EXPECT_NEAR(greyAt(focused, 16, 0), grey500, 2) << ring.name;
        } else {
            EXPECT_GT(greyAt(focused, 16, 0), 0) << ring.name;
            EXPECT_LT(greyAt(focused, 16, 0), grey500 / 2) << ring.name;
        }
        EXPECT_GT(greyAt(focused, 16, 1), 0) << ring.name;
        EXPECT_EQ(greyAt(focused, 16, 3), 0) << ring.name;
    }
}

TEST_F(IconButtons, AMarkSitsInTheTrailingTopCorner)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto* button = new PinwellIconButton(store, std::nullopt);
        button->setLayoutDirection(direction);
        test::Host host(button);
        const QImage unmarked = test::renderOnBlack(button);
        EXPECT_EQ(greyAt(unmarked, 26, 6), 0);
        button->setMarked(true);
        const QImage marked = test::renderOnBlack(button);
        const int trailing = direction == Qt::RightToLeft ? 6 : 26;
        const int leading = direction == Qt::RightToLeft ? 26 : 6;
        EXPECT_GT(greyAt(marked, trailing, 6), 200) << direction;
        EXPECT_EQ(greyAt(marked, leading, 6), 0) << direction;
    }
}

// The menu hangs below the button from its leading edge: its left edge under the button's left
// edge left to right, its right edge under the button's right edge right to left; near the
// screen's edge it stays on the screen.
TEST_F(IconButtons, WithAMenuAPressOpensItBelowTheButtonFromItsLeadingEdge)
{
    struct Case {
        Qt::LayoutDirection direction;
        // Where the button's window stands: in the screen's middle, or at its left edge.
        bool atTheScreensEdge;
    };
    for (const Case c : {Case{Qt::LeftToRight, false}, Case{Qt::RightToLeft, false},
                         Case{Qt::RightToLeft, true}}) {
        SCOPED_TRACE(std::to_string(c.direction) + (c.atTheScreensEdge ? " at the edge" : ""));
        auto* button = new PinwellIconButton(store, image(Hugeicon::sort));
        button->setLayoutDirection(c.direction);
        // Filled as it opens, as the dashboard's menus are.
        QMenu menu;
        menu.setLayoutDirection(c.direction);
        QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] {
            menu.clear();
            menu.addAction(QStringLiteral("Newest first, then the oldest"));
        });
        button->setMenu(&menu);
        test::Host host(button);
        const QRect screen = host.window()->screen()->availableGeometry();
        host.window()->move(c.atTheScreensEdge ? screen.topLeft() : screen.center());
        test::settle();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(16, 16));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }));
        const QRect shown = menu.geometry();
        const QRect area(button->mapToGlobal(QPoint()), button->size());
        EXPECT_EQ(shown.top(), area.bottom() + 1 + 2);
        ASSERT_GT(shown.width(), area.width());
        if (c.atTheScreensEdge)
            EXPECT_GE(shown.left(), screen.left());
        else if (c.direction == Qt::RightToLeft)
            EXPECT_EQ(shown.right(), area.right());
        else
            EXPECT_EQ(shown.left(), area.left());
        EXPECT_FALSE(button->isDown());
        menu.close();
    }
}

TEST_F(IconButtons, AnOwnerNamedButtonKeepsTheNameItWasGiven)
{
    PinwellIconButton button(store, image(Hugeicon::search));
    button.setAccessibleName(QStringLiteral("Grid zoom options"));
    setPlainToolTip(&button, QStringLiteral("Grid zoom"));
    choose(AppLanguage::ar);
    EXPECT_EQ(button.accessibleName(), "Grid zoom options");
    EXPECT_EQ(button.toolTip(), plainToolTip("Grid zoom"));
}

TEST(Divider, IsOnePixelOfFaintWhiteHiddenFromAssistiveTechnology)
{
    auto* divider = new PinwellDivider;
    test::Host host(divider, QSize(200, 40));
    divider->resize(160, divider->sizeHint().height());
    EXPECT_EQ(divider->height(), 1);
    const QImage image = test::renderOnBlack(divider);
    EXPECT_EQ(greyAt(image, 80, 0), levelOverBlack(PinwellPalette::whiteAlpha08()));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(divider);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().invisible);
}
