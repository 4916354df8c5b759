/*
 * Exercises the controller that registers the stored shortcuts as global hot keys, against a fake
 * registrar whose answer can be set for each combination. The preferences hold the shortcut map,
 * the recording flag and the error to show. A set of shortcuts is registered as a whole or not at
 * all, and a refused candidate makes the controller go back to the stored set. A press arrives
 * under the id of its action and ends in one of the fixture's callbacks, or in the focused text
 * field when the combination is an edit shortcut.
 */
#include "Pinwell/app/GlobalCaptureHotKeyController.h"
#include "Pinwell/app/EditCommand.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeGlobalHotKeys.h"
#include "Platform/fake/FakeLoginItem.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;
using platform::FakeGlobalHotKeys;
using platform::HotKeyRegistration;
using Controller = GlobalCaptureHotKeyController;

namespace {

CueShortcut shortcut(quint32 keyCode, const QString& key, quint64 modifiers)
{
    return CueShortcut{keyCode, key, modifiers};
}

const CueShortcut superShiftK = shortcut(40, "k", CueShortcut::super | CueShortcut::shift);
const CueShortcut superShiftF = shortcut(3, "f", CueShortcut::super | CueShortcut::shift);
// The same combination as Undo in the edit command table, which lets a test bring a hot key and
// text editing into conflict.
const CueShortcut ctrlZ = shortcut(6, "z", CueShortcut::control);

// Shortcuts passed in are stored before make() builds the controller, so it finds them as it would
// at a start of the program. Without them the preferences keep what they have by default.
struct HotKeyFixture {
    explicit HotKeyFixture(std::optional<ShortcutMap> stored = std::nullopt)
    {
        if (stored)
            preferences.setShortcuts(*stored);
    }

    // The callbacks are set only after the constructor has registered the stored set, so keys may
    // be pressed only once make() has returned. Each callback notes its action in fired, which
    // keeps the order of the presses.
    Controller& make()
    {
        controller = std::make_unique<Controller>(preferences, hotKeys);
        controller->onCapture = [this] { fired.append("capture"); };
        controller->onDashboard = [this] { fired.append("dashboard"); };
        controller->onSearch = [this] { fired.append("search"); };
        controller->onPause = [this] { fired.append("pause"); };
        controller->releaseHeldKeys = [this] { ++keysReleased; };
        return *controller;
    }

