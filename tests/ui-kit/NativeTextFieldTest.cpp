#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "UiKitTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace pinwell;

namespace {

constexpr Qt::Alignment fieldRightAligned = Qt::AlignRight | Qt::AlignAbsolute;

Qt::Alignment fieldHorizontal(Qt::Alignment alignment)
{
    return alignment & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
}

// A window with the field and a button beside it, shown and active.
class Window {
public:
    explicit Window(PinwellNativeTextField* field)
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(field);
        column->addWidget(other);
        window.resize(300, 120);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        test::settle();
    }

    // Receives the key events the field passes on.
    class Catcher : public QWidget {
    public:
        QList<int> keys;

    protected:
        void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
    };

    Catcher window;
    QPushButton* other = new QPushButton("Other");
};

class NativeTextField : public test::LanguageTest {};

} // namespace

TEST_F(NativeTextField, ReturnSubmitsOnceAndEscapeIsLeftToTheWindow)
{
    int submits = 0;
    auto* field =
        new PinwellNativeTextField(store, "Search cues", "Search cues", true, [&] { ++submits; });
    Window window(field);
    field->field()->setFocus();
    QTest::keyClicks(field->field(), "hello");
    QTest::keyClick(field->field(), Qt::Key_Return);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(field->text(), "hello");
    QTest::keyClick(field->field(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(submits, 2);
    EXPECT_TRUE(window.window.keys.isEmpty());
    QTest::keyClick(field->field(), Qt::Key_Escape);
    EXPECT_EQ(window.window.keys, QList<int>{Qt::Key_Escape});
    EXPECT_EQ(submits, 2);
}

TEST_F(NativeTextField, TypingWritesEachChangeAndOutsideTextReplacesOnlyWhenDifferent)
{
    auto* field = new PinwellNativeTextField(store, "Search cues", "Search cues", false);
    Window window(field);
    QSignalSpy changes(field, &PinwellNativeTextField::textChanged);
    field->field()->setFocus();
    QTest::keyClicks(field->field(), "abc");
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes[2][0].toString(), "abc");

    field->field()->setCursorPosition(1);
    field->setText("abc"); // the owner echoes what was typed
    EXPECT_EQ(field->field()->cursorPosition(), 1);
    EXPECT_EQ(changes.count(), 3);
    field->setText("xyz");
    EXPECT_EQ(field->text(), "xyz");
    EXPECT_EQ(changes.count(), 3); // only edits are reported
}

// Assistive technology (a screen reader, dictation) sets the text through the accessibility
// interface: the owner hears of it as of typing.
TEST_F(NativeTextField, TextSetThroughAccessibilityIsReportedLikeTyping)
{
    auto* field = new PinwellNativeTextField(store, "Search cues", "Search cues", false);
    Window window(field);
    QSignalSpy changes(field, &PinwellNativeTextField::textChanged);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field->field());
    ASSERT_TRUE(accessible);
    accessible->setText(QAccessible::Value, "pricing");
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), "pricing");
    ASSERT_TRUE(accessible->editableTextInterface());
    accessible->editableTextInterface()->insertText(7, " page");
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes[1][0].toString(), "pricing page");
    EXPECT_EQ(field->text(), "pricing page");
}

