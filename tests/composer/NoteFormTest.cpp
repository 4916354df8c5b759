// The note form: typing, Return, the reminder rows and the leave button's title.
#include "Pinwell/composer/NoteForm.h"
#include "ComposerViewFixture.h"
#include "Pinwell/composer/ElidedLabel.h"
#include "Pinwell/composer/LeaveButton.h"
#include "Pinwell/composer/NoteEditor.h"
#include "Pinwell/composer/ReminderClarification.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPushButton>

using namespace pinwell;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

class NoteFormTest : public ComposerViewTest {
protected:
    NoteForm& form() { return *qobject_cast<NoteForm*>(view->form()); }
    // Types `text` into an empty note and pauses, as a person does before reading what the
    // form found.
    void type(const QString& text)
    {
        form().field()->clear();
        vm.drafts().setNoteDraft(QString());
        QTest::keyClicks(form().field(), text);
        t.advance(NoteForm::readingPause);
    }
    // The text of the one reminder row, or empty.
    QString rowText()
    {
        const QList<QWidget*> rows = form().reminderRows();
        QStringList texts;
        for (QWidget* row : rows) {
            if (auto* button = qobject_cast<QPushButton*>(row); button && !button->text().isEmpty())
                texts.append(button->text());
            else if (auto* label = qobject_cast<QLabel*>(row))
                texts.append(label->text());
            else
                for (QLabel* label : row->findChildren<QLabel*>())
                    texts.append(label->text());
        }
        return texts.join(QStringLiteral(" | "));
    }
};

TEST_F(NoteFormTest, TypingFillsTheDraftAndReturnLeavesTheNoteAtThePlace)
{
    ASSERT_EQ(view->selectedType(), AttachmentType::note);
    type("Call Anna");
    EXPECT_EQ(vm.drafts().noteDraft(), QString("Call Anna"));
    QTest::keyClick(form().field(), Qt::Key_Return);
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(t.repository.cues.first().payload, ContinuationPayload::note("Call Anna"));
    EXPECT_EQ(t.repository.cues.first().context.applicationId, editorPlace().applicationId);
}

TEST_F(NoteFormTest, TheDraftSetElsewhereShowsInTheField)
{
    vm.drafts().setNoteDraft("Kept from before");
    EXPECT_EQ(form().field()->text(), QString("Kept from before"));
}

TEST_F(NoteFormTest, TheRowsFollowTheReadingOfTheNote)
{
    struct Case {
        const char* note;
        const char* row;
    };
    const Case cases[] = {
        {"Call Anna", ""},
        {"call Anna tomorrow", "Reminder · Choose a time for tomorrow"},
        {"call Anna tomorrow at 7:30", "Reminder · Confirm AM or PM"},
        {"call Anna tomorrow at 9am", "Set reminder · Tomorrow · 9:00\u202fAM?"},
    };
    for (const Case& c : cases) {
        type(QString::fromUtf8(c.note));
        QString expected = QString::fromUtf8(c.row);
        QString shown = rowText();
        shown.replace(QChar(0x202F), QChar(' '));
        expected.replace(QChar(0x202F), QChar(' '));
        EXPECT_EQ(shown, expected) << c.note;
    }
}

// Keys only change the draft; the note is read once they rest, or at once when the draft is
// changed elsewhere.
TEST_F(NoteFormTest, TheNoteIsReadOnceTheKeysRest)
{
    t.applications = {{"Firefox", "org.mozilla.firefox"}};
    QTest::keyClicks(form().field(), "when I open Firefox, call Anna tomorrow at 9am");
    t.settle();
    EXPECT_EQ(vm.drafts().noteDraft(), QString("when I open Firefox, call Anna tomorrow at 9am"));
    EXPECT_EQ(rowText(), QString());
    EXPECT_EQ(view->leaveButton()->englishTitle(), QString("Leave it here"));
    t.advance(NoteForm::readingPause / 2);
    QTest::keyClicks(form().field(), " ok");
    t.advance(NoteForm::readingPause / 2);
    EXPECT_EQ(rowText(), QString()) << "a key restarts the pause";
    t.advance(NoteForm::readingPause / 2);
    EXPECT_TRUE(rowText().startsWith("Set reminder · Tomorrow")) << rowText().toStdString();
    EXPECT_EQ(view->leaveButton()->englishTitle(), QString("Leave it there"));

    vm.drafts().setNoteDraft("Call Anna");
    EXPECT_EQ(rowText(), QString());
    EXPECT_EQ(view->leaveButton()->englishTitle(), QString("Leave it here"));
}

