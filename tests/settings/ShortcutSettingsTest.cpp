/*
 * Plays key events into the shortcut recorders of the settings window and checks three things
 * together: what the preferences store, what the page shows and whether the keyboard is given
 * back. SetUp() opens the window on the shortcuts section with the default shortcuts, so a test
 * starts with Shift+Super+K on the capture action. A recording runs from click() through type() to
 * stored() and recordingEnded(), and it ends by a finished combination, a cancel, a clear or one
 * of the interruptions. Other tests switch the language while the window is open and check
 * wording, widths and reading direction. Helpers that reach a recorder need the shortcuts section
 * to stay the current page.
 */
#include "SettingsFixture.h"

#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/ShortcutRecorder.h"
#include "Pinwell/settings/ShortcutSettingsPage.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Pinwell/ui-kit/ShortcutText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTextLayout>

namespace pinwell::test {
namespace {

// These flags are combined into the third value of a CueShortcut. The key events use Qt's
// modifiers instead, so a held Super is Qt::MetaModifier going in and super in the stored
// shortcut.
constexpr quint64 super = CueShortcut::super;
constexpr quint64 shift = CueShortcut::shift;
constexpr quint64 ctrl = CueShortcut::control;

// One key as the X server reports it: a modifier's own press comes without its flag and its
// release with it; `scanCode` is the hardware code the keyboard maps to an unmodified key.
struct Key {
    // A repeat is delivered as a key press with the auto-repeat flag set, not as an event type of
    // its own.
    enum Kind { press, release, repeat } kind;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    quint32 scanCode = 0;
};

// For example, down(Qt::Key_Shift, Qt::MetaModifier) is Shift going down while Super is held:
// Super's flag is there, Shift's own is not yet.
Key down(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, quint32 scanCode = 0)
{
    return {Key::press, key, modifiers, scanCode};
}
// For example, up(Qt::Key_Super_L, superShift) still carries the Meta flag, although Super is the
// key being let go.
Key up(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, quint32 scanCode = 0)
{
    return {Key::release, key, modifiers, scanCode};
}

// Opens the shortcuts page for each test and adds helpers to type into a recorder and read the
// result. The helpers that take an action default to capture, the one most tests record.
struct ShortcutSettings : SettingsFixture {
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The defaults are applied before open(), so the page is built from known shortcuts.
        controller.preferences->applyShortcuts(CueShortcut::defaultShortcuts());
        open();
        router.setSelection(PinwellSettingsSection::shortcuts);
        QCoreApplication::processEvents();
    }

    // The cast result is dereferenced unchecked, so this may be called only while the shortcuts
    // section is the current page; recorder() and type() inherit that condition.
    ShortcutSettingsPage& page() const
    {
        return *qobject_cast<ShortcutSettingsPage*>(view->currentPage());
    }
    ShortcutRecorder& recorder(CueShortcutAction action = CueShortcutAction::capture) const
    {
        return *page().recorder(action);
    }
    // Reads the preferences, not the button's text. A cleared shortcut is a missing map entry,
    // which comes back as nullopt.
    std::optional<CueShortcut> stored(CueShortcutAction action = CueShortcutAction::capture) const
    {
        const ShortcutMap& shortcuts = controller.preferences->shortcuts();
        const auto found = shortcuts.constFind(rawValue(action));
        return found == shortcuts.constEnd() ? std::nullopt : std::optional(*found);
    }

    // Sends the keys straight to the chosen recorder in list order, so the result does not depend
    // on which widget has the focus. Posted events run once, after the whole list.
    void type(const QList<Key>& keys, CueShortcutAction action = CueShortcutAction::capture)
    {
        for (const Key& k : keys) {
            const bool pressed = k.kind != Key::release;
            // After the modifiers come the native scan code, then a native virtual key and native
            // modifiers of zero and an empty text, so a recorder can tell the key only from the Qt
            // key and the scan code.
            QKeyEvent event(pressed ? QEvent::KeyPress : QEvent::KeyRelease, k.key, k.modifiers,
                            k.scanCode, 0, 0, QString(), k.kind == Key::repeat);
            QApplication::sendEvent(&recorder(action), &event);
        }
        QCoreApplication::processEvents();
    }

