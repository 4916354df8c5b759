// The composer's glyphs, the leave button, the AM/PM reading and the type switch.
#include "ComposerViewFixture.h"
#include "Pinwell/composer/ComposerGlyphs.h"
#include "Pinwell/composer/CueTypeSelector.h"
#include "Pinwell/composer/CurrentContextBreadcrumb.h"
#include "Pinwell/composer/ElidedLabel.h"
#include "Pinwell/composer/LeaveButton.h"
#include "Pinwell/composer/MeridiemMoment.h"
#include "Pinwell/composer/ReminderClarification.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/PinwellArrowCursorRegion.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "tests/support/notch-model/RecordedWindowRequests.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

// The arrow region laid behind the row that holds `control`, if any: its row holds the control,
// and the control stands in front of it.
PinwellArrowCursorRegion* arrowBehind(const QWidget* control)
{
    // Climbs from the control's parent to the top and returns the nearest match, so a control
    // nested several levels deep still finds its row.
    for (const QWidget* row = control->parentWidget(); row; row = row->parentWidget()) {
        auto* region =
            row->findChild<PinwellArrowCursorRegion*>(QString(), Qt::FindDirectChildrenOnly);
        // The region counts only if it covers the whole row and is the row's first child, which
        // puts it beneath the other child widgets. One that is too small or raised above the
        // controls is passed over.
        if (region && region->geometry() == row->rect() && row->children().first() == region)
            return region;
    }
    return nullptr;
}

// The header row and the action row lie on an arrow region: their plain parts show the arrow,
// their buttons keep their pointing hand.
TEST_F(ComposerViewTest, TheHeaderAndActionRowsKeepTheArrowBehindTheirControls)
{
    PinwellArrowCursorRegion* header = arrowBehind(view->breadcrumb());
    PinwellArrowCursorRegion* action = arrowBehind(view->leaveButton());
    ASSERT_TRUE(header);
    ASSERT_TRUE(action);
    EXPECT_NE(header, action);
    EXPECT_EQ(header->height(), 32);
    EXPECT_EQ(action->height(), 32);
    // The type selector shares its row with the breadcrumb, so both lead to the same region.
    EXPECT_EQ(arrowBehind(view->findChild<CueTypeSelector*>()), header);

    // The move goes through the native window with the widget's centre mapped to the view's
    // coordinates, so the view must be a top-level window that is already shown.
    const auto pointAt = [&](const QWidget* widget) {
        QTest::mouseMove(view->windowHandle(), widget->mapTo(view.get(), widget->rect().center()));
        t.settle();
    };
    pointAt(view->breadcrumb());
    EXPECT_TRUE(header->holdsArrow()) << "the place's name";
    pointAt(view->leaveButton());
    EXPECT_FALSE(action->holdsArrow()) << "the leave button keeps its pointing hand";
    // The pointer was over the header just before, so this also shows that the region lets go of
    // the arrow once the pointer leaves it.
    EXPECT_FALSE(header->holdsArrow());
}

TEST(ComposerGlyphsTest, EveryGlyphDecodesAndNamesMatchExactly)
{
    // Comes before the loop, which expects an image for each glyph.
    installComposerGlyphs();
    // Relies on the glyphs being numbered from 0 without gaps and on next being the last. A glyph
    // added after next would not be covered until this bound is moved.
    for (int i = 0; i <= int(ComposerGlyph::next); ++i) {
        const auto glyph = ComposerGlyph(i);
        EXPECT_TRUE(composerGlyphImages().image(glyph)) << rawValue(glyph).toStdString();
        // A round trip through the raw value, which fails if two glyphs share a name.
        EXPECT_EQ(composerGlyphFromRawValue(rawValue(glyph)), glyph);
    }
    // Only the exact raw value is accepted: neither the enumerator's own name nor a different case
    // finds the glyph.
    EXPECT_EQ(composerGlyphFromRawValue("Folder01Icon"), ComposerGlyph::folder);
    EXPECT_EQ(composerGlyphFromRawValue("folder"), std::nullopt);
    EXPECT_EQ(composerGlyphFromRawValue("folder01icon"), std::nullopt);
}