// Reading a long note costs more: it waits for a longer rest, so the pauses between words do not
// each read it again.
TEST_F(NoteFormTest, ALongNoteIsReadAfterALongerRest)
{
    struct Case {
        int length;
        std::chrono::milliseconds notYet;
        std::chrono::milliseconds read;
    };
    // The length of the note once the time is typed at its end.
    const Case cases[] = {
        {25, NoteForm::readingPause - 1ms, NoteForm::readingPause},
        {1000, NoteForm::readingPause - 1ms, NoteForm::readingPause},
        {10000, 599ms, 600ms},
        {40000, 999ms, 1000ms},
    };
    const QString typed = QStringLiteral("call Anna tomorrow at 9am");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QString before = QStringLiteral("the receipts of the garden shop ")
                                   .repeated(1 + c.length / 32)
                                   .left(c.length - typed.size());
        vm.drafts().setNoteDraft(before);
        form().field()->moveCursor(QTextCursor::End);
        QTest::keyClicks(form().field(), typed);
        t.advance(c.notYet);
        EXPECT_EQ(rowText(), QString());
        t.advance(c.read - c.notYet);
        EXPECT_TRUE(rowText().startsWith("Set reminder · Tomorrow")) << rowText().toStdString();
    }
}

TEST_F(NoteFormTest, AcceptingTheSuggestionSchedulesTheReminder)
{
    t.preferences->setSystemNotifications(true);
    type("call Anna tomorrow at 9am");
    auto* suggestion = form().findChild<QPushButton*>("reminderSuggestion");
    ASSERT_TRUE(suggestion);
    suggestion->click();
    QCoreApplication::processEvents();
    QString shown = rowText();
    shown.replace(QChar(0x202F), QChar(' '));
    EXPECT_EQ(shown, QString("Scheduled · Tomorrow · 9:00 AM"));
}

TEST_F(NoteFormTest, ChoosingPmSetsTheEveningTime)
{
    type("call Anna tomorrow at 7:30");
    const auto rows = form().reminderRows();
    ASSERT_EQ(rows.size(), 1);
    auto* clarification = qobject_cast<ReminderClarification*>(rows.first());
    ASSERT_TRUE(clarification);
    clarification->click();
    ASSERT_TRUE(clarification->popup());
    clarification->chooseMeridiem(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(vm.noteReminderDraft(), QDateTime(QDate(2026, 1, 6), QTime(19, 30), Qt::UTC));
}

// Pressed before the last keys were read, the question asks about what was typed: "7:30", not
// the "7" read during a pause in the typing; and its open popup follows a newer reading.
TEST_F(NoteFormTest, AQuestionAnswersWhatWasTypedBeforeThePress)
{
    type("call Anna tomorrow at 7");
    QTest::keyClicks(form().field(), ":30");
    const auto rows = form().reminderRows();
    ASSERT_EQ(rows.size(), 1);
    auto* clarification = qobject_cast<ReminderClarification*>(rows.first());
    ASSERT_TRUE(clarification);
    clarification->click();
    ASSERT_TRUE(clarification->popup());
    const auto* pm = clarification->popup()->findChild<QAbstractButton*>("pm");
    ASSERT_TRUE(pm);
    EXPECT_TRUE(pm->text().startsWith("7:30")) << pm->text().toStdString();
    EXPECT_EQ(form().reminderRows(), QList<QWidget*>{clarification});

    QTest::keyClick(form().field(), Qt::Key_Backspace);
    QTest::keyClicks(form().field(), "5");
    t.advance(NoteForm::readingPause);
    ASSERT_TRUE(clarification->popup());
    pm = clarification->popup()->findChild<QAbstractButton*>("pm");
    ASSERT_TRUE(pm);
    EXPECT_TRUE(pm->text().startsWith("7:35")) << pm->text().toStdString();
    clarification->chooseMeridiem(true);
    EXPECT_EQ(vm.noteReminderDraft(), QDateTime(QDate(2026, 1, 6), QTime(19, 35), Qt::UTC));
}

// A suggestion pressed after keys that changed its time accepts nothing: the new suggestion
// shows instead, and is taken with the next press.
TEST_F(NoteFormTest, ASuggestionOvertakenByTheKeysIsNotTaken)
{
    type("call Anna tomorrow at 9am");
    auto* suggestion = form().findChild<QPushButton*>("reminderSuggestion");
    ASSERT_TRUE(suggestion);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form().field(), Qt::Key_Backspace);
    QTest::keyClicks(form().field(), "10am");
    suggestion->click();
    EXPECT_EQ(vm.noteReminderDraft(), std::nullopt);
    t.settle();
    QString shown = rowText();
    shown.replace(QChar(0x202F), QChar(' '));
    EXPECT_EQ(shown, QString("Set reminder · Tomorrow · 10:00 AM?"));
    auto* shownSuggestion = qobject_cast<QPushButton*>(form().reminderRows().value(0));
    ASSERT_TRUE(shownSuggestion);
    shownSuggestion->click();
    EXPECT_EQ(vm.noteReminderDraft(), QDateTime(QDate(2026, 1, 6), QTime(10, 0), Qt::UTC));
}

