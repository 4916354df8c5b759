#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/PinwellSettingsSection.h"
#include "Platform/UserDefaults.h"
#include "e2e/AppShellFixtures.h"
#include "e2e/SettingsWindowSteps.h"
#include "e2e/TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "tests/support/EnglishLanguage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace pinwell;
using namespace pinwell::e2e;

namespace {

// Keeps a capture of the screen, or of `area` of it, when screenshots are asked for.
void keepScreenshot(PrivateDesktop& desktop, const QString& name, const QRect& area = {})
{
    const QString folder = qEnvironmentVariable("PINWELL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    desktop.capture(area).save(folder + QLatin1Char('/') + name);
}

// The window's area on the screen, for a capture of it alone; the whole screen when unknown.
QRect areaOf(const AtspiNode& window)
{
    return window.screenExtents().value_or(QRect());
}

// The average grey level of `area` of the screen: under 60 for the program's dark surfaces.
int averageGrey(const QImage& shot)
{
    qint64 sum = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            sum += qGray(shot.pixel(x, y));
    return shot.isNull() ? 255 : int(sum / (qint64(shot.width()) * shot.height()));
}

// The program started by someone who has finished getting started, in `language` when given.
struct Session {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    std::optional<QRect> icon;

    // `prepare` lays files down in the home before the program starts.
    bool start(const QString& language = {},
               const std::function<void(const PinwellHome&)>& prepare = {})
    {
        if (!desktop.start())
            return false;
        if (prepare)
            prepare(desktop.home());
        auto defaults = platform::UserDefaults::openFile(desktop.home().settingsFile());
        defaults->setBool("hasCompletedOnboarding", true);
        defaults->setBool("sandbox.whatsNew.leaveItThere.seen", true);
        if (!language.isEmpty())
            defaults->setString("sandbox.language", language);
        defaults.reset();
        pinwell = &desktop.launchPinwell();
        icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell->pid()); });
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        return icon && application;
    }

    QString log() const { return pinwell ? pinwell->logTail() : QString(); }

    // Opens the settings window, titled `title`, from the tray menu's `entry`.
    std::optional<AtspiNode> openSettings(const QString& entry = QStringLiteral("Settings…"),
                                          const QString& title = QStringLiteral("Pinwell Settings"))
    {
        const auto item = openTrayMenuAt(desktop, pinwell->pid(), *application, entry);
        if (!item || !item->press())
            return std::nullopt;
        return application->waitForWindow(title);
    }

    std::unique_ptr<platform::UserDefaults> settings() const
    {
        return platform::UserDefaults::openFile(desktop.home().settingsFile());
    }

    // The stored shortcut of `action` as its JSON object; empty when none is stored.
    QJsonObject storedShortcut(const QString& action) const
    {
        const auto data = settings()->dataValue("preferences.shortcuts");
        if (!data)
            return {};
        return QJsonDocument::fromJson(*data).object().value(action).toObject();
    }
};

QString description(const AtspiNode& node)
{
    return node.description();
}