TEST(LeaveButtonTest, TitleFollowsTheFlags)
{
    // Declared before the store that is built on it, so it is destroyed after it.
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    struct Case {
        bool choosingFile;
        bool elsewhere;
        const char* title;
    };
    // Choosing a file takes precedence: the elsewhere flag turns "here" into "there" only while no
    // file is to be chosen.
    const Case cases[] = {{false, false, "Leave it here"},
                          {false, true, "Leave it there"},
                          {true, false, "Choose file"},
                          {true, true, "Choose file"}};
    for (const Case& c : cases) {
        LeaveButton button(store);
        button.setChoosingFile(c.choosingFile);
        button.setLeavingElsewhere(c.elsewhere);
        EXPECT_EQ(button.englishTitle(), QString(c.title));
        EXPECT_EQ(button.text(), QString(c.title));
    }
}

// The ghost variant draws the illustration's light parts only: the cue's white body, with its
// dark eyes left open and without the black housing above it.
TEST(LeaveButtonTest, TheGhostIsTheIllustrationsLightParts)
{
    const auto& ghost = LeaveButton::ghostImage();
    ASSERT_TRUE(ghost);
    const auto source = loadCanonicalPeekImage();
    ASSERT_TRUE(source);
    const QImage picture = source->convertToFormat(QImage::Format_ARGB32);
    // Rendered at the picture's own size, so the same x and y address the same spot in both
    // images.
    const QImage mask = ghost->mask(picture.size());
    int body = 0, eyes = 0, housing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Pixels that are not almost opaque are skipped, since soft edges belong clearly to
            // neither the light nor the dark parts.
            if (qAlpha(p) < 250)
                continue;
            const int alpha = qAlpha(mask.pixel(x, y));
            // Near-white pixels count when the mask draws them (alpha above 230), near-black ones
            // when it leaves them open (below 25); greys between are ignored. Dark pixels in the
            // top fifth are the housing and those below it the eyes: in a picture 500 high, rows 0
            // to 99 are housing.
            if (qGray(p) > 240)
                body += alpha > 230;
            else if (qGray(p) < 20)
                (y < picture.height() / 5 ? housing : eyes) += alpha < 25;
        }
    // The counters hold only the pixels that came out as wanted, so these are minimum areas, and a
    // few stray pixels along an outline don't fail the test.
    EXPECT_GT(body, 1000) << "the body is drawn";
    EXPECT_GT(eyes, 100) << "the eyes are left open";
    EXPECT_GT(housing, 1000) << "the housing above is left out";
}

TEST(MeridiemMomentTest, ClockChangesInBerlinAreRefused)
{
    const QTimeZone berlin("Europe/Berlin");
    struct Case {
        QDate day;
        int hour;
        int minute;
        bool pm;
        std::optional<QDateTime> expected; // UTC
    };
    // Berlin is one hour ahead of UTC in winter, so 7:30 PM is 19:30 there and 18:30 UTC. 12:00 AM
    // is the start of the day, 23:00 UTC on the day before, and 12:15 PM stays 12:15. On 29 March
    // the clock jumps from 2:00 to 3:00, so 2:30 doesn't exist; on 25 October 2:30 comes twice. By
    // 4:30 that day winter time holds again, giving 3:30 UTC.
    const Case cases[] = {
        {QDate(2026, 1, 6), 7, 30, true, QDateTime(QDate(2026, 1, 6), QTime(18, 30), Qt::UTC)},
        {QDate(2026, 1, 6), 12, 0, false, QDateTime(QDate(2026, 1, 5), QTime(23, 0), Qt::UTC)},
        {QDate(2026, 1, 6), 12, 15, true, QDateTime(QDate(2026, 1, 6), QTime(11, 15), Qt::UTC)},
        {QDate(2026, 3, 29), 2, 30, false, std::nullopt},  // skipped
        {QDate(2026, 10, 25), 2, 30, false, std::nullopt}, // repeated
        {QDate(2026, 10, 25), 4, 30, false, QDateTime(QDate(2026, 10, 25), QTime(3, 30), Qt::UTC)},
    };
    for (const Case& c : cases) {
        const QDateTime day(c.day, QTime(0, 0), berlin);
        // QDateTime compares moments, not zones, so a result in Berlin time can equal an expected
        // value in UTC.
        EXPECT_EQ(meridiemMoment(day, c.hour, c.minute, c.pm, berlin), c.expected)
            << c.day.toString(Qt::ISODate).toStdString() << " " << c.hour;
    }
}