TEST_F(NativeTextField, InArabicAFieldThatTakesFocusRequestsRunsRightToLeft)
{
    auto* taking = new PinwellNativeTextField(store, "Search cues", "Search cues", true);
    auto* plain = new PinwellNativeTextField(store, "Search cues", "Search cues", false);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->addWidget(taking);
    column->addWidget(plain);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const Qt::Alignment platformAlignment = plain->field()->alignment();

    choose(AppLanguage::ar);
    EXPECT_EQ(fieldHorizontal(taking->field()->alignment()), fieldRightAligned);
    EXPECT_EQ(taking->field()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(plain->field()->alignment(), platformAlignment);
    EXPECT_EQ(taking->field()->placeholderText(), "البحث في المذكّرات");
    EXPECT_EQ(plain->field()->placeholderText(), "البحث في المذكّرات");

    choose(AppLanguage::en);
    EXPECT_EQ(fieldHorizontal(taking->field()->alignment()), Qt::AlignLeft);
    EXPECT_EQ(taking->field()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(taking->field()->placeholderText(), "Search cues");
}

// A field of addresses follows the language's alignment, focus requests or not, and writes left
// to right in every language.
TEST_F(NativeTextField, AnAddressFieldIsRightAlignedInArabicAndWritesLeftToRight)
{
    for (const bool takesRequests : {true, false}) {
        SCOPED_TRACE(takesRequests);
        choose(AppLanguage::en);
        auto* address = new PinwellNativeTextField(store, "example.com", "Website", takesRequests);
        address->setLeftToRightContent(true);
        QWidget host;
        host.setLayoutDirection(Qt::RightToLeft); // the Arabic window around it
        auto* column = new QVBoxLayout(&host);
        column->addWidget(address);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        address->setText("example.com/garden/");

        const std::tuple<AppLanguage, Qt::Alignment> cases[] = {
            {AppLanguage::ar, fieldRightAligned},
            {AppLanguage::de, Qt::AlignLeft},
            {AppLanguage::ar, fieldRightAligned},
        };
        for (const auto& [language, alignment] : cases) {
            choose(language);
            EXPECT_EQ(fieldHorizontal(address->field()->alignment()), alignment);
            EXPECT_EQ(address->field()->layoutDirection(), Qt::LeftToRight);
        }
    }
}

TEST_F(NativeTextField, AFocusRequestIsMetAfterTheCurrentTurn)
{
    auto* field = new PinwellNativeTextField(store, "Search cues", "Search cues", true);
    Window window(field);
    window.other->setFocus();
    test::settle();
    field->setFocused(true);
    EXPECT_FALSE(field->field()->hasFocus()); // not yet
    test::settle();
    EXPECT_TRUE(field->field()->hasFocus());
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->focused());

    // Clicking elsewhere ends the editing.
    QSignalSpy focusChanges(field, &PinwellNativeTextField::focusedChanged);
    QTest::mouseClick(window.other, Qt::LeftButton);
    test::settle();
    EXPECT_FALSE(field->focused());
    EXPECT_FALSE(field->isEditing());
    ASSERT_EQ(focusChanges.count(), 1);
    EXPECT_FALSE(focusChanges[0][0].toBool());

    // A new request identifier repeats the request while `focused` is already true.
    field->setFocused(true);
    test::settle();
    EXPECT_TRUE(field->field()->hasFocus());
    window.other->setFocus();
    test::settle();
    EXPECT_FALSE(field->focused());
}

TEST_F(NativeTextField, ANewRequestIdentifierRepeatsARequestThatWasDropped)
{
    auto* field = new PinwellNativeTextField(store, "Search cues", "Search cues", true);
    Window window(field);
    window.other->setFocus();
    field->hide();
    field->setFocused(true); // dropped: the field is not shown
    test::settle();
    field->show();
    test::settle();
    EXPECT_TRUE(window.other->hasFocus());
    EXPECT_TRUE(field->focused());
    field->setFocusRequestID(QUuid::createUuid());
    test::settle();
    EXPECT_TRUE(field->field()->hasFocus());
}

TEST_F(NativeTextField, RequestsAreDroppedForDisabledOrNonRequestingFields)
{
    auto* disabled = new PinwellNativeTextField(store, "Search cues", "Search cues", true);
    Window window(disabled);
    window.other->setFocus();
    disabled->setEnabled(false);
    disabled->setFocused(true);
    test::settle();
    EXPECT_FALSE(disabled->field()->hasFocus());
    EXPECT_FALSE(disabled->field()->isEnabled());

    auto* ignoring = new PinwellNativeTextField(store, "Search cues", "Search cues", false);
    window.window.layout()->addWidget(ignoring);
    ignoring->setFocused(true);
    test::settle();
    EXPECT_FALSE(ignoring->field()->hasFocus());
}

TEST_F(NativeTextField, DrawsWhiteTextOnGreySelectionWithAGreyPlaceholder)
{
    auto* field = new PinwellNativeTextField(store, "Search cues", "Search cues", false);
    Window window(field);
    QTest::mouseClick(field->field(), Qt::LeftButton);
    test::settle();
    ASSERT_TRUE(field->field()->hasFocus());
    const QPalette palette = field->field()->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), PinwellPalette::grey(0.35));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::PlaceholderText),
              PinwellPalette::grey(0.6));
    EXPECT_FALSE(field->field()->hasFrame());
    EXPECT_EQ(field->field()->font().pixelSize(), 13);

    // The selection, drawn: grey 0.35 behind white text.
    field->setText("MMMMMMMM");
    field->field()->selectAll();
    const QImage image = test::renderOnBlack(field->field());
    int selectionGrey = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            selectionGrey += test::greyAt(image, x, y) == qRound(0.35 * 255);
    EXPECT_GT(selectionGrey, 200);
}

TEST_F(NativeTextField, AccessibleNameAndPlaceholderAreLookedUp)
{
    PinwellNativeTextField field(store, "Search cues", "Settings", false);
    EXPECT_EQ(field.field()->accessibleName(), "Settings");
    choose(AppLanguage::ar);
    EXPECT_EQ(field.field()->accessibleName(), "الإعدادات");
    EXPECT_EQ(field.field()->placeholderText(), "البحث في المذكّرات");
}

TEST_F(NativeTextField, ComposingTextIsLeftAlone)
{
    auto* field = new PinwellNativeTextField(store, "Search cues", "Search cues", true);
    Window window(field);
    choose(AppLanguage::ar);
    field->field()->setFocus();
    QSignalSpy changes(field, &PinwellNativeTextField::textChanged);
    QInputMethodEvent composing("にほ", {});
    QCoreApplication::sendEvent(field->field(), &composing);
    // Something resets the alignment while the input method composes: it stays as it is.
    field->field()->setAlignment(Qt::AlignLeft);
    test::settle();
    EXPECT_EQ(fieldHorizontal(field->field()->alignment()), Qt::AlignLeft);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(field->text(), "");

    QInputMethodEvent commit;
    commit.setCommitString("日本");
    QCoreApplication::sendEvent(field->field(), &commit);
    test::settle();
    EXPECT_EQ(field->text(), "日本");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(fieldHorizontal(field->field()->alignment()), fieldRightAligned);
}

// A right click opens the field's Undo, Copy and Paste menu as the program's dark menu, read from
// the right in Arabic.
TEST_F(NativeTextField, ItsEditingMenuIsTheProgramsDarkMenuMirroredInArabic)
{
    auto* field = new PinwellNativeTextField(store, "Search cues", "Search cues", false);
    Window shown(field);
    field->setText("text");
    choose(AppLanguage::ar);
    const QPoint inside = field->field()->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, inside, field->field()->mapToGlobal(inside));
    QCoreApplication::sendEvent(field->field(), &click);
    test::settle();
    QPointer<QMenu> menu;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<QMenu*>(widget); candidate && candidate->isVisible())
            menu = candidate;
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->layoutDirection(), Qt::RightToLeft);
    EXPECT_LT(menu->palette().color(QPalette::Window).lightness(), 64);
    EXPECT_GT(menu->palette().color(QPalette::WindowText).lightness(), 200);
    menu->close();
    test::settle();
}