    // The recorder, the keyboard grab and the flag in the preferences must all be released; a
    // recorder that looks idle while the keyboard is still held does not pass.
    bool recordingEnded(CueShortcutAction action = CueShortcutAction::capture) const
    {
        return !recorder(action).isRecording() && !keyboard.isGrabbed() &&
               !controller.preferences->isRecordingShortcut();
    }

    // Returns the first label of that name that is visible in the view, or null. Hidden labels
    // with the same name are passed over, so null is how a test sees that a message is not on
    // screen.
    QLabel* visibleLabel(const char* objectName) const
    {
        for (QLabel* label : view->findChildren<QLabel*>(QString::fromLatin1(objectName)))
            if (label->isVisibleTo(view.get()))
                return label;
        return nullptr;
    }
};

TEST_F(ShortcutSettings, listsTheFourActionsWithTheirStoredShortcuts)
{
    // Clearing one action gives the table a row without a shortcut, which must read "Not set".
    controller.preferences->assignShortcut(std::nullopt, CueShortcutAction::search);
    const struct {
        CueShortcutAction action;
        QString title;
        QString shown;
    } rows[] = {
        {CueShortcutAction::capture, "Open composer", "Shift+Super+K"},
        {CueShortcutAction::dashboard, "Open Dashboard", "Shift+Super+H"},
        {CueShortcutAction::search, "Search cues", "Not set"},
        {CueShortcutAction::pause, "Pause / resume Pinwell", "Shift+Super+P"},
    };
    // Starting below zero lets a first row at the very top pass the comparison.
    int previousY = -1;
    for (const auto& row : rows) {
        ShortcutRecorder& button = recorder(row.action);
        EXPECT_EQ(button.text(), row.shown) << row.title.toStdString();
        EXPECT_EQ(button.accessibleName(), "Shortcut for " + row.title);
        // Positions are mapped into the view so that rows with different parent widgets can still
        // be compared.
        const int y = button.mapTo(view.get(), QPoint()).y();
        EXPECT_GT(y, previousY) << "rows follow the order of the actions";
        previousY = y;
    }
}

// The modifiers are gathered for as long as the key is down, not read from its release. In the
// second case J's release carries only Shift because Super has already gone, yet super | shift is
// stored; in the third, Control arrives after J and still counts.
TEST_F(ShortcutSettings, recordsACombinationWhenItsKeyIsReleased)
{
    const Qt::KeyboardModifiers superShift = Qt::MetaModifier | Qt::ShiftModifier;
    const struct {
        const char* what;
        QList<Key> keys;
        // Each case fills either this or the warning, and the loop below relies on it: without a
        // stored shortcut it dereferences the warning. The cases "Return alone" and "punctuation"
        // send no release, so their refusals must come with the press.
        std::optional<CueShortcut> stored;
        std::optional<QString> warning;
    } cases[] = {
        {"Super, Shift, J in order",
         {down(Qt::Key_Super_L), down(Qt::Key_Shift, Qt::MetaModifier), down(Qt::Key_J, superShift),
          up(Qt::Key_J, superShift)},
         CueShortcut{0x26, "j", super | shift},
         {}},
        {"Super released before J still counts",
         {down(Qt::Key_Super_L), down(Qt::Key_Shift, Qt::MetaModifier), down(Qt::Key_J, superShift),
          up(Qt::Key_Super_L, superShift), up(Qt::Key_J, Qt::ShiftModifier)},
         CueShortcut{0x26, "j", super | shift},
         {}},
        {"a modifier pressed while J is held counts",
         {down(Qt::Key_J), down(Qt::Key_Control), up(Qt::Key_J, Qt::ControlModifier)},
         CueShortcut{0x26, "j", ctrl},
         {}},
        {"Shift+1 records the digit, not the symbol it types",
         {down(Qt::Key_Control), down(Qt::Key_Shift, Qt::ControlModifier),
          down(Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 10),
          up(Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 10)},
         CueShortcut{0x12, "1", ctrl | shift},
         {}},
        {"a key alone", {down(Qt::Key_J), up(Qt::Key_J)}, {}, "At least one modifier is required."},
        {"Return alone", {down(Qt::Key_Return)}, {}, "At least one modifier is required."},
        {"a function key",
         {down(Qt::Key_Control), down(Qt::Key_F5, Qt::ControlModifier),
          up(Qt::Key_F5, Qt::ControlModifier)},
         {},
         "Use a letter or number with a modifier."},
        {"punctuation",
         {down(Qt::Key_Control), down(Qt::Key_Comma, Qt::ControlModifier)},
         {},
         "Use a letter or number with a modifier."},
        {"Super+Shift+H belongs to the dashboard",
         {down(Qt::Key_Super_L), down(Qt::Key_Shift, Qt::MetaModifier), down(Qt::Key_H, superShift),
          up(Qt::Key_H, superShift)},
         {},
         "That shortcut is already assigned to another Pinwell action."},
        {"a refusal stays on screen once the keys are let go",
         {down(Qt::Key_Control), down(Qt::Key_Comma, Qt::ControlModifier),
          up(Qt::Key_Comma, Qt::ControlModifier), up(Qt::Key_Control, Qt::ControlModifier)},
         {},
         "Use a letter or number with a modifier."},
    };
    // The digit case sends Key_Exclam with scan code 10. This mapping turns that code back into
    // Key_1, which is how "1" is stored although Shift was held.
    keyboard.setUnmodifiedKey(10, Qt::Key_1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case from the defaults matters because the first two expect the same
        // shortcut: without the reset, the second would pass even if it recorded nothing.
        controller.preferences->applyShortcuts(CueShortcut::defaultShortcuts());
        recorder().click();
        ASSERT_TRUE(recorder().isRecording());
        EXPECT_TRUE(keyboard.isGrabbed()) << "the keyboard is taken at the server";
        EXPECT_TRUE(controller.preferences->isRecordingShortcut());
        type(c.keys);
        if (c.stored) {
            EXPECT_EQ(stored(), c.stored);
            EXPECT_TRUE(recordingEnded());
            // The button must return from the live keys to the stored shortcut's own text.
            EXPECT_EQ(recorder().text(), c.stored->displayString());
            EXPECT_EQ(visibleLabel("ShortcutRecording"), nullptr);
        } else {
            // A refused combination must leave the earlier shortcut untouched.
            EXPECT_EQ(stored(), CueShortcut::defaultShortcuts().value("capture"));
            EXPECT_TRUE(recorder().isRecording()) << "recording goes on after a refusal";
            EXPECT_EQ(recorder().warning(), c.warning);
            QLabel* warning = visibleLabel("ShortcutWarning");
            ASSERT_NE(warning, nullptr);
            EXPECT_EQ(warning->text(), *c.warning);
            EXPECT_NE(visibleLabel("ShortcutRecording"), nullptr);
            // A refusal keeps the recording open, so it is ended by hand and the next case clicks
            // an idle recorder.
            recorder().stopRecording();
        }
    }
}

TEST_F(ShortcutSettings, showsTheHeldKeysAsSeparateCapsWhileRecording)
{
    recorder().click();
    EXPECT_EQ(recorder().text(), "Recording…");
    type({down(Qt::Key_Super_L), down(Qt::Key_Shift, Qt::MetaModifier)});
    // Super went down first, yet Shift is listed first: the caps follow a fixed order, not the
    // order of pressing.
    EXPECT_EQ(recorder().liveKeys(), (QStringList{"Shift", "Super"}));
    // The auto-repeat of K must neither add a second cap nor end the recording.
    type({down(Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier),
          {Key::repeat, Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier}});
    EXPECT_EQ(recorder().text(), "Shift Super K");
    // A second key pressed while the first is held becomes the held key; the first one's release
    // then does nothing.
    type({down(Qt::Key_L, Qt::MetaModifier | Qt::ShiftModifier),
          up(Qt::Key_K, Qt::MetaModifier | Qt::ShiftModifier)});
    EXPECT_TRUE(recorder().isRecording());
    type({up(Qt::Key_L, Qt::MetaModifier | Qt::ShiftModifier)});
    // K was held first but L is stored, because L had become the held key by the time it was
    // released.
    EXPECT_EQ(stored(), (CueShortcut{0x25, "l", super | shift}));
}

TEST_F(ShortcutSettings, escapeCancelsAndDeleteClears)
{
    recorder().click();
    // Escape cancels even while a modifier is held, so Super+Escape is not treated as a
    // combination to refuse.
    type({down(Qt::Key_Super_L), down(Qt::Key_Escape, Qt::MetaModifier)});
    EXPECT_TRUE(recordingEnded());
    EXPECT_EQ(stored(), CueShortcut::defaultShortcuts().value("capture"));

    for (Qt::Key clear : {Qt::Key_Backspace, Qt::Key_Delete}) {
        // Without this reset the second key would find the shortcut already cleared and prove
        // nothing.
        controller.preferences->applyShortcuts(CueShortcut::defaultShortcuts());
        recorder().click();
        // Only the press is sent, and no modifier: both keys clear at once instead of meeting the
        // refusal that other lone keys get.
        type({down(clear)});
        EXPECT_TRUE(recordingEnded());
        EXPECT_EQ(stored(), std::nullopt);
        EXPECT_EQ(recorder().text(), "Not set");
    }
}

TEST_F(ShortcutSettings, everyWayOutGivesTheKeyboardBack)
{
    const struct {
        const char* what;
        // The test object is passed in as an argument, so the table's functions need no captures.
        std::function<void(ShortcutSettings&)> leave;
    } ways[] = {
        {"Escape", [](ShortcutSettings& t) { t.type({down(Qt::Key_Escape)}); }},
        {"a click on another recorder",
         [](ShortcutSettings& t) {
             ShortcutRecorder& other = t.recorder(CueShortcutAction::dashboard);
             QTest::mouseClick(&other, Qt::LeftButton);
             EXPECT_FALSE(t.recorder().isRecording());
             EXPECT_TRUE(other.isRecording()) << "only one recorder records at a time";
             // The second recorder now holds the keyboard, so it has to stop before the common
             // check that the grab is gone.
             other.stopRecording();
         }},
        {"a click on the page",
         [](ShortcutSettings& t) {
             // A press without a release is sent, so the recording must end when the button goes
             // down.
             QTest::mousePress(t.view->currentPage(), Qt::LeftButton, {}, QPoint(5, 5));
         }},
        {"the window closed", [](ShortcutSettings& t) { t.view->hide(); }},
        {"the window deactivated",
         [](ShortcutSettings& t) {
             // The event is sent by hand, so the case does not depend on a real window losing its
             // activation.
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&t.recorder(), &deactivate);
         }},
        {"focus taken elsewhere",
         [](ShortcutSettings& t) {
             // Sending the event directly also spares the test from finding another widget that
             // would accept the focus.
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(&t.recorder(), &out);
         }},
        {"Restore Defaults",
         [](ShortcutSettings& t) { t.named(QStringLiteral("Restore Defaults"))->click(); }},
        {"thirty seconds without a combination",
         [](ShortcutSettings& t) {
             // The controller's clock is moved instead of waiting. One second before the limit the
             // recording must still run, and the next second brings it exactly to the limit, where
             // it must end.
             t.controller.clock.advance(ShortcutRecorder::recordingLimit - std::chrono::seconds(1));
             EXPECT_TRUE(t.recorder().isRecording());
             t.controller.clock.advance(std::chrono::seconds(1));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // The case that closes the window leaves it hidden, so it is shown again before the next
        // click.
        view->show();
        QCoreApplication::processEvents();
        recorder().click();
        ASSERT_TRUE(keyboard.isGrabbed());
        // Each way out is taken with Super already down, so a half-typed combination must be
        // dropped and not stored.
        type({down(Qt::Key_Super_L)});
        way.leave(*this);
        QCoreApplication::processEvents();
        EXPECT_TRUE(recordingEnded());
        EXPECT_EQ(recorder().text(), "Shift+Super+K");
        EXPECT_EQ(stored(), CueShortcut::defaultShortcuts().value("capture"));
    }
}

TEST_F(ShortcutSettings, restoreDefaultsPutsBackTheFourShortcuts)
{
    // One shortcut is removed and another changed, so restoring has to add a missing entry as well
    // as overwrite a wrong one.
    controller.preferences->assignShortcut(std::nullopt, CueShortcutAction::capture);
    controller.preferences->assignShortcut(CueShortcut{0x26, "j", super}, CueShortcutAction::pause);
    named(QStringLiteral("Restore Defaults"))->click();
    EXPECT_EQ(controller.preferences->shortcuts(), CueShortcut::defaultShortcuts());
    EXPECT_EQ(recorder().text(), "Shift+Super+K");
}

// A shortcut's keys read as the language names them, as the dashboard's and the tray's do: German
// holds "Umschalt" down where English holds "Shift", and the grid's zoom is "Strg + Scrollen".
TEST_F(ShortcutSettings, theKeysAreNamedInThePersonsLanguage)
{
    controller.preferences->setAppLanguage(AppLanguage::de);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder().text(), "Umschalt+Super+K");
    // Besides the recorder, other key names on the page are looked up by their text or accessible
    // name, so they must follow the language too.
    EXPECT_TRUE(named<QWidget>(QStringLiteral("Strg+K")));
    EXPECT_TRUE(named<QWidget>(QStringLiteral("Strg + Scrollen")));
    // Going back to English in the same window shows that the names are made anew on each change,
    // not only on the first.
    controller.preferences->setAppLanguage(AppLanguage::en);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder().text(), "Shift+Super+K");
    EXPECT_TRUE(named<QWidget>(QStringLiteral("Ctrl + Scroll")));
}