TEST(ReminderClarificationTest, ASkippedTimeExplainsAndKeepsThePopupOpen)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const QTimeZone berlin("Europe/Berlin");
    int begins = 0;
    int ends = 0;
    // Stays empty until a choice is accepted, which tells a refusal from a confirmed time.
    std::optional<QDateTime> confirmed;
    {
        // Asks about 2:30 on the day the clock jumps forward. The three callbacks record the
        // confirmed moment, the start of the question and its end; the enclosing block destroys
        // the object before the last check on ends.
        ReminderClarification clarification(
            store, QDateTime(QDate(2026, 3, 29), QTime(0, 0), berlin), 2, 30, QString(), berlin,
            QDateTime(QDate(2026, 3, 28), QTime(9, 0), Qt::UTC),
            {[&](const QDateTime& d) { confirmed = d; }, [&] { ++begins; }, [&] { ++ends; }});
        clarification.click();
        // A second click while the question is open must not report another beginning.
        clarification.click();
        EXPECT_EQ(begins, 1);
        // False stands for AM, and 2:30 AM is the skipped time: nothing is confirmed, the reason
        // is set and the popup remains for another answer.
        clarification.chooseMeridiem(false);
        EXPECT_FALSE(confirmed);
        EXPECT_TRUE(clarification.clarificationError().startsWith("This time is skipped"));
        ASSERT_TRUE(clarification.popup());
        // The message is written as metadata in grey 0.6.
        auto* message = clarification.popup()->findChild<QLabel*>("clockChangeMessage");
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text(), clarification.clarificationError());
        EXPECT_EQ(message->font(), windowTextFont(PinwellTextStyle::metadata, std::nullopt, store));
        EXPECT_EQ(message->palette().color(QPalette::WindowText), PinwellPalette::grey600());
        // The popup grows to hold the whole message.
        QCoreApplication::processEvents();
        EXPECT_TRUE(message->isVisible());
        EXPECT_TRUE(clarification.popup()->rect().contains(message->geometry()));
        // heightForWidth() is the height the wrapped text needs at the width it was given, so a
        // smaller label would cut off its last lines.
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        // 2:30 PM exists on that day. Summer time already holds, two hours ahead of UTC, so 14:30
        // becomes 12:30 UTC.
        clarification.chooseMeridiem(true);
        EXPECT_EQ(confirmed, QDateTime(QDate(2026, 3, 29), QTime(12, 30), Qt::UTC));
        // The end is counted only after pending events have run, so the test also accepts a close
        // that is reported later.
        QCoreApplication::processEvents();
        EXPECT_EQ(ends, 1);
    }
    // Destroying the object after its question has ended must not report the end a second time.
    EXPECT_EQ(ends, 1);
}

