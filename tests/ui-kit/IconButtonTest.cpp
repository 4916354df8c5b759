#include "Eavesly/ReduceMotion.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Platform/fake/FakeClock.h"
#include "UiKitTestSupport.h"

#include <QAccessible>
#include <QTest>

using namespace pinwell;
using namespace std::chrono_literals;
using test::greyAt;
using test::levelOverBlack;

namespace {

class IconButtons : public test::SharedLanguageTest {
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

} // namespace

TEST_F(IconButtons, AreThirtyTwoSquareWithAGreyGlyphAndNoFillAtRest)
{
    int presses = 0;
    auto* button = new PinwellIconButton(
        LanguageStore::shared(), clock, Hugeicon::search, "Search cues", [&] { ++presses; },
        nullptr);
    test::Host host(button);
    EXPECT_EQ(button->size(), QSize(32, 32));
    EXPECT_EQ(fill(button), 0);
    EXPECT_NEAR(glyphLevel(button), levelOverBlack(PinwellPalette::grey600()), 2);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(16, 16));
    EXPECT_EQ(presses, 1);
}

TEST_F(IconButtons, HoverEasesInAndOutOverATwelfthOfASecond)
{
    auto* button = new PinwellIconButton(LanguageStore::shared(), clock, Hugeicon::search,
                                         "Search cues", {}, nullptr);
    button->setReduceMotion(false);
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
    auto* button = new PinwellIconButton(LanguageStore::shared(), clock, Hugeicon::search,
                                         "Search cues", {}, nullptr);
    button->setReduceMotion(true);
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
    auto* button = new PinwellIconButton(LanguageStore::shared(), clock, Hugeicon::search,
                                         "Search cues", {}, nullptr);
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
    PinwellIconButton button(LanguageStore::shared(), clock, Hugeicon::settings, "Settings", {},
                             nullptr);
    EXPECT_EQ(button.toolTip(), "Settings");
    choose(AppLanguage::ar);
    EXPECT_EQ(button.toolTip(), "الإعدادات");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "الإعدادات");
}

TEST_F(IconButtons, SpaceAndReturnPressIt)
{
    int presses = 0;
    auto* button = new PinwellIconButton(
        LanguageStore::shared(), clock, Hugeicon::close, "Close", [&] { ++presses; }, nullptr);
    test::Host host(button);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(presses, 2);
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