// A recorder is as wide as its shortcut's names in the person's language need, so Spanish key
// names are shown whole; names that fit keep the recorders at their common width.
TEST_F(ShortcutSettings, aRecorderIsAsWideAsItsKeyNamesNeed)
{
    // With search cleared, the text for an unset shortcut is measured in each language as well.
    controller.preferences->assignShortcut(std::nullopt, CueShortcutAction::search);
    // The expected widths are measured with a font built here, not one asked from the recorder, so
    // a change of the recorder's typeface or size has to be repeated here.
    QFont font(bundledFontFamily);
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    const CueShortcutAction actions[] = {CueShortcutAction::capture, CueShortcutAction::dashboard,
                                         CueShortcutAction::search, CueShortcutAction::pause};
    // English comes last on purpose: the check after the loop reads the width that the last
    // language left behind.
    for (const AppLanguage language : {AppLanguage::es, AppLanguage::de, AppLanguage::en}) {
        controller.preferences->setAppLanguage(language);
        QCoreApplication::processEvents();
        for (const CueShortcutAction action : actions) {
            const ShortcutRecorder& button = recorder(action);
            const QString shown = button.text();
            // The button must be at least 24 pixels wider than its text, and never narrower than
            // the common minimum checked next.
            EXPECT_GE(button.width(), metrics.horizontalAdvance(shown) + 24)
                << rawValue(language).toStdString() << ": " << shown.toStdString();
            EXPECT_GE(button.width(), ShortcutRecorder::narrowestWidth);
            // Equality with the size hint shows that the layout neither squeezes nor stretches the
            // recorder.
            EXPECT_EQ(button.sizeHint().width(), button.width());
        }
    }
    EXPECT_EQ(recorder().width(), ShortcutRecorder::narrowestWidth)
        << "an English shortcut fits the common width";
}