// The popup opens under its line; when it would cover the composer's hint line and leave button,
// it opens below them instead, so the hint and the question are both read.
TEST(ReminderClarificationTest, ThePopupKeepsClearOfTheComposersHintLine)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const QTimeZone berlin("Europe/Berlin");
    // The line ends at y = 38. With the hint at 60 only 22 pixels lie between them, so the popup
    // has to go below the hint; with the hint at 400 there are 362 and it can open right under the
    // line.
    for (const int hintTop : {60, 400}) {
        QWidget composer;
        composer.resize(560, 500);
        // Owned by the composer widget as its parent, like the hint label, so both go away with it
        // at the end of each round.
        auto* clarification = new ReminderClarification(
            store, QDateTime(QDate(2026, 1, 6), QTime(0, 0), berlin), 7, 30, QString(), berlin,
            QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC), {}, &composer);
        clarification->setGeometry(20, 20, 200, 18);
        auto* hint = new QLabel(QStringLiteral("A thought is enough."), &composer);
        hint->setGeometry(20, hintTop, 520, 32);
        clarification->setPopupClearOf(hint);
        composer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&composer));
        clarification->click();
        ASSERT_TRUE(clarification->popup());
        const QRect popup = clarification->popup()->frameGeometry();
        // Mapped to screen coordinates, because the popup is a separate window and its frame is
        // given in those.
        const QRect shownHint(hint->mapToGlobal(QPoint(0, 0)), hint->size());
        EXPECT_FALSE(popup.intersects(shownHint)) << "the popup covers the hint line";
        // (A window manager may add a frame of a few pixels.)
        EXPECT_NEAR(popup.left(), clarification->mapToGlobal(QPoint(0, 0)).x(), 3);
        if (hintTop == 400)
            EXPECT_NEAR(popup.top(), clarification->mapToGlobal(QPoint(0, 18)).y(), 3)
                << "with room under the line the popup opens right under it";
        else
            EXPECT_GT(popup.top(), shownHint.bottom());
        // Closed while the composer still exists, so the next round starts without a popup on the
        // screen.
        clarification->popup()->close();
    }
}

// The clock-change message is read in the chosen language, like the rest of the popup.
TEST(ReminderClarificationTest, TheClockChangeMessageIsInTheChosenLanguage)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const QTimeZone berlin("Europe/Berlin");
    for (const AppLanguage language : {AppLanguage::ja, AppLanguage::es}) {
        // Chosen before the clarification is built, so its texts are in this language from the
        // start.
        store.setSelection(language);
        ReminderClarification clarification(
            store, QDateTime(QDate(2026, 3, 29), QTime(0, 0), berlin), 2, 30, QString(), berlin,
            QDateTime(QDate(2026, 3, 28), QTime(9, 0), Qt::UTC), {});
        clarification.click();
        clarification.chooseMeridiem(false);
        ASSERT_TRUE(clarification.popup());
        auto* message = clarification.popup()->findChild<QLabel*>("clockChangeMessage");
        ASSERT_TRUE(message);
        // The error itself stays in English whatever the language; it serves as the key by which
        // the label's text is looked up.
        const QString english = clarification.clarificationError();
        EXPECT_TRUE(english.startsWith("This time is skipped"));
        EXPECT_EQ(message->text(), store.lookup(english));
        // Guards against a lookup that hands the English text back, which the comparison above
        // would accept.
        EXPECT_NE(message->text(), english) << rawValue(language).toStdString();
    }
}

