#include "Pinwell/ui-kit/KeyboardFocus.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "UiKitTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace pinwell;

namespace {

// Three buttons in a row of the focus chain, in a window with the application's Tab filter.
class TabFocus : public test::LanguageTest {
protected:
    void SetUp() override
    {
        test::LanguageTest::SetUp();
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        for (PinwellButton*& button : buttons) {
            button = new PinwellButton(store, "Save", PinwellSecondaryButtonStyle{});
            layout->addWidget(button);
        }
        host = std::make_unique<test::Host>(column);
        host->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host->window()));
    }

    int edgeOf(PinwellButton* button) const
    {
        return test::greyAt(test::renderOnBlack(button), button->width() / 2, 0);
    }

    TabFocusFilter filter{*qApp};
    std::array<PinwellButton*, 3> buttons{};
    std::unique_ptr<test::Host> host;
};

} // namespace

TEST_F(TabFocus, FocusMovedOnFromAButtonHiddenByItsClickShowsNoRing)
{
    const int restingEdge = edgeOf(buttons[1]);
    QObject::connect(buttons[0], &QAbstractButton::clicked, buttons[0], &QWidget::hide);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    ASSERT_TRUE(buttons[0]->isHidden());
    ASSERT_TRUE(buttons[1]->hasFocus()) << "Qt moves focus off the hidden button";
    EXPECT_FALSE(buttons[1]->hasKeyboardFocus());
    EXPECT_EQ(edgeOf(buttons[1]), restingEdge);
}

TEST_F(TabFocus, TabAndShiftTabStillRing)
{
    const int restingEdge = edgeOf(buttons[1]);
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from;
        int to;
    };
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 0, 1},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 2, 1},
    };
    for (const Case& c : cases) {
        // Focus given with the pointer first, so the ring can only come from the key.
        QTest::mouseClick(buttons[c.from], Qt::LeftButton);
        ASSERT_TRUE(buttons[c.from]->hasFocus()) << c.name;
        ASSERT_FALSE(buttons[c.from]->hasKeyboardFocus()) << c.name;
        QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
        ASSERT_TRUE(buttons[c.to]->hasFocus()) << c.name;
        EXPECT_TRUE(buttons[c.to]->hasKeyboardFocus()) << c.name;
        EXPECT_GT(edgeOf(buttons[c.to]), restingEdge + 40) << c.name;
    }
}

TEST_F(TabFocus, FocusMovedOnAfterAClickShowsNoRingEvenAfterTabbing)
{
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QTest::keyClick(buttons[1], Qt::Key_Tab);
    ASSERT_TRUE(buttons[2]->hasKeyboardFocus());
    // The person then clicks a button that goes away: focus moves on, without a ring.
    QObject::connect(buttons[0], &QAbstractButton::clicked, buttons[0], &QWidget::hide);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    ASSERT_TRUE(buttons[1]->hasFocus());
    EXPECT_FALSE(buttons[1]->hasKeyboardFocus());
}

// A button the keyboard pressed that goes away hands its focus on with the ring: the person is
// working from the keyboard and must see where the focus went.
TEST_F(TabFocus, FocusMovedOnFromAButtonTheKeyboardPressedShowsTheRing)
{
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QTest::keyClick(buttons[1], Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(buttons[0]->hasKeyboardFocus());
    QObject::connect(buttons[0], &QAbstractButton::clicked, buttons[0], &QWidget::hide);
    QTest::keyClick(buttons[0], Qt::Key_Space);
    ASSERT_TRUE(buttons[0]->isHidden());
    ASSERT_TRUE(buttons[1]->hasFocus());
    EXPECT_TRUE(buttons[1]->hasKeyboardFocus());
}
