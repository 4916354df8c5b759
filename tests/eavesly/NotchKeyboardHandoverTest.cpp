#include "Eavesly/NotchKeyboardHandover.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeKeyboardHold.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace eavesly;
using namespace std::chrono_literals;

namespace {

// A panel with a button and a text field, a hold and a clock; the window manager is played by
// the test: it activates the panel or does not.
class KeyboardHandoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&panel);
        column->addWidget(button);
        column->addWidget(field);
        panel.show();
        other.show();
        activate(other);
        handover.setServices(&hold, &clock);
        handover.takeInputFocus = [this] {
            ++focusTaken;
            activate(panel);
        };
        handover.hasInputFocus = [this] { return panel.isActiveWindow(); };
    }

    // The display tells of the new active window a moment later: wait for it.
    static void activate(QWidget& window)
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); }, 5000));
    }

    QWidget panel;
    QPushButton* button = new QPushButton("Type");
    QLineEdit* field = new QLineEdit;
    QWidget other; // the window in front
    pinwell::platform::FakeKeyboardHold hold;
    pinwell::platform::FakeClock clock;
    NotchKeyboardHandover handover{panel};
    int focusTaken = 0;
};

TEST_F(KeyboardHandoverTest, keysWaitUntilThePanelHasTheKeyboardAndATextFieldHasTheFocus)
{
    handover.begin();
    EXPECT_TRUE(hold.holding) << "the keys typed while the window manager works are held";
    button->setFocus();
    activate(panel);
    EXPECT_TRUE(hold.holding) << "a button is no place for typed text";
    field->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(hold.holding);
    EXPECT_EQ(hold.releases, 1);
    EXPECT_FALSE(handover.isWaiting());
    EXPECT_EQ(focusTaken, 0);
}

TEST_F(KeyboardHandoverTest, contentWithoutATextFieldGetsTheKeysAMomentAfterTheKeyboard)
{
    handover.begin();
    activate(panel);
    clock.advance(NotchKeyboardHandover::contentWait - 1ms);
    EXPECT_TRUE(hold.holding);
    clock.advance(1ms);
    EXPECT_FALSE(hold.holding);
}

TEST_F(KeyboardHandoverTest, aWindowManagerThatDoesNotHandTheKeyboardOverIsPassedBy)
{
    field->setFocus();
    handover.begin();
    clock.advance(NotchKeyboardHandover::windowManagerWait - 1ms);
    EXPECT_EQ(focusTaken, 0);
    clock.advance(1ms);
    EXPECT_EQ(focusTaken, 1);
    EXPECT_TRUE(panel.isActiveWindow());
    EXPECT_FALSE(hold.holding);
}

TEST_F(KeyboardHandoverTest, aPanelActivatedInTimeTakesNoFocusItself)
{
    field->setFocus();
    handover.begin();
    activate(panel);
    clock.advance(1s);
    EXPECT_EQ(focusTaken, 0);
    EXPECT_EQ(hold.releases, 1);
}

TEST_F(KeyboardHandoverTest, theHoldAHotKeyBeganEndsWhenThePanelIsReady)
{
    hold.hold(); // the hot key's press
    handover.begin();
    button->setFocus();
    activate(panel);
    EXPECT_TRUE(hold.holding) << "the running hold goes on until the field has the focus";
    EXPECT_EQ(hold.releases, 0);
    field->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(hold.holding);
}

TEST_F(KeyboardHandoverTest, keysHeldWhileTheWindowManagerTookTheFocusBackReachThePanel)
{
    field->setFocus();
    handover.begin();
    activate(panel);
    EXPECT_EQ(focusTaken, 0);
    handover.hasInputFocus = [] { return false; }; // focus went elsewhere meanwhile
    handover.end();
    handover.begin();
    EXPECT_FALSE(hold.holding) << "a panel that has the keyboard holds nothing";
}

TEST_F(KeyboardHandoverTest, givingTheKeyboardBackEndsTheHoldAndTheWaiting)
{
    handover.begin();
    handover.end();
    EXPECT_FALSE(hold.holding);
    EXPECT_FALSE(handover.isWaiting());
    clock.advance(1s);
    EXPECT_EQ(focusTaken, 0);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(KeyboardHandoverTest, withoutAHoldTheKeyboardIsStillTakenFromASlowWindowManager)
{
    handover.setServices(nullptr, &clock);
    field->setFocus();
    handover.begin();
    clock.advance(NotchKeyboardHandover::windowManagerWait);
    EXPECT_EQ(focusTaken, 1);
    EXPECT_EQ(hold.holds, 0);
}

} // namespace
