/*
 * Checks how the placeholder, alignment and writing direction of text editors follow the language
 * of a LanguageStore. PinwellLocalizedEditorAlignment::apply() ties an editor to the store with an
 * optional placeholder and a flag that keeps the writing left to right. Adjustments are not made
 * on the spot but in a later turn of the event loop, so the tests change something, settle, and
 * only then read the editor. The last test drives a PinwellEditorDirectionBridge directly to look
 * at that delay.
 */
#include "Pinwell/ui-kit/PinwellEditorDirectionBridge.h"
#include "Pinwell/ui-kit/PinwellLocalizedEditorAlignment.h"
#include "Platform/UserDefaults.h"
#include "languages/CatalogFixture.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <gtest/gtest.h>

using pinwell::AppLanguage;
using pinwell::LanguageStore;
using pinwell::PinwellLocalizedEditorAlignment;

namespace {

// Without AlignAbsolute, Qt swaps left and right in a right-to-left widget, and AlignRight would
// then mean the left edge.
constexpr Qt::Alignment rightAligned = Qt::AlignRight | Qt::AlignAbsolute;

// Drops the vertical part but keeps AlignAbsolute, so an alignment that Qt mirrors does not
// compare equal to one fixed to an edge.
Qt::Alignment horizontal(Qt::Alignment alignment)
{
    return alignment & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
}

// Delivers the events already posted and then runs the event loop once, which lets a pending
// adjustment happen.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// GoogleTest builds a new fixture for each test, so a language chosen in one does not carry over
// to the next. The system language is fixed to en-US, which keeps the machine's own settings out
// of the results.
class EditorDirection : public ::testing::Test {
protected:
    void choose(AppLanguage language)
    {
        store.setSelection(language);
        settle();
    }