// Another client's passive grab of a key with Super and Shift on the root window, as a second
// program's hot key would hold it.
struct ForeignHotKey {
    ForeignHotKey(XConnection& x, xcb_keycode_t keycode) : x(x), keycode(keycode)
    {
        for (const uint16_t locks :
             {uint16_t(0), uint16_t(XCB_MOD_MASK_LOCK), uint16_t(XCB_MOD_MASK_2),
              uint16_t(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)})
            xcb_grab_key(x.get(), 1, x.root(), XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT | locks, keycode,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        x.sync();
    }
    ~ForeignHotKey()
    {
        xcb_ungrab_key(x.get(), keycode, x.root(), XCB_MOD_MASK_ANY);
        x.sync();
    }
    XConnection& x;
    xcb_keycode_t keycode;
};

// The X keycode of a letter on the desktop's keyboard.
std::optional<xcb_keycode_t> keycodeOf(XConnection& x, char letter)
{
    const xcb_setup_t* setup = xcb_get_setup(x.get());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto cookie = xcb_get_keyboard_mapping(x.get(), setup->min_keycode, uint8_t(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> reply(
        xcb_get_keyboard_mapping_reply(x.get(), cookie, nullptr), &free);
    if (!reply)
        return std::nullopt;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    for (int i = 0; i < length; ++i) {
        if (keysyms[i] == xcb_keysym_t(letter))
            return xcb_keycode_t(setup->min_keycode + i / reply->keysyms_per_keycode);
    }
    return std::nullopt;
}

// Journey 3: a person records Super+Shift+J for the composer. The window manager's own Super
// bindings cannot take the keys while the recorder holds the keyboard; the row shows the new
// combination, the settings file keeps it and the combination opens the composer. A combination
// another program holds is refused with the sentence that says so.
TEST(SettingsJourney, recordsTheComposerShortcutAndRefusesOneAnotherProgramHolds)
{
    Session session;
    ASSERT_TRUE(session.start()) << session.log();
    auto window = session.openSettings();
    ASSERT_TRUE(window) << session.log();
    const auto section = window->waitFor("push button", "Shortcuts settings");
    ASSERT_TRUE(section && section->press());
    const auto recorder = window->waitFor("push button", "Shortcut for Open composer");
    ASSERT_TRUE(recorder) << session.log();
    ASSERT_TRUE(waitUntil([&] { return recorder->has(AtspiState::showing); }));
    EXPECT_EQ(description(*recorder), "Shift+Super+K");

    ASSERT_TRUE(recorder->press());
    ASSERT_TRUE(waitUntil([&] { return description(*recorder) == "Recording…"; })) << session.log();
    keepScreenshot(session.desktop, "settings-shortcuts-recording.png");
    ASSERT_TRUE(session.desktop.input().pressChord("Super+Shift+J"));
    EXPECT_TRUE(waitUntil([&] { return description(*recorder) == "Shift+Super+J"; }))
        << "the row shows " << description(*recorder).toStdString();
    EXPECT_TRUE(waitUntil([&] {
        const QJsonObject stored = session.storedShortcut("capture");
        return stored.value("key").toString() == "j" &&
               stored.value("modifiers").toInteger() == 0x120000;
    })) << QJsonDocument(session.storedShortcut("capture")).toJson().toStdString();
    keepScreenshot(session.desktop, "settings-shortcuts.png");

    const auto keycode = keycodeOf(session.desktop.x(), 'l');
    ASSERT_TRUE(keycode);
    {
        ForeignHotKey held(session.desktop.x(), *keycode);
        ASSERT_TRUE(recorder->press());
        ASSERT_TRUE(waitUntil([&] { return description(*recorder) == "Recording…"; }));
        ASSERT_TRUE(session.desktop.input().pressChord("Super+Shift+L"));
        EXPECT_TRUE(window->waitFor("label", "Open composer: Shift+Super+L is unavailable or "
                                             "reserved by another app. Choose another shortcut."))
            << session.log().toStdString();
        EXPECT_EQ(session.storedShortcut("capture").value("key").toString(), "j");
        keepScreenshot(session.desktop, "settings-shortcuts-taken.png");
        ASSERT_TRUE(session.desktop.input().pressChord("Escape"));
        EXPECT_TRUE(waitUntil([&] { return description(*recorder) == "Shift+Super+J"; }));
    }

    ASSERT_TRUE(session.desktop.input().pressChord("Super+Shift+J"));
    EXPECT_TRUE(session.application->waitFor("text", "What should be here when you come back?"))
        << "the new shortcut did not open the composer\n"
        << session.log().toStdString();
}

// The English text in `language`, as the program shows it.
QString translated(AppLanguage language, const QString& english)
{
    return test::lookupIn(language, english);
}

QString german(const QString& english)
{
    return translated(AppLanguage::de, english);
}

// A person who reads German starts the program while another program holds Super+Shift+F, the
// keys stored for searching cues: the Shortcuts page says so in German, the keys named as German
// names them.
TEST(SettingsJourney, aShortcutTakenAtStartIsRefusedInTheChosenLanguage)
{
    Session session;
    std::optional<ForeignHotKey> held;
    ASSERT_TRUE(session.start(QStringLiteral("de"), [&](const PinwellHome&) {
        if (const auto keycode = keycodeOf(session.desktop.x(), 'f'))
            held.emplace(session.desktop.x(), *keycode);
    })) << session.log();
    ASSERT_TRUE(held) << "the desktop's keyboard has no F";
    const auto window = session.openSettings(german("Settings…"), german("Pinwell Settings"));
    ASSERT_TRUE(window) << session.log();
    ASSERT_TRUE(showSettingsPage(*window, german("Shortcuts settings"), german("Shortcuts")))
        << session.log();
    const QString refusal = "Hinweise suchen: Umschalt+Super+F ist nicht verfügbar oder von einer "
                            "anderen App belegt. Wähle ein anderes Tastenkürzel.";
    EXPECT_TRUE(waitShowing(*window, "label", refusal)) << [&] {
        QStringList shown;
        for (const AtspiNode& label : window->findAll("label"))
            if (label.name().contains(QStringLiteral("Super")))
                shown << label.name();
        return shown.join(" | ").toStdString();
    }();
    keepScreenshot(session.desktop, "settings-shortcuts-taken-de.png", areaOf(*window));
}

// Journey 1: switching "Launch Pinwell at login" on writes the desktop's autostart entry, and
// switching it off removes it again.
TEST(SettingsJourney, launchAtLoginCreatesAndRemovesTheAutostartEntry)
{
    Session session;
    ASSERT_TRUE(session.start()) << session.log();
    const QString entry = session.desktop.home().configHome() + "/autostart/pinwell.desktop";
    ASSERT_FALSE(QFile::exists(entry));
    const auto window = session.openSettings();
    ASSERT_TRUE(window) << session.log();
    const auto launch = window->waitFor("push button", "Launch Pinwell at login");
    ASSERT_TRUE(launch) << session.log();
    keepScreenshot(session.desktop, "settings-general.png");

    ASSERT_TRUE(launch->press());
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(entry); })) << session.log();
    EXPECT_TRUE(launch->has(AtspiState::checked));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("[Desktop Entry]"));
    file.close();

    ASSERT_TRUE(launch->press());
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(entry); })) << session.log();
    EXPECT_FALSE(launch->has(AtspiState::checked));
}