// The suggestion and the scheduled line are each one template in every language, which places the
// day and the time and writes the day as it stands inside the sentence ("morgen", "mañana", not
// the capitalised word a label starts with), with the language's own question mark.
TEST_F(NoteFormTest, TheReminderLinesAreEachLanguagesOwnSentence)
{
    t.preferences->setSystemNotifications(true);
    const struct {
        AppLanguage language;
        const char16_t* suggestion;
        const char16_t* scheduled;
    } rows[] = {
        {AppLanguage::en, u"Set reminder · Tomorrow · 9:00 AM?", u"Scheduled · Tomorrow · 9:00 AM"},
        {AppLanguage::de, u"Erinnerung festlegen: morgen, 09:00?", u"Geplant für morgen, 09:00"},
        {AppLanguage::es, u"¿Recordatorio para mañana, 9:00?", u"Programado para mañana, 9:00"},
        {AppLanguage::fr, u"Définir un rappel : demain, 09:00 ?", u"Programmé pour demain, 09:00"},
        {AppLanguage::id, u"Atur pengingat untuk besok pukul 09.00?",
         u"Terjadwal untuk besok pukul 09.00"},
        {AppLanguage::ja, u"リマインダーを設定 · 明日 · 9:00？", u"予定あり · 明日 · 9:00"},
        {AppLanguage::simplified, u"要在明天 09:00 设置提醒吗？", u"已安排 · 明天 · 09:00"},
        {AppLanguage::traditional, u"要在明天 上午9:00 設定提醒嗎？", u"已排程 · 明天 · 上午9:00"},
        {AppLanguage::ar, u"ضبط تذكير · غدًا · ٩:٠٠ ص؟", u"مجدول · غدًا · ٩:٠٠ ص"},
    };
    const auto plain = [](QString text) {
        return text.replace(QChar(0x202F), QChar(' ')).replace(QChar(0x00A0), QChar(' '));
    };
    for (const auto& row : rows) {
        store.setSelection(row.language);
        SCOPED_TRACE(rawValue(row.language).toStdString());
        type("call Anna tomorrow at 9am");
        EXPECT_EQ(plain(rowText()), plain(QString::fromUtf16(row.suggestion)));
        auto* suggestion = form().findChild<QPushButton*>("reminderSuggestion");
        ASSERT_TRUE(suggestion);
        suggestion->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(plain(rowText()), plain(QString::fromUtf16(row.scheduled)));
    }
    store.setSelection(AppLanguage::en);
}

TEST_F(NoteFormTest, SchedulingNoticeFollowsTheNotificationSetting)
{
    t.preferences->setSystemNotifications(false);
    type("call Anna tomorrow at 9am");
    form().findChild<QPushButton*>("reminderSuggestion")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowText().startsWith("Notifications off · Tomorrow")) << rowText().toStdString();
    // Its tooltip starts with the notice and a full stop, then the full date, on one line.
    auto* preview = form().findChild<QWidget*>("reminderPreview");
    ASSERT_TRUE(preview);
    const QString tooltip = preview->toolTip();
    EXPECT_TRUE(tooltip.contains(">Notifications off. Tue, Jan 6, 2026")) << tooltip.toStdString();
    EXPECT_FALSE(tooltip.contains('\n')) << tooltip.toStdString();
    // Read out with the whole date and the short time, then the note.
    QString spoken = preview->accessibleName();
    spoken.replace(QChar(0x202F), QChar(' '));
    EXPECT_EQ(
        spoken,
        QString("Reminder at Tuesday, January 6, 2026 at 9:00 AM. Note: call Anna tomorrow at 9am"))
        << spoken.toStdString();
    // One element: the line's label is not read a second time.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(preview)->childCount(), 0);
}

TEST_F(NoteFormTest, NamingAnotherApplicationTurnsTheButtonIntoLeaveItThere)
{
    t.applications = {{"Firefox", "org.mozilla.firefox"}};
    type("Call Anna");
    EXPECT_EQ(view->leaveButton()->englishTitle(), QString("Leave it here"));
    type("when I open Firefox, check tabs");
    EXPECT_EQ(view->leaveButton()->englishTitle(), QString("Leave it there"));
    view->leaveButton()->click();
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(t.repository.cues.first().context.applicationId, QString("org.mozilla.firefox"));
}

TEST_F(NoteFormTest, ARefusalReplacesTheHintWithThePlainMessage)
{
    EXPECT_EQ(view->messageLabel()->text(), QString("A thought is enough."));
    vm.setValidationMessage(QString("<b>Disk</b> full"));
    EXPECT_EQ(view->messageLabel()->text(), QString("<b>Disk</b> full"));
    EXPECT_EQ(view->messageLabel()->shownText(), QString("<b>Disk</b> full"));
    EXPECT_FALSE(view->messageLabel()->toolTip().contains("<b>"));
    vm.setValidationMessage(std::nullopt);
    EXPECT_EQ(view->messageLabel()->text(), QString("A thought is enough."));
}

// A message longer than the row is cut with an ellipsis, not in the middle of a word; the
// tooltip and the name read out keep it whole.
TEST_F(NoteFormTest, ALongRefusalIsCutWithAnEllipsisAndReadOutWhole)
{
    const QString message = QStringLiteral("Pinwell could not leave this here. Your draft is kept; "
                                           "try again. The file couldn’t be saved.");
    vm.setValidationMessage(message);
    QCoreApplication::processEvents();
    ElidedLabel* label = view->messageLabel();
    EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << label->shownText().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->shownText()), label->width());
    EXPECT_TRUE(label->toolTip().contains("The file couldn’t be saved."));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::StaticText);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Error: ") + message);
}

} // namespace
