// The composer's keyboard: the field that takes the keys when it opens, once the place has been
// read, after a choice in the wake menu and after a reminder is accepted; Return and Ctrl+Return
// leave the cue from anywhere in it.
#include "ComposerViewFixture.h"
#include "Pinwell/composer/BrowserWakeScopePickerView.h"
#include "Pinwell/composer/CueTypeSelector.h"
#include "Pinwell/composer/LeaveButton.h"
#include "Pinwell/composer/NoteForm.h"
#include "Platform/fake/AnswerGate.h"
#include "tests/support/EnglishLanguage.h"
#include "tests/support/notch-model/FakePlaceQueries.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

namespace pinwell::test::composer {
namespace {

class ComposerFocusTest : public ComposerViewTest {
protected:
    void SetUp() override
    {
        ComposerViewTest::SetUp();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        t.settle();
    }

    QString focused() const
    {
        const QWidget* widget = QApplication::focusWidget();
        return widget ? widget->objectName() : QString();
    }
    void clearFocus()
    {
        view->setFocus();
        t.settle();
    }
    // Chooses the wake menu's row `row` with the pointer and answers the menu, closed.
    QMenu* chooseInWakeMenu(int row)
    {
        BrowserWakeScopePickerView* picker = view->wakeScopePicker();
        QTest::mouseClick(picker, Qt::LeftButton);
        QMenu* menu = picker->openedMenu();
        if (!menu)
            return nullptr;
        menu->actions()[row]->trigger();
        menu->close();
        return menu;
    }
    // The desktop gives the keyboard back to the composer's window once the menu has gone.
    bool keyboardBack()
    {
        view->activateWindow();
        const bool active = QTest::qWaitForWindowActive(view.get());
        t.settle();
        return active;
    }
};

TEST_F(ComposerFocusTest, TheNoteFieldTakesTheKeysOnceThePlaceHasBeenRead)
{
    platform::AnswerGate gate;
    FakePlaceQueries places;
    vm.setPlaceQueries(&places);
    places.refresh = [&](PinwellContext) -> QCoro::Task<std::optional<PinwellContext>> {
        co_await gate.wait();
        co_return fileManagerFolder(true);
    };
    gate.hold();
    clearFocus();
    vm.openComposer(fileManagerFolder(false), false);
    t.settle();
    ASSERT_TRUE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_NE(focused(), QString("noteField")) << "the field waits for the place";
    gate.release();
    t.settle();
    EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_EQ(focused(), QString("noteField"));
}

TEST_F(ComposerFocusTest, TheLinkFormGivesTheKeysToWhatIsStillToBeTyped)
{
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("linkField")},
        {QStringLiteral("https://example.com/soil.html"), QStringLiteral("linkMessageField")},
    };
    for (const auto& [address, field] : cases) {
        vm.selectComposerType(AttachmentType::note);
        vm.drafts().setLinkDraft(address);
        clearFocus();
        vm.selectComposerType(AttachmentType::link);
        t.settle();
        EXPECT_EQ(focused(), field) << address.toStdString();
    }
    QTest::keyClicks(QApplication::focusWidget(), "Read before planting");
    EXPECT_EQ(vm.drafts().linkDraft(), QString("https://example.com/soil.html"));
    EXPECT_EQ(vm.drafts().linkMessageDraft(), QString("Read before planting"));
}

TEST_F(ComposerFocusTest, AChoiceInTheWakeMenuLeavesTheKeysInTheNote)
{
    vm.openComposer(browserPage(QStringLiteral("https://example.com/news")), false);
    t.settle();
    ASSERT_EQ(focused(), QString("noteField"));
    QMenu* menu = chooseInWakeMenu(1);
    ASSERT_TRUE(menu);
    // Keys typed before the program let the keyboard go still arrive at the menu's window.
    for (const char key : std::string_view("Water the "))
        QTest::keyClick(menu->windowHandle(), key);
    ASSERT_TRUE(keyboardBack());
    EXPECT_EQ(vm.selectedWakeScope(), PinWellScope::website);
    EXPECT_EQ(focused(), QString("noteField"));
    QTest::keyClicks(QApplication::focusWidget(), "basil");
    EXPECT_EQ(vm.drafts().noteDraft(), QString("Water the basil"));
}