    // Sorted so that the order in which the registrar lists its ids does not matter. Expected
    // lists must therefore be in ascending order of id.
    QList<quint32> registeredIDs() const
    {
        QList<quint32> ids = hotKeys.registered().keys();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    test::ScopedXdgHome home;
    // Members are built from top to bottom and destroyed in reverse. The preferences need the
    // defaults, the language and the fakes above them, and the controller has to go before the
    // preferences and hot keys it was given.
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore language{*defaults};
    platform::FakeLoginItem loginItem;
    platform::FakeDesktopApplications applications;
    PinwellPreferences preferences{*defaults, loginItem, applications, language};
    FakeGlobalHotKeys hotKeys;
    std::unique_ptr<Controller> controller;
    QStringList fired;
    int keysReleased = 0;
};

} // namespace

TEST(GlobalHotKeys, theStoredShortcutsAreRegisteredUnderTheirActionsIds)
{
    HotKeyFixture f(ShortcutMap{{"capture", superShiftK}, {"search", superShiftF}});
    f.make();
    EXPECT_EQ(f.registeredIDs(), (QList<quint32>{Controller::capture, Controller::search}));
    EXPECT_EQ(f.preferences.shortcutError(), std::nullopt);
    EXPECT_TRUE(f.hotKeys.press(Controller::search));
    EXPECT_TRUE(f.hotKeys.press(Controller::capture));
    EXPECT_EQ(f.fired, (QStringList{"search", "capture"}));
    // What is typed right after the capture hot key waits for the composer.
    EXPECT_TRUE(f.hotKeys.holdsKeys(Controller::capture));
    EXPECT_FALSE(f.hotKeys.holdsKeys(Controller::search));
}

TEST(GlobalHotKeys, aRefusedShortcutReleasesTheSetAndSaysWhichActionAndKeys)
{
    HotKeyFixture f(ShortcutMap{{"capture", superShiftK}, {"search", superShiftF}});
    // The answer has to be set before make(), since the stored set is registered when the
    // controller is built.
    f.hotKeys.setAnswer(*superShiftF.qtKey(), superShiftF.qtModifiers(), HotKeyRegistration::taken);
    f.make();
    // Only the search shortcut is taken, yet the free capture shortcut is released too: a set is
    // never left half registered.
    EXPECT_TRUE(f.registeredIDs().isEmpty());
    ASSERT_TRUE(f.preferences.shortcutError());
    EXPECT_EQ(*f.preferences.shortcutError(), Controller::refusal(Controller::search, superShiftF));
    EXPECT_EQ(f.preferences.shortcutError()->english(),
              "Search cues: Shift+Super+F is unavailable or reserved by another app. Choose "
              "another shortcut.");
}

// A refusal is one sentence of the catalogs with the combination filled in when it is shown, so
// every language shows it whole, the keys named as that language names them.
TEST(GlobalHotKeys, theRefusalReadsInTheLanguageShownWithItsKeyNames)
{
    const auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    // U+2066 and U+2069 open and close a left-to-right isolate. In Arabic text they keep the parts
    // of the combination in their order.
    const QString isolated = QChar(0x2066) + QStringLiteral("Shift+Super+F") + QChar(0x2069);
    const struct {
        AppLanguage language;
        Controller::Action action;
        QString start;
    } cases[] = {
        {AppLanguage::en, Controller::capture, "Open composer: Shift+Super+F is unavailable"},
        {AppLanguage::de, Controller::capture, "Editor öffnen: Umschalt+Super+F ist nicht"},
        {AppLanguage::de, Controller::dashboard, "Dashboard öffnen: Umschalt+Super+F ist nicht"},
        {AppLanguage::de, Controller::search, "Hinweise suchen: Umschalt+Super+F ist nicht"},
        {AppLanguage::de, Controller::pause,
         "Pinwell pausieren / fortsetzen: Umschalt+Super+F ist nicht"},
        {AppLanguage::fr, Controller::search,
         "Rechercher des repères\u202F: Maj+Super+F n’est pas"},
        {AppLanguage::es, Controller::search, "Buscar avisos: Mayúsculas+Super+F no está"},
        {AppLanguage::ja, Controller::search, "付箋を検索：Shift+Super+Fは使用できない"},
        {AppLanguage::ar, Controller::search, "البحث في المذكّرات: الاختصار " + isolated + " غير"},
    };
    for (const auto& c : cases) {
        store.setSelection(c.language);
        // The refusal holds no finished text. It is put into words by text(), so the language
        // selected just before decides both the sentence and the names of the keys.
        const QString shown = Controller::refusal(c.action, superShiftF).text(store);
        EXPECT_TRUE(shown.startsWith(c.start))
            << rawValue(c.language).toStdString() << ": " << shown.toStdString();
    }
    // A refusal of the stored set after one of the candidate: one sentence per line.
    store.setSelection(AppLanguage::de);
    // The messages keep the order in which they are given, one to a line: pause first, then
    // capture.
    const QStringList shown =
        LocalizedMessage::lines({Controller::refusal(Controller::pause, superShiftF),
                                 Controller::refusal(Controller::capture, superShiftK)})
            .text(store)
            .split('\n');
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith("Pinwell pausieren / fortsetzen: Umschalt+Super+F"))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith("Editor öffnen: Umschalt+Super+K")) << shown[1].toStdString();
}

TEST(GlobalHotKeys, aRefusedCandidateLeavesTheStoredSetRegisteredAndStored)
{
    HotKeyFixture f(ShortcutMap{{"capture", superShiftK}});
    f.make();
    const CueShortcut taken = shortcut(2, "d", CueShortcut::super | CueShortcut::alt);
    f.hotKeys.setAnswer(*taken.qtKey(), taken.qtModifiers(), HotKeyRegistration::taken);
    // The candidate repeats the working capture shortcut and adds a taken one. The whole set is
    // refused, and the stored set has to be registered again after the attempt.
    EXPECT_FALSE(f.preferences.applyShortcuts({{"capture", superShiftK}, {"dashboard", taken}}));
    EXPECT_EQ(f.preferences.shortcuts(), (ShortcutMap{{"capture", superShiftK}}));
    EXPECT_EQ(f.registeredIDs(), QList<quint32>{Controller::capture});
    EXPECT_EQ(f.preferences.shortcutError(), Controller::refusal(Controller::dashboard, taken));

    // The same change with a free combination goes through, so the refusal before it has not left
    // the controller stuck.
    const CueShortcut free = shortcut(4, "h", CueShortcut::super | CueShortcut::alt);
    EXPECT_TRUE(f.preferences.applyShortcuts({{"capture", superShiftK}, {"dashboard", free}}));
    EXPECT_EQ(f.registeredIDs(), (QList<quint32>{Controller::capture, Controller::dashboard}));
}