// In a right-to-left sentence the settings window's keys stay one left-to-right run, so the
// comma stays after "Ctrl+" and the sentence's full stop after the keys.
TEST_F(ShortcutSettings, theFootnotesKeysReadLeftToRightInArabic)
{
    controller.preferences->setAppLanguage(AppLanguage::ar);
    QCoreApplication::processEvents();
    const SettingsText* footnote = nullptr;
    // The footnote is found by its keys, which stay "Ctrl+," in Arabic, so the test needs no
    // Arabic text.
    for (auto* text : view->findChildren<SettingsText*>())
        if (text->text().contains(QStringLiteral("Ctrl+,")))
            footnote = text;
    ASSERT_TRUE(footnote);
    // U+2066 opens a left-to-right isolate and U+2069 closes it. The full stop stands after the
    // closing mark, so it belongs to the Arabic sentence and not to the keys.
    const QString isolated = QString(QChar(0x2066)) + "Ctrl+," + QChar(0x2069) + ".";
    EXPECT_TRUE(footnote->text().endsWith(isolated)) << footnote->text().toStdString();
    bool laidOut = false;
    // The whole isolated run must lie within one shown line; keys broken across two lines would
    // not be found.
    for (const QString& line : footnote->shownLines())
        laidOut = laidOut || line.contains(isolated);
    EXPECT_TRUE(laidOut) << footnote->shownLines().join("|").toStdString();
    // Laid out right to left, the comma stands to the right of the "+", as in "Ctrl+,".
    const QString shown = footnote->shownText();
    // The text is laid out again in the footnote's own font and direction, so that character
    // positions can be measured.
    QTextLayout layout(shown, footnote->font());
    QTextOption option;
    option.setTextDirection(footnote->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The width is large enough to keep all the text on one line, so the plus and the comma share
    // the same x axis.
    line.setLineWidth(100000);
    layout.endLayout();
    // The index is that of the "+", and the comma is the next character. In a left-to-right run
    // the later character has the larger x, which the last check compares.
    const int plus = int(shown.lastIndexOf(QStringLiteral("+,")));
    EXPECT_EQ(footnote->layoutDirection(), Qt::RightToLeft);
    EXPECT_LT(line.cursorToX(plus), line.cursorToX(plus + 1));
}

TEST_F(ShortcutSettings, aLeftoverErrorShowsOnlyWhenNotRecording)
{
    const QString error =
        QStringLiteral("Open composer: Shift+Super+K is unavailable or reserved by another app. "
                       "Choose another shortcut.");
    // The error is set while nothing records, so the page must show it at once.
    controller.preferences->setShortcutError(error);
    QCoreApplication::processEvents();
    auto* status = view->findChild<SettingsStatusRow*>(QStringLiteral("ShortcutError"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisibleTo(view.get()));
    EXPECT_EQ(status->text(), error);
    recorder().click();
    // Recording only hides the row. The error stays in the preferences, so the row returns after
    // stopRecording() without being set again.
    EXPECT_FALSE(status->isVisibleTo(view.get()));
    recorder().stopRecording();
    EXPECT_TRUE(status->isVisibleTo(view.get()));
}

// A combination the desktop refuses is told in the person's language, its keys named as the
// page names them, under the recorder while it records and on the page once it stops; both
// follow a change of language while they are shown.
TEST_F(ShortcutSettings, theRefusalIsShownInThePersonsLanguage)
{
    // The refusal as the hot keys give it when the desktop holds the combination.
    controller.preferences->validateShortcuts = [](const ShortcutMap& shortcuts) {
        // This check refuses whatever it is given. The sentence and the shortcut stay separate
        // parts of the message, so both can be put into another language later; a finished string
        // could not follow the change.
        return std::optional(LocalizedMessage::filled(
            QStringLiteral("Search cues: {0} is unavailable or reserved by another app. Choose "
                           "another shortcut."),
            {shortcutMessage(shortcuts.value(QStringLiteral("search")))}));
    };
    // German is set before recording, so the refusal is first raised in German and must then be
    // shown in French and English without typing the keys again.
    controller.preferences->setAppLanguage(AppLanguage::de);
    const Qt::KeyboardModifiers superShift = Qt::MetaModifier | Qt::ShiftModifier;
    recorder(CueShortcutAction::search).click();
    type({down(Qt::Key_Super_L), down(Qt::Key_Shift, Qt::MetaModifier), down(Qt::Key_L, superShift),
          up(Qt::Key_L, superShift)},
         CueShortcutAction::search);
    // The expected texts are whole sentences, so key names and punctuation are checked with them;
    // the French one has a narrow no-break space (U+202F) before its colon.
    const struct {
        AppLanguage language;
        QString shown;
    } languages[] = {
        {AppLanguage::de, "Hinweise suchen: Umschalt+Super+L ist nicht verfügbar oder von einer "
                          "anderen App belegt. Wähle ein anderes Tastenkürzel."},
        {AppLanguage::fr, "Rechercher des repères\u202F: Maj+Super+L n’est pas disponible ou est "
                          "réservé par une autre app. Choisissez un autre raccourci."},
        {AppLanguage::en, "Search cues: Shift+Super+L is unavailable or reserved by another app. "
                          "Choose another shortcut."},
    };
    // The recorder is still recording throughout this loop, so the message is looked for under it.
    for (const auto& row : languages) {
        SCOPED_TRACE(rawValue(row.language).toStdString());
        controller.preferences->setAppLanguage(row.language);
        QCoreApplication::processEvents();
        QLabel* warning = visibleLabel("ShortcutWarning");
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->text(), row.shown);
    }
    // Once recording stops, the same refusal must appear in the page's status row, and the second
    // loop takes it through the three languages again.
    recorder(CueShortcutAction::search).stopRecording();
    auto* status = view->findChild<SettingsStatusRow*>(QStringLiteral("ShortcutError"));
    ASSERT_NE(status, nullptr);
    for (const auto& row : languages) {
        SCOPED_TRACE(rawValue(row.language).toStdString());
        controller.preferences->setAppLanguage(row.language);
        QCoreApplication::processEvents();
        EXPECT_TRUE(status->isVisibleTo(view.get()));
        EXPECT_EQ(status->text(), row.shown);
        // The accessible name must change with the text, or a screen reader would go on reading
        // the previous language.
        EXPECT_EQ(status->accessibleName(), row.shown);
    }
}

TEST_F(ShortcutSettings, theBrowserStepFollowsTheComposerShortcutAndTheNotch)
{
    // The four cases cover each combination of a set or missing composer shortcut with a shown or
    // hidden notch, since each has its own sentence.
    const struct {
        bool shortcut;
        bool notch;
        QString text;
    } cases[] = {
        {true, true, "2. Press Shift+Super+K to open Composer, or hover Pinwell’s notch."},
        {true, false, "2. Press Shift+Super+K to open Composer."},
        {false, true,
         "2. Open Composer by hovering Pinwell’s notch, or set an Open composer shortcut above."},
        {false, false, "2. Set an Open composer shortcut above, then use it to open Composer."},
    };
    for (const auto& c : cases) {
        // The defaults come back first because an earlier case may have cleared the capture
        // shortcut.
        controller.preferences->applyShortcuts(CueShortcut::defaultShortcuts());
        if (!c.shortcut)
            controller.preferences->assignShortcut(std::nullopt, CueShortcutAction::capture);
        controller.preferences->setShowNotch(c.notch);
        // No events are processed between the change and this check, so the label must be updated
        // within the preference calls.
        auto* step = view->findChild<QLabel*>(QStringLiteral("ShortcutStepTwo"));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->text(), c.text);
    }
    controller.preferences->setAppLanguage(AppLanguage::de);
    // The last case left the shortcut cleared, so it is restored to bring back a sentence that
    // names the keys.
    controller.preferences->applyShortcuts(CueShortcut::defaultShortcuts());
    auto* step = view->findChild<QLabel*>(QStringLiteral("ShortcutStepTwo"));
    // German names the keys in its own words, as the shortcut's chip above does.
    EXPECT_TRUE(step->text().contains("Umschalt+Super+K")) << step->text().toStdString();
    // A placeholder left in the text would mean the keys were never filled into the translated
    // sentence.
    EXPECT_FALSE(step->text().contains("{0}"));
}

TEST_F(ShortcutSettings, aDisabledRecorderIgnoresClicks)
{
    recorder().setEnabled(false);
    recorder().click();
    EXPECT_FALSE(recorder().isRecording());
    // The grab is checked separately from the recording state, because a keyboard taken without a
    // recording would have nothing to end it.
    EXPECT_FALSE(keyboard.isGrabbed());
}

} // namespace
} // namespace pinwell::test
