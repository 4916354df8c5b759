// Ctrl+Q quits from whichever window of the program has the keyboard, a dialog over a window
// included, and gives way to a control that takes every key.
#include "Pinwell/app/QuitKey.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// A field that takes every key while it has the keyboard, as the shortcut recorder does.
class KeyTakingField final : public QLineEdit {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }
};

// Shows `window`, gives it the keyboard and presses `keys` in its focused control.
void pressIn(QWidget& window, QKeyCombination keys)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
}

} // namespace

TEST(QuitKey, ctrlQQuitsFromAnyWindowThatHasTheKeyboard)
{
    int quits = 0;
    const QuitKey key(*qApp, [&quits] { ++quits; });

    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setFocus();
    pressIn(window, QKeyCombination(Qt::ControlModifier, Qt::Key_Q));
    EXPECT_EQ(quits, 1) << "from a text field of a window";

    pressIn(window, QKeyCombination(Qt::ControlModifier, Qt::Key_W));
    pressIn(window, QKeyCombination(Qt::Key_Q));
    EXPECT_EQ(quits, 1) << "other keys quit nothing";

    // A dialog of the window, as a cue's details are the dashboard's.
    QDialog details(&window);
    pressIn(details, QKeyCombination(Qt::ControlModifier, Qt::Key_Q));
    EXPECT_EQ(quits, 2) << "from a dialog over the window";
    details.hide();

    QWidget recording;
    auto* recorder = new KeyTakingField;
    recorder->setParent(&recording);
    recorder->setFocus();
    pressIn(recording, QKeyCombination(Qt::ControlModifier, Qt::Key_Q));
    EXPECT_EQ(quits, 2) << "a control that takes every key keeps Ctrl+Q";
    recording.hide();

    // The pill is a tool window: a person writing a cue over another application keeps their
    // draft when they press that application's Ctrl+Q.
    QWidget pill(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    auto* note = new QLineEdit(&pill);
    note->setFocus();
    pressIn(pill, QKeyCombination(Qt::ControlModifier, Qt::Key_Q));
    EXPECT_EQ(quits, 2) << "the pill's composer keeps Ctrl+Q from quitting";
}