    // Must stay declared before the store, whose initializer dereferences it.
    std::unique_ptr<pinwell::platform::UserDefaults> defaults =
        pinwell::platform::UserDefaults::inMemory();
    LanguageStore store{*defaults, pinwell::SystemLanguagePreferences::fixed({"en-US"}, "en-US"),
                        &pinwell::test::fixtureCatalogTables()};
};

TEST_F(EditorDirection, LiveFieldFollowsEveryChangeOfLanguage)
{
    store.setSelection(AppLanguage::en);
    QLineEdit field;
    PinwellLocalizedEditorAlignment::apply(&field, QString("Search cues"), false, store);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    settle();
    EXPECT_EQ(field.placeholderText(), "Search cues");
    EXPECT_EQ(horizontal(field.alignment()), Qt::AlignLeft);
    EXPECT_EQ(field.layoutDirection(), Qt::LeftToRight);

    choose(AppLanguage::ar);
    EXPECT_EQ(field.placeholderText(), "البحث في المذكّرات");
    EXPECT_EQ(horizontal(field.alignment()), rightAligned);
    // Only the horizontal part is replaced; the field stays vertically centred.
    EXPECT_EQ(field.alignment() & Qt::AlignVertical_Mask, Qt::AlignVCenter);
    EXPECT_EQ(field.layoutDirection(), Qt::RightToLeft);

    choose(AppLanguage::ja);
    EXPECT_EQ(field.placeholderText(), "付箋を検索");
    EXPECT_EQ(horizontal(field.alignment()), Qt::AlignLeft);
    EXPECT_EQ(field.layoutDirection(), Qt::LeftToRight);
}

TEST_F(EditorDirection, AddressFieldsKeepWritingLeftToRight)
{
    QLineEdit address;
    // No placeholder, and the flag set: the field may move to the other edge, but its writing
    // direction must not turn.
    PinwellLocalizedEditorAlignment::apply(&address, std::nullopt, true, store);
    choose(AppLanguage::ar);
    EXPECT_EQ(horizontal(address.alignment()), rightAligned);
    EXPECT_EQ(address.layoutDirection(), Qt::LeftToRight);
    // Arabic letters would turn an ordinary field right to left, as the next test shows; here the
    // flag wins over the text.
    address.setText("مثال.com");
    settle();
    EXPECT_EQ(address.layoutDirection(), Qt::LeftToRight);
    choose(AppLanguage::fr);
    EXPECT_EQ(horizontal(address.alignment()), Qt::AlignLeft);
    EXPECT_EQ(address.layoutDirection(), Qt::LeftToRight);
}

TEST_F(EditorDirection, TypedTextKeepsTheDirectionOfItsScript)
{
    choose(AppLanguage::en);
    QLineEdit line;
    PinwellLocalizedEditorAlignment::apply(&line, std::nullopt, false, store);
    settle();
    // The language stays English, so the change of direction below comes from the text alone.
    line.setText("مرحبا بالعالم");
    settle();
    EXPECT_EQ(line.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(horizontal(line.alignment()), Qt::AlignLeft); // leading: the right edge here
    line.setText("hello");
    settle();
    EXPECT_EQ(line.layoutDirection(), Qt::LeftToRight);

    QTextEdit note;
    PinwellLocalizedEditorAlignment::apply(&note, QString("Note"), false, store);
    settle();
    // Each line becomes a text block of its own, so the two can differ in direction within one
    // editor.
    note.setPlainText("Buy milk\nاشتر الحليب");
    const QTextBlock first = note.document()->begin();
    EXPECT_EQ(first.textDirection(), Qt::LeftToRight);
    EXPECT_EQ(first.next().textDirection(), Qt::RightToLeft);
    EXPECT_EQ(note.placeholderText(), "Note");
}

TEST_F(EditorDirection, MultiLineEditorsAlignTrailingInArabic)
{
    QTextEdit rich;
    QPlainTextEdit plain;
    PinwellLocalizedEditorAlignment::apply(&rich, std::nullopt, false, store);
    PinwellLocalizedEditorAlignment::apply(&plain, QString("Note"), false, store);
    choose(AppLanguage::ar);
    // Both editor classes keep these settings in the default text option of their document, so one
    // loop can check them.
    for (QTextDocument* document : {rich.document(), plain.document()}) {
        EXPECT_EQ(horizontal(document->defaultTextOption().alignment()), rightAligned);
        EXPECT_EQ(document->defaultTextOption().textDirection(), Qt::RightToLeft);
    }
    EXPECT_EQ(plain.placeholderText(), "ملاحظة");
    // The position check below needs lines that have been laid out, hence a real size and a window
    // on screen.
    for (QWidget* editor : {static_cast<QWidget*>(&rich), static_cast<QWidget*>(&plain)}) {
        editor->resize(400, 200);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    }
    rich.setPlainText("Latin text");
    plain.setPlainText("Latin text");
    settle();
    for (QTextDocument* document : {rich.document(), plain.document()}) {
        const QTextBlock block = document->begin();
        // Latin text does not turn the block back, because the option asks for right to left
        // instead of detecting it.
        EXPECT_EQ(block.textDirection(), Qt::RightToLeft);
        // The line sits at the right edge of the text area.
        const QTextLine line = block.layout()->lineAt(0);
        ASSERT_TRUE(line.isValid());
        // naturalTextRect() covers just the text while width() is the whole line: in an editor 400
        // wide, the text has to begin beyond roughly 200.
        EXPECT_GT(line.naturalTextRect().left(), line.width() / 2);
    }

    choose(AppLanguage::de);
    for (QTextDocument* document : {rich.document(), plain.document()}) {
        EXPECT_EQ(horizontal(document->defaultTextOption().alignment()), Qt::AlignLeft);
        // Back in a left-to-right language, each block again finds its direction from its own
        // text.
        EXPECT_EQ(document->defaultTextOption().textDirection(), Qt::LayoutDirectionAuto);
    }
}

TEST_F(EditorDirection, SettingsChangedBehindItsBackComeBack)
{
    choose(AppLanguage::ar);
    QLineEdit field;
    PinwellLocalizedEditorAlignment::apply(&field, std::nullopt, false, store);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    settle();
    ASSERT_EQ(horizontal(field.alignment()), rightAligned);
    // Changes the field directly, with no change of language to prompt an adjustment.
    field.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The correction comes some time after the change, so wait for it instead of reading at once.
    EXPECT_TRUE(
        pinwell::test::spinUntil([&] { return horizontal(field.alignment()) == rightAligned; }));
}

TEST_F(EditorDirection, WaitsForAnInputMethodCompositionToEnd)
{
    choose(AppLanguage::ar);
    QLineEdit field;
    PinwellLocalizedEditorAlignment::apply(&field, std::nullopt, false, store);
    settle();
    ASSERT_EQ(horizontal(field.alignment()), rightAligned);

    // Preedit text without a commit string leaves the composition open.
    QInputMethodEvent composing("にほ", {});
    QCoreApplication::sendEvent(&field, &composing);
    choose(AppLanguage::ja);
    // choose() has already settled, so the adjustment had its chance to run and was held back.
    EXPECT_EQ(horizontal(field.alignment()), rightAligned);

    // An event with no preedit text and a commit string ends the composition, after which the held
    // adjustment goes through.
    QInputMethodEvent committed;
    committed.setCommitString("日本");
    QCoreApplication::sendEvent(&field, &committed);
    settle();
    EXPECT_EQ(field.text(), "日本");
    EXPECT_EQ(horizontal(field.alignment()), Qt::AlignLeft);
    EXPECT_EQ(field.layoutDirection(), Qt::LeftToRight);
}

TEST_F(EditorDirection, ReadOnlyFieldsAreLeftAlone)
{
    QLineEdit field;
    // Set before apply(), so the field is already read-only when it is tied to the store.
    field.setReadOnly(true);
    PinwellLocalizedEditorAlignment::apply(&field, std::nullopt, false, store);
    choose(AppLanguage::ar);
    EXPECT_EQ(horizontal(field.alignment()), Qt::AlignLeft);
    EXPECT_EQ(field.layoutDirection(), Qt::LeftToRight);
}

TEST_F(EditorDirection, RequestsWithinOneTurnLeadToOneAdjustment)
{
    QLineEdit field;
    pinwell::PinwellEditorDirectionBridge bridge(&field);
    // The bridge lives on the stack, so it must not remain a child that the field would delete. It
    // goes on adjusting the field without being its child.
    bridge.setParent(nullptr);
    bridge.update(true, std::nullopt, false);
    bridge.update(false, std::nullopt, false);
    // The last request counts: right alignment from the first argument, left-to-right writing from
    // the third.
    bridge.update(true, std::nullopt, true);
    EXPECT_TRUE(bridge.isAdjustmentPending());
    // Still the default alignment, since nothing is applied before the event loop runs.
    EXPECT_EQ(horizontal(field.alignment()), Qt::AlignLeft);
    settle();
    EXPECT_FALSE(bridge.isAdjustmentPending());
    EXPECT_EQ(horizontal(field.alignment()), rightAligned);
    EXPECT_EQ(field.layoutDirection(), Qt::LeftToRight);
}

} // namespace