// Journey 6: every page, built in English, is shown in German at once after the language menu
// chooses German: titles, sidebar and rows, without reopening the window.
TEST(SettingsJourney, choosingGermanRelabelsEveryPageAtOnce)
{
    Session session;
    ASSERT_TRUE(session.start()) << session.log();
    const auto window = session.openSettings();
    ASSERT_TRUE(window) << session.log();
    const auto sections = allCases<PinwellSettingsSection>();
    for (PinwellSettingsSection section : sections) {
        const QString title = rawValue(section);
        const auto row = window->waitFor("push button", title + " settings");
        ASSERT_TRUE(row && row->press()) << title.toStdString();
        const auto heading = window->waitFor("label", title);
        ASSERT_TRUE(heading) << title.toStdString();
        EXPECT_TRUE(waitUntil([&] { return heading->has(AtspiState::showing); }));
        // The other pages are captured by their own journeys.
        if (section == PinwellSettingsSection::updates || section == PinwellSettingsSection::about)
            keepScreenshot(session.desktop, "settings-" + title.toLower() + ".png");
    }

    const auto general = window->waitFor("push button", "General settings");
    ASSERT_TRUE(general && general->press());
    // How each sidebar row looks in English, to see it drawn again in German.
    QMap<PinwellSettingsSection, std::pair<QRect, QImage>> englishRows;
    for (PinwellSettingsSection section : sections) {
        const auto row = window->waitFor("push button", rawValue(section) + " settings");
        const auto area = row ? row->screenExtents() : std::nullopt;
        ASSERT_TRUE(area) << rawValue(section).toStdString();
        englishRows.insert(section, {*area, session.desktop.capture(*area)});
    }
    const auto language = window->waitFor("button menu", "Language");
    ASSERT_TRUE(language && language->press()) << session.log();
    const auto choice = session.application->waitFor("menu item", "German");
    ASSERT_TRUE(choice) << session.log();
    const auto germanItem = choice->screenExtents();
    ASSERT_TRUE(germanItem);
    session.desktop.input().click(germanItem->center());
    EXPECT_TRUE(waitUntil([&] {
        return session.settings()->stringValue("sandbox.language") == QStringLiteral("de");
    }));
    // Every row whose title differs in German is drawn again at once, before any is pressed.
    for (PinwellSettingsSection section : sections) {
        if (german(rawValue(section)) == rawValue(section))
            continue;
        const auto& [area, english] = englishRows.value(section);
        EXPECT_TRUE(waitUntil([&] { return session.desktop.capture(area) != english; }))
            << "the sidebar row " << rawValue(section).toStdString() << " still reads English";
    }
    keepScreenshot(session.desktop, "settings-general-de.png");

    for (PinwellSettingsSection section : sections) {
        const QString title = german(rawValue(section));
        const auto row = window->waitFor("push button", german(rawValue(section) + " settings"));
        ASSERT_TRUE(row) << "no German sidebar row for " << title.toStdString();
        ASSERT_TRUE(row->press());
        bool shown = false;
        EXPECT_TRUE(waitUntil([&] {
            for (const AtspiNode& label : window->findAll("label", title))
                shown |= label.has(AtspiState::showing);
            return shown;
        })) << "the page "
            << title.toStdString() << " is not shown in German";
    }
    keepScreenshot(session.desktop, "settings-about-de.png");
}

