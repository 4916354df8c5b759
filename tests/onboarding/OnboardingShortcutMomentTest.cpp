/*
 * Checks the onboarding moment that shows the Open composer shortcut as key caps pressed in turn.
 * onboardingKeyLabels() turns a shortcut into cap names, and an empty list means it cannot be
 * shown, in which case the moment displays a hint instead. The animation runs on the fake clock,
 * so tests step through it by the millisecond and count active timers to see whether it has
 * stopped.
 */
#include "Pinwell/onboarding/OnboardingShortcutMoment.h"
#include "Pinwell/onboarding/OnboardingKeyRow.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Platform/fake/FakeClock.h"
#include "tests/support/EnglishLanguage.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using namespace std::chrono_literals;

// The first field is always 0, so the expected labels have to come from the key text and the
// modifiers.
CueShortcut shortcut(const QString& key, quint64 modifiers)
{
    return CueShortcut{0, key, modifiers};
}

TEST(OnboardingShortcutKeys, AreNamedAndOrderedAsTheShortcutIsWrittenElsewhere)
{
    const quint64 shiftSuper = CueShortcut::shift | CueShortcut::super;
    const quint64 everything =
        CueShortcut::control | CueShortcut::alt | CueShortcut::shift | CueShortcut::super;
    // Modifiers come out as Ctrl, Alt, Shift, Super whatever is combined, followed by the key in
    // upper case, "é" becoming "É". Unusable shortcuts give an empty list, not a partial one.
    const std::pair<std::optional<CueShortcut>, QStringList> cases[] = {
        {std::nullopt, {}},
        {shortcut("k", shiftSuper), {"Shift", "Super", "K"}},
        {shortcut("1", CueShortcut::control | CueShortcut::alt | CueShortcut::super),
         {"Ctrl", "Alt", "Super", "1"}},
        {shortcut("é", everything), {"Ctrl", "Alt", "Shift", "Super", "É"}},
        {shortcut("k", 0), {}},           // no modifier
        {shortcut("k", 0x10000), {}},     // caps lock alone counts for nothing
        {shortcut(",", shiftSuper), {}},  // not a letter or digit
        {shortcut("F1", shiftSuper), {}}, // more than one character
        {shortcut("", shiftSuper), {}},
    };
    for (const auto& [given, labels] : cases) {
        EXPECT_EQ(onboardingKeyLabels(given), labels) << labels.join('+').toStdString();
        // Skips the empty cases, where `given` may hold no shortcut to dereference.
        if (!labels.isEmpty()) {
            EXPECT_EQ(labels.join('+'), given->displayString());
        }
    }
}

struct ShortcutMoment : ::testing::Test {
    platform::FakeClock clock;
    test::EnglishLanguage english;
    std::unique_ptr<OnboardingShortcutMoment> moment;

    // Replaces any earlier moment and shows the new one.
    void open(std::optional<CueShortcut> given, bool reduceMotion = false)
    {
        moment =
            std::make_unique<OnboardingShortcutMoment>(english.store, given, clock, reduceMotion);
        moment->show();
        QCoreApplication::processEvents();
    }
    QString message() const { return moment->findChild<QLabel*>()->text(); }
};

TEST_F(ShortcutMoment, PressesEachKeyInTurnThenPausesAndStartsAgain)
{
    open(shortcut("k", CueShortcut::shift | CueShortcut::super));
    EXPECT_EQ(message(), "Open Composer from anywhere.");
    EXPECT_TRUE(moment->keyRow()->isVisibleTo(moment.get()));
    // The waits add up: Shift goes down at 850 ms and up at 1070, Super at 1430 and 1650, K at
    // 2010 and 2230. After another 360 ms gap the 850 ms pause starts over at 2590, so Shift is
    // pressed again at 3440. Splitting 850 into 849 and 1 pins the exact moment.
    const std::pair<std::chrono::milliseconds, std::optional<QString>> steps[] = {
        {849ms, std::nullopt}, {1ms, "Shift"}, {220ms, std::nullopt}, {360ms, "Super"},
        {220ms, std::nullopt}, {360ms, "K"},   {220ms, std::nullopt}, {360ms, std::nullopt},
        {849ms, std::nullopt}, {1ms, "Shift"},
    };
    for (const auto& [wait, pressed] : steps) {
        clock.advance(wait);
        EXPECT_EQ(moment->pressedKey(), pressed) << "after " << wait.count() << " ms";
    }
}

TEST_F(ShortcutMoment, WithReducedMotionTheKeysStayUp)
{
    open(shortcut("k", CueShortcut::shift | CueShortcut::super), true);
    clock.advance(10s);
    EXPECT_EQ(moment->pressedKey(), std::nullopt);
    // No timer may run at all, as opposed to one that ticks without pressing anything.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ShortcutMoment, WithoutAUsableShortcutSaysWhereToSetOne)
{
    // A missing shortcut and one whose key is neither letter nor digit must end up the same: hint
    // shown, key row hidden, no timer.
    for (const std::optional<CueShortcut>& given :
         {std::optional<CueShortcut>(), std::optional(shortcut(",", CueShortcut::super))}) {
        open(given);
        EXPECT_EQ(message(), "Set an Open composer shortcut in Settings → Shortcuts.");
        EXPECT_FALSE(moment->keyRow()->isVisibleTo(moment.get()));
        EXPECT_EQ(clock.activeTimerCount(), 0);
    }
}

TEST_F(ShortcutMoment, ANewShortcutRestartsWithAllKeysUpAndHidingStopsIt)
{
    open(shortcut("k", CueShortcut::super));
    clock.advance(850ms);
    EXPECT_EQ(moment->pressedKey(), "Super");
    // Super is down at this point. The change must lift it at once and begin a full 850 ms pause,
    // not carry on with the old rhythm.
    moment->setShortcut(shortcut("j", CueShortcut::control));
    EXPECT_EQ(moment->pressedKey(), std::nullopt);
    clock.advance(850ms);
    EXPECT_EQ(moment->pressedKey(), "Ctrl");
    moment->hide();
    // Hiding also lifts the pressed key, so no cap is left down.
    EXPECT_EQ(moment->pressedKey(), std::nullopt);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ShortcutMoment, CapsAreWideEnoughForTheirNamesAndReadLeftToRight)
{
    open(shortcut("k", CueShortcut::shift | CueShortcut::super));
    auto* row = static_cast<OnboardingKeyRow*>(moment->keyRow());
    // Caps keep the written order of the shortcut even in a right-to-left layout.
    row->setLayoutDirection(Qt::RightToLeft);
    const QList<QRect> caps = row->capRects();
    ASSERT_EQ(caps.size(), 3);
    EXPECT_LT(caps.at(0).x(), caps.at(1).x());
    // "K" is narrow enough to fall back to the minimum width, while the two longer names below
    // must widen their caps beyond their own text.
    EXPECT_EQ(caps.at(2).width(), OnboardingKeyRow::minimumCapWidth);
    const QFontMetrics metrics(pinwell::font(PinwellTextStyle::title, 25, english.store));
    EXPECT_GT(caps.at(0).width(), metrics.horizontalAdvance("Shift"));
    EXPECT_GT(caps.at(1).width(), metrics.horizontalAdvance("Super"));
    EXPECT_EQ(row->accessibleLabel(), "Open composer");
    EXPECT_EQ(row->accessibleValue(), "Shift+Super+K");
}

} // namespace
} // namespace pinwell