// A click on a tab (the one shown too) and a choice in the wake menu leave the keys in the
// form's field, the checklist's step among them.
TEST_F(ComposerFocusTest, EveryTabAndMenuChoiceLeavesTheKeysInTheFormsField)
{
    vm.openComposer(browserPage(QStringLiteral("https://example.com/news")), false);
    t.settle();
    const std::pair<AttachmentType, QString> cases[] = {
        {AttachmentType::checklist, QStringLiteral("checklistRow")},
        {AttachmentType::link, QStringLiteral("linkField")},
        {AttachmentType::note, QStringLiteral("noteField")},
    };
    for (const auto& [type, field] : cases) {
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(view->typeSelector()->button(type), Qt::LeftButton);
            t.settle();
            EXPECT_EQ(focused(), field) << "click " << click;
        }
    }
    QTest::mouseClick(view->typeSelector()->button(AttachmentType::checklist), Qt::LeftButton);
    t.settle();
    ASSERT_TRUE(chooseInWakeMenu(1));
    ASSERT_TRUE(keyboardBack());
    EXPECT_EQ(vm.selectedWakeScope(), PinWellScope::website);
    ASSERT_EQ(focused(), QString("checklistRow"));
    QTest::keyClicks(QApplication::focusWidget(), "Compare the plans");
    EXPECT_EQ(vm.checklist().checklistDrafts().value(0), QString("Compare the plans"));
}

// The pill around the composer takes the keyboard from a click on anything that does not take it
// itself; keys typed at once after a click on a tab, read before any timer runs, reach the field.
TEST_F(ComposerFocusTest, KeysTypedRightAfterATabClickReachTheFormsField)
{
    view->setFocusPolicy(Qt::StrongFocus);
    vm.openComposer(browserPage(QStringLiteral("https://example.com/news")), false);
    t.settle();
    struct Case {
        AttachmentType from;
        AttachmentType tab;
        QString field;
        std::function<QString()> typed;
    };
    const Case cases[] = {
        {AttachmentType::note, AttachmentType::note, QStringLiteral("noteField"),
         [&] { return vm.drafts().noteDraft(); }},
        {AttachmentType::note, AttachmentType::checklist, QStringLiteral("checklistRow"),
         [&] { return vm.checklist().checklistDrafts().value(0); }},
        {AttachmentType::checklist, AttachmentType::checklist, QStringLiteral("checklistRow"),
         [&] { return vm.checklist().checklistDrafts().value(0); }},
        {AttachmentType::checklist, AttachmentType::link, QStringLiteral("linkField"),
         [&] { return vm.drafts().linkDraft(); }},
        {AttachmentType::link, AttachmentType::link, QStringLiteral("linkField"),
         [&] { return vm.drafts().linkDraft(); }},
        {AttachmentType::link, AttachmentType::note, QStringLiteral("noteField"),
         [&] { return vm.drafts().noteDraft(); }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString() + " after " + std::to_string(int(c.from)));
        QTest::mouseClick(view->typeSelector()->button(c.from), Qt::LeftButton);
        t.settle();
        // Each form keeps what earlier rounds typed into it: this round's words come last.
        const QString typed = QStringLiteral(" label tray %1").arg(++round);
        QTest::mouseClick(view->typeSelector()->button(c.tab), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), typed);
        EXPECT_EQ(focused(), c.field);
        t.settle();
        EXPECT_TRUE(c.typed().endsWith(typed)) << c.typed().toStdString();
        EXPECT_EQ(focused(), c.field);
    }
}