// The columns of `shot` where something is drawn in a light colour on the dark page: where a
// label's letters stand.
std::optional<std::pair<int, int>> inkColumns(const QImage& shot)
{
    std::optional<std::pair<int, int>> columns;
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (qGray(shot.pixel(x, y)) > 150) {
                columns = {columns ? columns->first : x, x};
                break;
            }
    return columns;
}

// A heading of Latin letters in the right-to-left window stands at its right end, as every other
// heading does.
void expectHeadingAtTheRight(Session& session, const AtspiNode& window, const QString& heading)
{
    const auto label = waitShowing(window, "label", heading);
    const auto area = label ? settledExtents(*label) : std::nullopt;
    ASSERT_TRUE(area) << heading.toStdString();
    const auto ink = inkColumns(session.desktop.capture(*area));
    ASSERT_TRUE(ink) << heading.toStdString() << " draws nothing";
    EXPECT_GT(ink->first, area->width() / 2) << heading.toStdString() << " starts at the left";
    EXPECT_GE(ink->second, area->width() - 6)
        << heading.toStdString() << " ends short of the right";
}

// The settings in Arabic, laid out right to left: headings of Latin letters stand at the right,
// a key combination keeps its order inside Arabic text, the language menu of names written as
// they are keeps left to right, and counts are written in Arabic-Indic digits.
TEST(SettingsJourney, theSettingsInArabicReadRightToLeft)
{
    Session session;
    ASSERT_TRUE(session.start("ar", [](const PinwellHome& home) {
        writeCues(home, 3);
        // The newest cue was saved a moment ago.
        QJsonObject file = QJsonDocument::fromJson(PinwellHome::read(home.cueFile())).object();
        QJsonArray cues = file.value("continuations").toArray();
        QJsonObject newest = cues.at(0).toObject();
        newest.insert("createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        cues.replace(0, newest);
        file.insert("continuations", cues);
        PinwellHome::write(home.cueFile(), QJsonDocument(file).toJson());
    })) << session.log();
    const auto ar = [](const char* english) { return translated(AppLanguage::ar, english); };

    // A cue saved under a minute ago reads "now" in the dashboard.
    const auto open = openTrayMenuAt(session.desktop, session.pinwell->pid(), *session.application,
                                     ar("Open Dashboard…"));
    ASSERT_TRUE(open && open->press()) << session.log();
    const auto dashboard = session.application->waitForWindow(ar("Pinwell Dashboard"));
    ASSERT_TRUE(dashboard) << session.log();
    // The table's date column reads it.
    if (const auto table = dashboard->waitFor("push button", ar("Switch to List view")))
        table->press();
    settledScreen(session.desktop);
    keepScreenshot(session.desktop, "dashboard-now-ar.png", areaOf(*dashboard));

    const auto window = session.openSettings(QStringLiteral("الإعدادات…"),
                                             translated(AppLanguage::ar, "Pinwell Settings"));
    ASSERT_TRUE(window) << session.log().toStdString();
    EXPECT_TRUE(window->waitFor("label", "عام"));
    settledScreen(session.desktop);
    keepScreenshot(session.desktop, "settings-general-ar.png", areaOf(*window));

    const auto picker = window->waitFor("button menu", ar("Language"));
    const auto pickerArea = picker ? settledExtents(*picker) : std::nullopt;
    ASSERT_TRUE(pickerArea && picker->press()) << session.log();
    const auto english = waitShowing(*session.application, "menu item", "English");
    const auto english_area = english ? settledExtents(*english) : std::nullopt;
    ASSERT_TRUE(english_area) << "the language menu did not open";
    // The names are written as they are, following the system included, so the menu keeps
    // left to right like the picker: it opens from the picker's left end, dark like the window,
    // and each row reads from the left.
    EXPECT_TRUE(waitShowing(*session.application, "menu item", "Follow the system language"));
    EXPECT_NEAR(english_area->left(), pickerArea->left(), 12)
        << "the menu does not open from the picker's left end";
    settledScreen(session.desktop);
    EXPECT_LT(averageGrey(session.desktop.capture(*english_area)), 60) << "a light menu";
    const auto arabic = waitShowing(*session.application, "menu item", "Arabic");
    const auto arabicArea = arabic ? settledExtents(*arabic) : std::nullopt;
    ASSERT_TRUE(arabicArea);
    for (const QRect& row : {*english_area, *arabicArea}) {
        const auto ink = inkColumns(session.desktop.capture(row));
        ASSERT_TRUE(ink) << "a row draws nothing";
        EXPECT_LT(ink->second, row.width() / 2) << "a row's text ends at the right";
    }
    keepScreenshot(session.desktop, "settings-language-menu-ar.png", areaOf(*window));
    ASSERT_TRUE(session.desktop.input().pressChord("Escape"));

    ASSERT_TRUE(showSettingsPage(*window, ar("Shortcuts settings"), ar("Shortcuts")));
    expectHeadingAtTheRight(session, *window, "Pinwell");
    const QString footnote = ar("Click a shortcut and press a new combination. Escape cancels; "
                                "Delete clears it. Settings uses Ctrl+,.");
    EXPECT_TRUE(footnote.contains(QString(QChar(0x2066)) + "Ctrl+," + QChar(0x2069)))
        << "the combination is not isolated";
    EXPECT_TRUE(waitShowing(*window, "label", footnote));
    keepScreenshot(session.desktop, "settings-shortcuts-ar.png", areaOf(*window));

    ASSERT_TRUE(showSettingsPage(*window, ar("Privacy settings"), ar("Privacy")));
    EXPECT_TRUE(window->waitFor("label", QString::fromUtf8("٣"))) << "Saved cues not in ٣";
    // The accessibility status reads as one label, its glyph left out: no element holds the
    // label beside an image.
    const auto status = waitFor<AtspiNode>([&] {
        const auto on = window->find("label", ar("Accessibility is on"));
        return on ? on : window->find("label", ar("Accessibility is off"));
    });
    ASSERT_TRUE(status) << "no accessibility status";
    EXPECT_TRUE(status->children().isEmpty());
    for (const AtspiNode& node : window->findAll({})) {
        const QList<AtspiNode> parts = node.children();
        if (!parts.contains(*status))
            continue;
        for (const AtspiNode& part : parts)
            EXPECT_FALSE(part.role() == QStringLiteral("graphic") ||
                         part.role() == QStringLiteral("image"))
                << "a glyph beside the status";
    }
    const auto backtrail = window->waitFor("label", "Backtrail");
    ASSERT_TRUE(backtrail);
    scrollIntoView(session.desktop, *window, *backtrail);
    expectHeadingAtTheRight(session, *window, "Backtrail");
    keepScreenshot(session.desktop, "settings-privacy-ar.png", areaOf(*window));

    // The question before deleting every cue opens as dark as the window and in Arabic, laid
    // out from the right: its warning sign at the right end, the question to its left.
    const auto deleteAll = window->waitFor("push button", ar("Delete All Cues…"));
    ASSERT_TRUE(deleteAll);
    scrollIntoView(session.desktop, *window, *deleteAll);
    ASSERT_TRUE(deleteAll->press());
    std::optional<AtspiNode> question;
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& candidate : session.application->children())
            if (candidate.find("push button", ar("Delete All Cues")))
                question = candidate;
        return question.has_value();
    })) << "no question";
    const auto cancel = question->find("push button", ar("Cancel"));
    const auto title = question->find("label", ar("Delete all cues?"));
    ASSERT_TRUE(cancel && title);
    const auto titleArea = settledExtents(*title);
    ASSERT_TRUE(titleArea);
    settledScreen(session.desktop);
    const QRect questionArea = areaOf(*question);
    EXPECT_LT(averageGrey(session.desktop.capture(questionArea)), 60) << "a light question";
    EXPECT_LT(titleArea->left() - questionArea.left(), 40)
        << "the question stands right of the warning sign";
    EXPECT_GT(questionArea.right() - titleArea->right(), 40)
        << "the warning sign is not at the right end";
    keepScreenshot(session.desktop, "settings-delete-all-ar.png", questionArea);
    ASSERT_TRUE(cancel->press());
    EXPECT_TRUE(waitUntil([&] { return !title->has(AtspiState::showing); }));

    // The file chooser of a backup is dark too, and its own words are Arabic.
    const auto backUp = window->waitFor("push button", ar("Back Up Now…"));
    ASSERT_TRUE(backUp && backUp->press());
    const auto chooser = session.application->waitForWindow(ar("Back Up Now…"));
    ASSERT_TRUE(chooser) << session.log();
    const auto fileName = chooser->waitFor("text");
    ASSERT_TRUE(fileName);
    EXPECT_FALSE(chooser->find("push button", "Cancel")) << "the chooser speaks English";
    EXPECT_FALSE(chooser->find("label", "File name:")) << "the chooser speaks English";
    settledScreen(session.desktop);
    const QRect chooserArea = areaOf(*chooser);
    EXPECT_LT(averageGrey(session.desktop.capture(chooserArea)), 80) << "a light file chooser";
    keepScreenshot(session.desktop, "settings-back-up-ar.png", chooserArea);
    ASSERT_TRUE(session.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !fileName->has(AtspiState::showing); }));

    ASSERT_TRUE(showSettingsPage(*window, ar("About settings"), ar("About")));
    expectHeadingAtTheRight(session, *window, "Pinwell");
    keepScreenshot(session.desktop, "settings-about-ar.png", areaOf(*window));
}

