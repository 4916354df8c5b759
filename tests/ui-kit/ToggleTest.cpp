/*
 * Checks the toggle's layout, its look, its input and what it tells assistive technology. The look
 * is read from pixels: a toggle is rendered over black, sampled at the two places the knob can
 * take, and compared with palette colours converted to the same scale by levelOverBlack. Toggles
 * put in a Host become children of its window, which deletes them, so the tests create them with
 * new and never free them. State is changed by clicks, keys, setOn or the accessible press action,
 * and then read back from the toggle.
 */
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellToggle.h"
#include "UiKitTestSupport.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace pinwell;
using test::greyAt;
using test::levelOverBlack;

namespace {

class Toggles : public test::LanguageTest {
protected:
    // The grey levels at the centres of the knob's two possible places: one shows the knob, the
    // other the track.
    struct SwitchLook {
        int leading;
        int trailing;
    };

    // Samples both places and orders them by reading direction, so that callers can compare
    // leading and trailing without asking which side that is.
    SwitchLook look(PinwellToggle* toggle)
    {
        const QImage image = test::renderOnBlack(toggle);
        const QRect track = toggle->switchRect();
        const int y = track.center().y();
        // Each sample lies ten pixels in from its end of the track, half of the 20-pixel height.
        // QRect::right() is the last pixel inside, hence 9 on that side: a track from 266 to 299
        // is sampled at 276 and 290.
        const int left = greyAt(image, track.left() + 10, y);
        const int right = greyAt(image, track.right() - 9, y);
        if (toggle->layoutDirection() == Qt::RightToLeft)
            return {right, left};
        return {left, right};
    }
};

// The brightest pixel of the label's text.
int labelLevel(PinwellToggle* toggle)
{
    const QImage image = test::renderOnBlack(toggle);
    const QRect area = toggle->labelWidget()->geometry();
    // Smoothed letter edges are dimmer than the text's colour, so the brightest pixel is the one
    // that shows the colour and opacity in full.
    int best = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, greyAt(image, x, y));
    return best;
}

} // namespace