// While the page's address is being read the message has the keys, so that what is typed at
// once is not taken for an address; the address fills its own field. A read that finds none
// gives the keys to the empty address field.
TEST_F(ComposerFocusTest, TheLinkFormKeepsTheKeysOffAnAddressOnItsWay)
{
    platform::AnswerGate gate;
    FakePlaceQueries places;
    std::optional<QString> shown;
    places.linkAutofill = [&](const PinwellContext&) -> std::optional<LinkAutofillReader> {
        return LinkAutofillReader([&]() -> QCoro::Task<std::optional<QString>> {
            co_await gate.wait();
            co_return shown;
        });
    };
    vm.setPlaceQueries(&places);
    const PinwellContext page = browserPage(QStringLiteral("https://example.com/soil.html"));
    for (const bool found : {true, false}) {
        SCOPED_TRACE(found);
        vm.dismiss();
        vm.drafts().setLinkDraft(QString());
        vm.drafts().setLinkMessageDraft(QString());
        vm.linkAutofill().forget();
        shown = found ? page.urlString : std::nullopt;
        gate.hold();
        clearFocus();
        vm.openComposer(page, false);
        vm.selectComposerType(AttachmentType::link);
        t.settle();
        ASSERT_TRUE(vm.linkAutofill().isReading());
        EXPECT_EQ(focused(), QString("linkMessageField"));
        if (found)
            QTest::keyClicks(QApplication::focusWidget(), "Read before ");
        gate.release();
        t.settle();
        EXPECT_FALSE(vm.linkAutofill().isReading());
        EXPECT_EQ(focused(), found ? QString("linkMessageField") : QString("linkField"));
        if (found) {
            QTest::keyClicks(QApplication::focusWidget(), "planting");
            EXPECT_EQ(vm.drafts().linkMessageDraft(), QString("Read before planting"));
            EXPECT_EQ(vm.drafts().linkDraft(), *page.urlString);
        }
    }
}

// The leave button opens the picker while no file is chosen and keeps the keyboard; the file
// chosen there, or dropped, leaves the keys in its message, where a space is a space.
TEST_F(ComposerFocusTest, AChosenFileLeavesTheKeysInItsMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    t.files.putFile(path, 17);
    vm.selectComposerType(AttachmentType::file);
    t.settle();
    LeaveButton* leave = view->leaveButton();
    leave->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(leave->hasFocus());
    ASSERT_TRUE(vm.acceptsFileDrop({QUrl::fromLocalFile(path)}));
    t.settle();
    EXPECT_EQ(focused(), QString("fileMessageField"));
    QTest::keyClicks(QApplication::focusWidget(), "see page three");
    t.settle();
    EXPECT_EQ(vm.drafts().fileMessageDraft(), QString("see page three"));
    EXPECT_TRUE(t.repository.cues.isEmpty()) << "a key left the cue";
}

TEST_F(ComposerFocusTest, AnAcceptedReminderLeavesTheKeysInTheNoteAndReturnLeavesIt)
{
    QTest::keyClicks(QApplication::focusWidget(), "call Anna tomorrow at 9am");
    t.advance(NoteForm::readingPause);
    auto* suggestion = view->form()->findChild<QPushButton*>("reminderSuggestion");
    ASSERT_TRUE(suggestion);
    suggestion->setFocus(Qt::TabFocusReason);
    QTest::keyClick(suggestion, Qt::Key_Space);
    t.settle();
    EXPECT_EQ(focused(), QString("noteField"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_TRUE(t.repository.cues.first().noteReminderAt.has_value());
}

TEST_F(ComposerFocusTest, ReturnAndCtrlReturnLeaveTheNoteFromAnywhereInTheComposer)
{
    struct Case {
        const char* note;
        Qt::KeyboardModifiers modifiers;
        bool fromTheField;
    };
    const Case cases[] = {
        {"first", Qt::NoModifier, false},
        {"second", Qt::ControlModifier, false},
        {"third", Qt::ControlModifier, true},
    };
    for (const Case& c : cases) {
        vm.openComposer(editorPlace(), false);
        t.settle();
        vm.drafts().setNoteDraft(QString::fromUtf8(c.note));
        if (!c.fromTheField)
            clearFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, c.modifiers);
        t.settle();
        EXPECT_EQ(t.repository.cues.last().payload.summary(test::englishLanguage()),
                  QString::fromUtf8(c.note))
            << c.note;
    }
    EXPECT_EQ(t.repository.cues.size(), 3);
}

TEST_F(ComposerFocusTest, AChecklistIsLeftWithCtrlReturnOnly)
{
    vm.selectComposerType(AttachmentType::checklist);
    t.settle();
    clearFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    t.settle();
    EXPECT_TRUE(t.repository.cues.isEmpty()) << "Return left a checklist";
}

} // namespace
} // namespace pinwell::test::composer