// The two answers show the typed time as the language writes a time of day.
TEST(ReminderClarificationTest, TheChoicesAreTimesAsTheLanguageWritesThem)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const QTimeZone berlin("Europe/Berlin");
    // All rows ask about 9:00. English puts a narrow no-break space before AM and PM, Japanese
    // writes the half of the day first, German uses the 24-hour clock so that the evening answer
    // is 21:00, and Arabic has its own digits.
    const struct {
        AppLanguage language;
        const char16_t* morning;
        const char16_t* evening;
    } rows[] = {
        {AppLanguage::en, u"9:00\u202FAM", u"9:00\u202FPM"},
        {AppLanguage::ja, u"午前9:00", u"午後9:00"},
        {AppLanguage::de, u"09:00", u"21:00"},
        {AppLanguage::ar, u"٩:٠٠ ص", u"٩:٠٠ م"},
    };
    for (const auto& row : rows) {
        store.setSelection(row.language);
        ReminderClarification clarification(
            store, QDateTime(QDate(2026, 6, 3), QTime(0, 0), berlin), 9, 0, QString(), berlin,
            QDateTime(QDate(2026, 6, 2), QTime(9, 0), Qt::UTC), {});
        clarification.click();
        ASSERT_TRUE(clarification.popup());
        // The buttons are found by object name, because their titles change with the language and
        // are the thing under test.
        const auto* am = clarification.popup()->findChild<PinwellButton*>("am");
        const auto* pm = clarification.popup()->findChild<PinwellButton*>("pm");
        ASSERT_TRUE(am && pm);
        EXPECT_EQ(am->title(), QString::fromUtf16(row.morning))
            << rawValue(row.language).toStdString();
        EXPECT_EQ(pm->title(), QString::fromUtf16(row.evening))
            << rawValue(row.language).toStdString();
    }
}

// The popup is a window of its own, yet its day reads in the program's window text, as the
// composer it opens from does, in the chosen language's face.
TEST(ReminderClarificationTest, ThePopupReadsInTheProgramsWindowText)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    const QTimeZone zone = QTimeZone::utc();
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::id, AppLanguage::ja}) {
        SCOPED_TRACE(rawValue(language).toStdString());
        store.setSelection(language);
        ReminderClarification clarification(
            store, QDateTime(QDate(2026, 12, 18), QTime(0, 0), zone), 7, 30, QString(), zone,
            QDateTime(QDate(2026, 12, 17), QTime(9, 0), zone), {});
        clarification.click();
        ASSERT_TRUE(clarification.popup());
        // Formatted through the same store as the popup, so the test follows each language's way
        // of writing a date instead of fixing three strings.
        const QString day = localizedText(QDateTime(QDate(2026, 12, 18), QTime(0, 0), zone),
                                          DateStyle::abbreviated, TimeStyle::omitted, store);
        const QLabel* shownDay = nullptr;
        // The day's label is picked out by its text, so a day written in another format fails here
        // as a missing label, before its font is compared.
        for (const QLabel* label : clarification.popup()->findChildren<QLabel*>())
            if (label->text() == day)
                shownDay = label;
        ASSERT_TRUE(shownDay) << day.toStdString();
        const QFont expected = windowTextFont(PinwellTextStyle::body, std::nullopt, store);
        EXPECT_EQ(shownDay->font().families(), expected.families());
        EXPECT_EQ(shownDay->font().pixelSize(), expected.pixelSize());
        EXPECT_EQ(shownDay->palette().color(QPalette::WindowText), PinwellPalette::grey950());
        clarification.popup()->close();
    }
}

// Adds nothing to the fixture; it only gives the switching tests a suite name of their own.
class ComposerSwitchTest : public ComposerViewTest {};

TEST_F(ComposerSwitchTest, TheSelectorSwitchesFormHintAndButton)
{
    struct Case {
        AttachmentType type;
        const char* hint;
        const char* title;
    };
    // The note follows the file, so the button also has to change back from "Choose file" to
    // "Leave it here".
    const Case cases[] = {
        {AttachmentType::checklist, "Enter adds a step · Ctrl+Enter saves", "Leave it here"},
        {AttachmentType::link, "Your link and message stay on this computer.", "Leave it here"},
        {AttachmentType::file, "Your file stays where it is.", "Choose file"},
        {AttachmentType::note, "A thought is enough.", "Leave it here"},
    };
    for (const Case& c : cases) {
        view->typeSelector()->button(c.type)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(view->selectedType(), c.type);
        EXPECT_TRUE(view->typeSelector()->button(c.type)->isChecked());
        EXPECT_EQ(view->messageLabel()->text(), QString(c.hint));
        EXPECT_EQ(view->leaveButton()->englishTitle(), QString(c.title));
    }
}