TEST_F(Toggles, DrawTheSwitchAfterTheLabelAndFlipOnAClickAnywhereInTheRow)
{
    auto* toggle = new PinwellToggle(store, "Sound");
    test::Host host(toggle, QSize(360, 80));
    // Wider than its natural size, so that the checks below prove the switch goes to the far edge
    // and not just next to the label.
    toggle->resize(300, toggle->sizeHint().height());
    test::settle();
    EXPECT_EQ(toggle->switchRect().size(), QSize(34, 20));
    EXPECT_EQ(toggle->switchRect().right(), toggle->width() - 1);
    EXPECT_GE(toggle->switchRect().left() - toggle->labelWidget()->geometry().right(), 16 + 12);

    // While off, the knob is at the leading place and the track shows at the trailing one.
    // Switching on swaps them and changes both colours.
    const SwitchLook off = look(toggle);
    EXPECT_EQ(off.leading, levelOverBlack(PinwellPalette::grey600())); // the knob
    EXPECT_EQ(off.trailing, levelOverBlack(PinwellPalette::grey125()));

    // A click on the label toggles too.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->labelWidget()->geometry().center());
    EXPECT_TRUE(toggle->isOn());
    const SwitchLook on = look(toggle);
    EXPECT_EQ(on.leading, levelOverBlack(PinwellPalette::grey880()));
    EXPECT_EQ(on.trailing, 0); // the black knob

    // The second click lands on the switch itself and turns the toggle off again, so both parts of
    // the row work in both directions.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->switchRect().center());
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(Toggles, SpaceAndReturnFlipIt)
{
    auto* toggle = new PinwellToggle(store, "Sound");
    test::Host host(toggle);
    // The toggle gets the focus as if reached by Tab, the way a keyboard user would come to it.
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle->isOn());
    QTest::keyClick(toggle, Qt::Key_Return);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(Toggles, InRightToLeftTheRowMirrorsAndTheKnobSitsOnTheLeftWhenOn)
{
    choose(AppLanguage::ar);
    auto* toggle = new PinwellToggle(store, "Sound");
    test::Host host(toggle, QSize(360, 80));
    // The direction is set on the window and reaches the toggle by inheritance; the test does not
    // rely on the language choice for it.
    host.window()->setLayoutDirection(Qt::RightToLeft);
    toggle->resize(300, toggle->sizeHint().height());
    test::settle();
    EXPECT_EQ(toggle->switchRect().left(), 0);
    EXPECT_GT(toggle->labelWidget()->geometry().left(), toggle->switchRect().right());
    toggle->setOn(true);
    // Sampled by screen side and not through `look`, which would swap the two values and hide
    // which side the knob is on.
    const QImage image = test::renderOnBlack(toggle);
    const QRect track = toggle->switchRect();
    EXPECT_EQ(greyAt(image, track.left() + 10, track.center().y()), 0); // knob on the left
    EXPECT_EQ(greyAt(image, track.right() - 9, track.center().y()),
              levelOverBlack(PinwellPalette::grey880()));
}

TEST_F(Toggles, DimAsAWholeOrKeepTheLabelReadableWhenDisabled)
{
    auto* plain = new PinwellToggle(store, "Sound");
    test::Host host(plain);
    plain->setOn(true);
    plain->setEnabled(false);
    EXPECT_EQ(plain->labelOpacity(), 0.42);
    EXPECT_EQ(plain->switchOpacity(), 0.42);
    // The toggle is on, so the leading sample is the track. The knob is black and would read 0 at
    // any opacity.
    EXPECT_EQ(look(plain).leading, levelOverBlack(PinwellPalette::grey880(), 0.42));
    // White text at 0.42 gives 107.1 of 255; the tolerance of 2 leaves room for rounding while
    // blending.
    EXPECT_NEAR(labelLevel(plain), 0.42 * 255, 2);

    // This style changes the label only, from 0.42 to 0.85 or about 217 of 255. The switch stays
    // at 0.42. It is set while the toggle is disabled and has to show at once.
    plain->setToggleStyle({true});
    EXPECT_NEAR(labelLevel(plain), 0.85 * 255, 2);
    EXPECT_EQ(plain->labelOpacity(), 0.85);
    EXPECT_EQ(plain->switchOpacity(), 0.42);
    // The label keeps its colour: only its opacity changes.
    EXPECT_EQ(plain->labelWidget()->palette().color(QPalette::Disabled, QPalette::WindowText),
              QColor(Qt::white));
    EXPECT_EQ(look(plain).leading, levelOverBlack(PinwellPalette::grey880(), 0.42));

    // Enabling brings both parts back to full strength, although the style is still set.
    plain->setEnabled(true);
    EXPECT_EQ(plain->labelOpacity(), 1.0);
    EXPECT_EQ(labelLevel(plain), 255);
    EXPECT_EQ(look(plain).leading, levelOverBlack(PinwellPalette::grey880()));

    // Counts signals instead of reading the state, so that even a flip there and back would be
    // noticed.
    QSignalSpy flips(plain, &QAbstractButton::toggled);
    plain->setEnabled(false);
    QTest::mouseClick(plain, Qt::LeftButton, {}, plain->switchRect().center());
    EXPECT_EQ(flips.count(), 0);
}

TEST_F(Toggles, AnnounceTheLookedUpOnOrOffAsTheirValue)
{
    PinwellToggle toggle(store, "Sound");
    // Qt keeps and frees this interface, so the test must not delete it. The same one is used
    // throughout and has to report the current state each time.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&toggle);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Sound");
    EXPECT_EQ(accessible->text(QAccessible::Value), "Off");
    EXPECT_TRUE(accessible->state().checkable);
    EXPECT_FALSE(accessible->state().checked);
    toggle.setOn(true);
    EXPECT_EQ(accessible->text(QAccessible::Value), "On");
    EXPECT_TRUE(accessible->state().checked);
    // The value is looked up again in the new language while the state stays on, so the text
    // changes without a flip.
    choose(AppLanguage::ar);
    EXPECT_EQ(accessible->text(QAccessible::Value), "مفعّل");
    // Pressing through the accessible interface flips the toggle as a click does.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(accessible->text(QAccessible::Value), "غير مفعّل");
}

TEST_F(Toggles, TakeAnyWidgetAsTheirLabel)
{
    auto* label = new QWidget;
    auto* column = new QVBoxLayout(label);
    column->addWidget(new QLabel("Return sound"));
    column->addWidget(new QLabel("Plays when a cue comes back."));
    auto* toggle = new PinwellToggle(store, label, PinwellToggleStyle{true});
    test::Host host(toggle, QSize(400, 100));
    EXPECT_EQ(toggle->labelWidget(), label);
    // The toggle becomes the label's parent and so its owner.
    EXPECT_EQ(label->parentWidget(), toggle);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toggle);
    // The name is put together from the texts of the labels inside, in order and joined with a
    // comma.
    EXPECT_EQ(accessible->text(QAccessible::Name), "Return sound, Plays when a cue comes back.");
    QTest::mouseClick(toggle, Qt::LeftButton, {}, label->geometry().center());
    EXPECT_TRUE(toggle->isOn());
}