TEST(GlobalHotKeys, whenTheStoredSetCannotBeRestoredEitherTheErrorSaysSo)
{
    HotKeyFixture f(ShortcutMap{{"capture", superShiftK}});
    f.make();
    // Another program takes the stored shortcut meanwhile; then a candidate is refused.
    f.hotKeys.setAnswer(*superShiftK.qtKey(), superShiftK.qtModifiers(), HotKeyRegistration::taken);
    const CueShortcut candidate = shortcut(35, "p", CueShortcut::super | CueShortcut::shift);
    f.hotKeys.setAnswer(*candidate.qtKey(), candidate.qtModifiers(),
                        HotKeyRegistration::unavailable);
    // Three steps lie behind this false: the stored set is released, the candidate is refused, and
    // registering the stored set again is refused because its shortcut was taken after make().
    EXPECT_FALSE(f.preferences.applyShortcuts({{"pause", candidate}}));
    EXPECT_TRUE(f.registeredIDs().isEmpty());
    EXPECT_EQ(f.preferences.shortcutError(),
              LocalizedMessage::lines({Controller::refusal(Controller::pause, candidate),
                                       Controller::refusal(Controller::capture, superShiftK)}))
        << "no hot key works now, and the person must learn it";
}

TEST(GlobalHotKeys, nothingIsRegisteredOrFiredWhileAShortcutIsRecorded)
{
    HotKeyFixture f(ShortcutMap{{"capture", superShiftK}});
    f.make();
    f.preferences.setIsRecordingShortcut(true);
    EXPECT_TRUE(f.registeredIDs().isEmpty());
    // Called directly, because press() needs a registered hot key and none is left. It stands for
    // a press that was already on its way when recording began.
    f.controller->handleHotKey(Controller::capture);
    EXPECT_TRUE(f.fired.isEmpty());
    // No composer will open for this press, so the keys held for it have to be released here.
    EXPECT_EQ(f.keysReleased, 1);
    // A candidate accepted while recording is stored but registered only afterwards.
    EXPECT_TRUE(f.preferences.applyShortcuts({{"search", superShiftF}}));
    EXPECT_TRUE(f.registeredIDs().isEmpty());
    f.preferences.setIsRecordingShortcut(false);
    // Only search is registered: the accepted map replaces the stored one as a whole, and capture
    // was not in it.
    EXPECT_EQ(f.registeredIDs(), QList<quint32>{Controller::search});
    EXPECT_EQ(f.preferences.shortcutError(), std::nullopt);
}

TEST(GlobalHotKeys, anEditShortcutGoesToTheProgramsFocusedTextInstead)
{
    HotKeyFixture f(ShortcutMap{{"capture", ctrlZ}, {"search", superShiftF}});
    f.make();
    QLineEdit field;
    field.show();
    field.activateWindow();
    field.setFocus();
    // The controller looks for the text that has the focus, which exists only once the window is
    // active, so the test cannot go on before that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    QTest::keyClicks(&field, "abc");
    EXPECT_TRUE(f.hotKeys.press(Controller::capture));
    // The three typed letters form a single undo step, so one press empties the field.
    EXPECT_EQ(field.text(), "") << "Ctrl+Z undid the typing";
    EXPECT_TRUE(f.fired.isEmpty());
    EXPECT_EQ(f.keysReleased, 1) << "no composer waits for the keys typed after it";
    EXPECT_TRUE(f.hotKeys.press(Controller::search));
    EXPECT_EQ(f.fired, QStringList{"search"});

    // A read-only field has nothing to undo, so the same press now reaches the capture callback.
    field.setReadOnly(true);
    EXPECT_TRUE(f.hotKeys.press(Controller::capture));
    EXPECT_EQ(f.fired, (QStringList{"search", "capture"}));
    EXPECT_EQ(f.keysReleased, 1) << "the composer lets them go itself";
}

TEST(EditCommands, theSixCommandsUseTheDesktopsCtrlKeys)
{
    QStringList rows;
    for (const EditCommand& command : editCommandTable())
        rows.append(command.title + "=" + command.key);
    EXPECT_EQ(rows,
              (QStringList{"Undo=z", "Redo=z", "Cut=x", "Copy=c", "Paste=v", "Select All=a"}));
    // Entry 1 is Redo, which differs from Undo only by Shift. The match ignores the case of the
    // letter and the additional modifier bit 0x10000.
    EXPECT_TRUE(editCommandTable()[1].matches(
        shortcut(6, "Z", CueShortcut::control | CueShortcut::shift | 0x10000)));
    // The right key with Super in place of Control is not Undo, so such a hot key keeps its own
    // action even in a text field.
    EXPECT_FALSE(editCommandTable()[0].matches(shortcut(6, "z", CueShortcut::super)));
}