// The leave button shows the icon variant the controller publishes, place at first.
TEST_F(ComposerSwitchTest, TheLeaveButtonFollowsThePublishedIconVariant)
{
    LeaveButton* leave = view->leaveButton();
    EXPECT_EQ(leave->variant(), LeaveIcon::place);
    // Place comes last as well as first, so returning to it is tested as a change and not just as
    // the starting value.
    for (const LeaveIcon variant : {LeaveIcon::ghost, LeaveIcon::bookmark, LeaveIcon::place}) {
        vm.setLeaveIcon(variant);
        // Read without running events, so the button has to take the new variant during the call
        // that publishes it.
        EXPECT_EQ(leave->variant(), variant);
    }
}

TEST_F(ComposerSwitchTest, WithoutAFileTheLeaveButtonOpensThePicker)
{
    // Notes the view model's window requests by name, so the test can tell that the picker was
    // asked for.
    test::RecordedWindowRequests requests;
    vm.setWindowRequests(&requests);
    vm.selectComposerType(AttachmentType::file);
    view->leaveButton()->click();
    // Comparing the whole list also rules out a second request or one of another kind.
    EXPECT_EQ(requests.requests, QStringList{"filePicker"});
}

TEST_F(ComposerSwitchTest, ALinkIsTypedAndSavedWithReturn)
{
    vm.selectComposerType(AttachmentType::link);
    QCoreApplication::processEvents();
    auto* link = view->form()->findChild<QLineEdit*>("linkField");
    ASSERT_TRUE(link);
    // Typed keys are inserted at the caret, so text already in the field would become part of the
    // address.
    link->clear();
    QTest::keyClicks(link, "ftp://x");
    QTest::keyClick(link, Qt::Key_Return);
    t.settle();
    // An ftp address is refused, and the reason takes the place of the hint in the message label.
    ASSERT_TRUE(vm.validationMessage());
    EXPECT_EQ(view->messageLabel()->text(), *vm.validationMessage());
    link->clear();
    // The field and the draft are both emptied, so nothing of the refused address is left when the
    // second one is typed.
    vm.drafts().setLinkDraft(QString());
    QTest::keyClicks(link, "https://example.com/page");
    QTest::keyClick(link, Qt::Key_Return);
    t.settle();
    // Exactly one cue after two presses of Return: the refused address saved nothing.
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_TRUE(
        std::holds_alternative<ContinuationPayload::Link>(t.repository.cues.first().payload.value));
}

TEST_F(ComposerSwitchTest, FilesDraggedOverAnyFormSwitchToTheFileForm)
{
    QMimeData data;
    // The file is never created here; its local address alone is enough to switch the form.
    data.setUrls({QUrl::fromLocalFile("/tmp/report.pdf")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &enter);
    // Acceptance matters beyond the switch: Qt delivers no drop to a widget that refused the
    // drag's entry.
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(view->selectedType(), AttachmentType::file);

    QMimeData text;
    text.setText("plain words");
    // The first drag left the file form open, so the note form is chosen again; otherwise the last
    // check could not tell whether the words had switched it.
    vm.selectComposerType(AttachmentType::note);
    QDragEnterEvent words(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &words);
    EXPECT_EQ(view->selectedType(), AttachmentType::note);
}

TEST_F(ComposerSwitchTest, OutsideTextInThePlaceIsPlain)
{
    PinwellContext place = browserPage(QStringLiteral("https://example.com/a"));
    // A page's title comes from outside the program. Read as rich text, the tag would vanish into
    // an image; as plain text, each character of it is shown.
    place.windowTitle = QStringLiteral("<img src=x>notes");
    vm.openComposer(place, false);
    t.settle();
    EXPECT_EQ(view->breadcrumb()->shownPage(), QString("<img src=x>notes"));
    // The accessible name leads with fixed words, so a screen reader says what the text is before
    // reading out the place.
    EXPECT_TRUE(view->breadcrumb()->accessibleName().startsWith("Current place, "));
}

} // namespace