// The General page in Japanese, whose lines break as Japanese text does.
TEST(SettingsJourney, theGeneralPageInJapanese)
{
    Session session;
    ASSERT_TRUE(session.start("ja")) << session.log();
    const auto window = session.openSettings(translated(AppLanguage::ja, "Settings…"),
                                             translated(AppLanguage::ja, "Pinwell Settings"));
    ASSERT_TRUE(window) << session.log().toStdString();
    EXPECT_TRUE(waitShowing(*window, "label", translated(AppLanguage::ja, "General")));
    settledScreen(session.desktop);
    keepScreenshot(session.desktop, "settings-general-ja.png", areaOf(*window));
}

// Journey 5: a person backs up two cues, deletes all cues, and restores the backup: the preview
// counts two to restore and none present, the restore reports two restored and none skipped, and
// both cues are back in the cue file.
TEST(SettingsJourney, backUpDeleteAllAndRestoreBringsTheCuesBack)
{
    Session session;
    ASSERT_TRUE(session.start({}, [](const PinwellHome& home) { writeCues(home, 2, "Backed up"); }))
        << session.log();
    const QString backup = session.desktop.folder() + "/Pinwell-backup.pinwellbackup";
    const auto window = session.openSettings();
    ASSERT_TRUE(window) << session.log();
    const auto privacy = window->waitFor("push button", "Privacy settings");
    ASSERT_TRUE(privacy && privacy->press());

    const auto backUp = window->waitFor("push button", "Back Up Now…");
    ASSERT_TRUE(backUp && backUp->press()) << session.log();
    ASSERT_TRUE(chooseFile(*session.application, "Back Up Now…", backup, "Save")) << session.log();
    EXPECT_TRUE(window->waitFor("label", "Backup saved.")) << session.log();
    EXPECT_TRUE(QFile::exists(backup));

    const auto deleteAll = window->waitFor("push button", "Delete All Cues…");
    ASSERT_TRUE(deleteAll && deleteAll->press());
    const auto confirm = session.application->waitFor("push button", "Delete All Cues");
    ASSERT_TRUE(confirm && confirm->press()) << session.log();
    EXPECT_TRUE(waitUntil([&] {
        const auto cues = storedCues(session.desktop.home());
        return cues && cues->isEmpty();
    })) << "the cues were not deleted";

    const auto restore = window->waitFor("push button", "Restore Backup…");
    ASSERT_TRUE(restore && restore->press());
    ASSERT_TRUE(chooseFile(*session.application, "Restore Backup…", backup, "Open"))
        << session.log();
    const auto counts =
        window->waitFor("label", "Ready to restore: 2 · Already present or deleted: 0");
    ASSERT_TRUE(counts) << session.log();
    // The area sits low on the Privacy page: scroll it into view for the capture.
    const auto frame = window->screenExtents();
    for (int i = 0; i < 20 && frame && counts->screenExtents() &&
                    counts->screenExtents()->bottom() > frame->bottom() - 120;
         ++i)
        session.desktop.input().scroll(frame->center(), -3);
    keepScreenshot(session.desktop, "settings-cue-data-restore.png");
    const auto restoreCues = window->waitFor("push button", "Restore cues");
    ASSERT_TRUE(restoreCues && restoreCues->press());
    // The confirmation asks with a button of the same name.
    std::optional<AtspiNode> inDialog;
    waitUntil([&] {
        for (const AtspiNode& node : session.application->findAll("push button", "Restore cues"))
            if (!(node == *restoreCues))
                inDialog = node;
        return inDialog.has_value();
    });
    ASSERT_TRUE(inDialog && inDialog->press()) << session.log();
    EXPECT_TRUE(window->waitFor("label", "Restored: 2 · Skipped: 0")) << session.log();
    EXPECT_TRUE(waitUntil([&] {
        const auto cues = storedCues(session.desktop.home());
        return cues && cues->size() == 2 &&
               storedCueHolding(session.desktop.home(), "Backed up 1") &&
               storedCueHolding(session.desktop.home(), "Backed up 2");
    })) << "the cues are not back in the file";
}

} // namespace

// Escape closes the settings window, as settings windows of this desktop do, also after a page
// was chosen with the pointer (Ctrl+W, its other key, is tried by the window's unit test).
TEST(SettingsJourney, escapeClosesTheWindow)
{
    Session session;
    ASSERT_TRUE(session.start()) << session.log();
    const auto window = session.openSettings();
    ASSERT_TRUE(window) << session.log();
    const auto notch = window->waitFor("push button", "Notch settings");
    const auto area = notch ? notch->screenExtents() : std::nullopt;
    ASSERT_TRUE(area);
    session.desktop.input().click(area->center());
    ASSERT_TRUE(waitUntil([&] {
        for (const AtspiNode& label : window->findAll("label", "Notch"))
            if (label.has(AtspiState::showing))
                return true;
        return false;
    }));
    keepScreenshot(session.desktop, "settings-notch-chosen.png");
    ASSERT_TRUE(session.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !window->has(AtspiState::showing); }))
        << "Escape left the settings open";
}
