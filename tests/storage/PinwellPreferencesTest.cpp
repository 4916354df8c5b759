#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/linux/XdgApplications.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using platform::UserDefaults;

namespace {

struct Preferences : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    LanguageStore languages{*defaults};

    platform::FakeLoginItem loginItem;
    platform::XdgApplications applications;

    std::unique_ptr<PinwellPreferences> make()
    {
        return std::make_unique<PinwellPreferences>(*defaults, loginItem, applications, languages);
    }
    // A desktop entry written to a temporary folder, as an installed application has one.
    QUrl desktopEntry(const QString& id, const QByteArray& body)
    {
        const QString path = dir.path() + "/applications/" + id + ".desktop";
        QDir().mkpath(dir.path() + "/applications");
        EXPECT_TRUE(storage::writeFile(path, body));
        return QUrl::fromLocalFile(path);
    }
};

CueShortcut shortcut(quint32 keyCode, const QString& key, quint64 modifiers)
{
    CueShortcut s;
    s.keyCode = keyCode;
    s.key = key;
    s.modifiers = modifiers;
    return s;
}

constexpr quint64 super = 0x100000, shift = 0x20000, alt = 0x80000, control = 0x40000;

} // namespace

TEST_F(Preferences, aFreshStoreGivesTheDefaults)
{
    auto p = make();
    EXPECT_TRUE(p->showTray());
    EXPECT_FALSE(p->isPaused());
    EXPECT_TRUE(p->showAttachedConfirmation());
    EXPECT_TRUE(p->confirmationSound());
    EXPECT_EQ(p->cueSavedSound(), CueSavedSound::bubble);
    EXPECT_EQ(p->cueReturnSound(), CueSavedSound::bubble);
    EXPECT_TRUE(p->contextPeeks());
    EXPECT_EQ(p->appLanguage(), AppLanguage::system);
    EXPECT_TRUE(p->localCompletionEnabled());
    EXPECT_FALSE(p->captureHintEnabled());
    EXPECT_EQ(p->captureHintDwell(), CaptureHintDwell::three);
    EXPECT_EQ(p->captureHintFrequency(), CaptureHintFrequency::session);
    EXPECT_TRUE(p->contextReturnSound());
    EXPECT_FALSE(p->systemNotifications());
    EXPECT_TRUE(p->showNotch());
    EXPECT_FALSE(p->autoHideNotch());
    EXPECT_EQ(p->idleNotchSize(), IdleNotchSize::standard);
    EXPECT_TRUE(p->externalNotchSizing().isEmpty());
    EXPECT_EQ(p->notchDisplayMode(), NotchDisplayMode::main);
    EXPECT_EQ(p->notchSize(), NotchSize::standard);
    EXPECT_EQ(p->notchPlacement(), eavesly::NotchPlacement::top);
    EXPECT_EQ(p->notchAnimationStyle(), NotchAnimationStyle::smooth);
    EXPECT_EQ(p->hoverOpenDelay(), 0);
    EXPECT_EQ(p->autoCloseDelay(), 0.18);
    EXPECT_TRUE(p->showInFullScreen());
    EXPECT_EQ(p->dashboardSortOrder(), DashboardSortOrder::newest);
    EXPECT_EQ(p->dashboardCardTextSize().points, 13);
    EXPECT_TRUE(p->ignoredApplications().isEmpty());
    EXPECT_TRUE(p->ignoredWebsites().isEmpty());
    EXPECT_EQ(p->shortcuts().size(), 4);
    EXPECT_EQ(p->shortcuts().value("capture"), shortcut(40, "k", super | shift));
    EXPECT_FALSE(p->automaticLinkPreviews());
    EXPECT_FALSE(p->launchAtLogin());
    EXPECT_FALSE(p->isRecordingShortcut());
    EXPECT_EQ(p->shortcutError(), std::nullopt);
    EXPECT_EQ(p->launchAtLoginError(), std::nullopt);
    EXPECT_TRUE(defaults->value("preferences.showMenuBar") == std::nullopt)
        << "reading writes nothing";
}

TEST_F(Preferences, storedValuesAreReadByTheirOwnRules)
{
    defaults->setString("preferences.showMenuBar", "false");
    defaults->setInt("preferences.autoHideNotch", 1);
    defaults->setString("preferences.cueSavedSound", "MUTE");
    defaults->setBool("preferences.confirmationSound", true);
    defaults->setString("preferences.cueReturnSound", "pop");
    defaults->setString("preferences.notchPlacement", "left");
    defaults->setInt("sandbox.captureHint.dwellMinutes", 5);
    defaults->setString("sandbox.captureHint.frequency", "occasionally");
    defaults->setString("preferences.idleNotchSize", "compact");
    defaults->setString("preferences.notchSize", "Spacious");
    defaults->setString("preferences.notchAnimationStyle", "gentleSpring");
    defaults->setInt("preferences.closeDelay", 1);
    defaults->setString("preferences.dashboardSort", "oldest");
    defaults->setString("preferences.dashboardCardTextSize", "larger");
    defaults->setString("sandbox.language", "ja");
    auto p = make();
    EXPECT_TRUE(p->showTray()) << "a text is not a Boolean";
    EXPECT_TRUE(p->autoHideNotch());
    EXPECT_EQ(p->cueSavedSound(), CueSavedSound::bubble);
    EXPECT_FALSE(p->confirmationSound());
    EXPECT_EQ(defaults->stringValue("preferences.cueSavedSound"), "MUTE");
    EXPECT_EQ(defaults->boolValue("preferences.confirmationSound"), true);
    EXPECT_EQ(p->cueReturnSound(), CueSavedSound::bubble);
    EXPECT_EQ(p->notchPlacement(), eavesly::NotchPlacement::top);
    EXPECT_EQ(p->captureHintDwell(), CaptureHintDwell::five);
    EXPECT_EQ(p->captureHintFrequency(), CaptureHintFrequency::occasionally);
    EXPECT_EQ(p->idleNotchSize(), IdleNotchSize::compact);
    EXPECT_EQ(p->notchSize(), NotchSize::standard);
    EXPECT_EQ(p->notchAnimationStyle(), NotchAnimationStyle::gentleSpring);
    EXPECT_EQ(p->autoCloseDelay(), 1.0);
    EXPECT_EQ(p->dashboardSortOrder(), DashboardSortOrder::oldest);
    EXPECT_EQ(p->dashboardCardTextSize().points, 15);
    EXPECT_EQ(p->appLanguage(), AppLanguage::ja);
    EXPECT_EQ(languages.selection(), AppLanguage::ja);

    defaults->setString("preferences.cueSavedSound", "Glass");
    defaults->setInt("sandbox.captureHint.dwellMinutes", 2);
    auto q = make();
    EXPECT_EQ(q->cueSavedSound(), CueSavedSound::crystal);
    EXPECT_EQ(q->captureHintDwell(), CaptureHintDwell::three);
}

TEST_F(Preferences, everyAssignmentWritesItsKeyAtOnceInItsType)
{
    auto p = make();
    p->setShowTray(false);
    p->setIsPaused(true);
    p->setCueSavedSound(CueSavedSound::dropletTone);
    p->setCaptureHintDwell(CaptureHintDwell::ten);
    p->setCaptureHintFrequency(CaptureHintFrequency::occasionally);
    p->setNotchPlacement(eavesly::NotchPlacement::bottom);
    p->setHoverOpenDelay(0.5);
    p->setDashboardCardTextSize(DashboardCardTextSize{15.9});
    p->setExternalNotchSizing({{"display-7", {IdleNotchSize::standard, NotchSize::extraWide}}});
    p->setAppLanguage(AppLanguage::de);
    EXPECT_EQ(defaults->boolValue("preferences.showMenuBar"), false);
    EXPECT_EQ(defaults->boolValue("preferences.paused"), true);
    EXPECT_EQ(defaults->stringValue("preferences.cueSavedSound"), "droplet-tone");
    EXPECT_EQ(defaults->intValue("sandbox.captureHint.dwellMinutes"), 10);
    EXPECT_EQ(defaults->stringValue("sandbox.captureHint.frequency"), "occasionally");
    EXPECT_EQ(defaults->stringValue("preferences.notchPlacement"), "bottom");
    EXPECT_EQ(defaults->doubleValue("preferences.hoverDelay"), 0.5);
    EXPECT_EQ(defaults->stringValue("preferences.dashboardCardTextSize"), "15");
    EXPECT_TRUE(defaults->dataValue("preferences.externalNotchSizing"));
    EXPECT_EQ(defaults->stringValue("sandbox.language"), "de");
    EXPECT_EQ(languages.selection(), AppLanguage::de);

    auto again = make();
    EXPECT_FALSE(again->showTray());
    EXPECT_EQ(again->cueSavedSound(), CueSavedSound::dropletTone);
    EXPECT_EQ(again->captureHintDwell(), CaptureHintDwell::ten);
    EXPECT_EQ(again->notchPlacement(), eavesly::NotchPlacement::bottom);
    EXPECT_EQ(again->dashboardCardTextSize().points, 15);
    EXPECT_EQ(again->notchSizing("display-7", false),
              (ExternalNotchSizing{IdleNotchSize::standard, NotchSize::extraWide}));

    p->setNotchPlacement(eavesly::NotchPlacement::left);
    EXPECT_EQ(defaults->stringValue("preferences.notchPlacement"), "left");
    EXPECT_EQ(make()->notchPlacement(), eavesly::NotchPlacement::top);
}

TEST_F(Preferences, changesAreAnnouncedOnlyWhenTheValueChanges)
{
    auto p = make();
    QSignalSpy spy(p.get(), &PinwellPreferences::showTrayChanged);
    p->setShowTray(true);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(defaults->boolValue("preferences.showMenuBar"), true) << "still written";
    p->setShowTray(false);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(Preferences, unreadableJsonSettingsGiveTheirDefaults)
{
    defaults->setData("preferences.externalNotchSizing", R"({"d":{"idle":"compact"}})");
    defaults->setData("preferences.ignoredApplications", "not json");
    defaults->setData("preferences.shortcuts", R"({"capture":{"keyCode":40,"key":"k"}})");
    auto p = make();
    EXPECT_TRUE(p->externalNotchSizing().isEmpty());
    EXPECT_TRUE(p->ignoredApplications().isEmpty());
    EXPECT_EQ(p->shortcuts().size(), 4);

    defaults->setData("preferences.shortcuts",
                      R"({"pause":{"keyCode":35,"key":"p","modifiers":1048576}})");
    auto q = make();
    ASSERT_EQ(q->shortcuts().size(), 1) << "a stored set is not merged with the defaults";
    EXPECT_EQ(q->shortcuts().value("pause"), shortcut(35, "p", super));
}

TEST_F(Preferences, websitesAreNormalisedSortedAndMatchSubdomains)
{
    defaults->setStringList("preferences.ignoredWebsites",
                            {"www.News.example", "intranet", "a.example"});
    auto p = make();
    EXPECT_EQ(p->ignoredWebsites(), (QStringList{"news.example", "a.example"}));
    EXPECT_EQ(defaults->stringListValue("preferences.ignoredWebsites"),
              (QStringList{"www.News.example", "intranet", "a.example"}))
        << "reading does not rewrite";

    EXPECT_TRUE(p->addIgnoredWebsite("https://shop.example/cart"));
    EXPECT_TRUE(p->addIgnoredWebsite("shop.example"));
    EXPECT_FALSE(p->addIgnoredWebsite("not a host"));
    EXPECT_EQ(p->ignoredWebsites(), (QStringList{"a.example", "news.example", "shop.example"}));
    EXPECT_EQ(defaults->stringListValue("preferences.ignoredWebsites"), p->ignoredWebsites());

    EXPECT_TRUE(p->isIgnoredWebsite(QString("https://eu.shop.example/page")));
    EXPECT_TRUE(p->isIgnoredWebsite(QString("shop.example")));
    EXPECT_FALSE(p->isIgnoredWebsite(QString("https://workshop.example/")));
    EXPECT_FALSE(p->isIgnoredWebsite(std::nullopt));
    EXPECT_FALSE(p->isIgnoredWebsite(QString("two words")));

    p->removeIgnoredWebsite("news.example");
    EXPECT_EQ(defaults->stringListValue("preferences.ignoredWebsites"),
              (QStringList{"a.example", "shop.example"}));
}

TEST_F(Preferences, ignoredApplicationsComeFromDesktopEntries)
{
    auto p = make();
    const QUrl files = desktopEntry("org.gnome.Nautilus", "[Desktop Entry]\nType=Application\n"
                                                          "Name=Files\nName[de]=Dateien\n");
    const QUrl browser =
        desktopEntry("firefox", "[Desktop Entry]\nType=Application\nName=firefox\n");
    ASSERT_TRUE(p->addIgnoredApplication(files));
    ASSERT_TRUE(p->addIgnoredApplication(browser));
    ASSERT_EQ(p->ignoredApplications().size(), 2);
    EXPECT_EQ(p->ignoredApplications()[0],
              (IgnoredApplication{"org.freedesktop.FileManager1", "Files", files.toLocalFile()}))
        << "the file manager goes by the identifier the program knows it by";
    EXPECT_EQ(p->ignoredApplications()[1].applicationId, "org.mozilla.firefox")
        << "the identifier the program knows the browser by";
    EXPECT_TRUE(p->isIgnoredApplication(QString("org.mozilla.firefox")));
    EXPECT_FALSE(p->isIgnoredApplication(QString("Org.Mozilla.Firefox")));
    EXPECT_FALSE(p->isIgnoredApplication(std::nullopt));

    // Adding it again replaces the entry and sorts by name, ignoring case.
    desktopEntry("org.gnome.Nautilus", "[Desktop Entry]\nType=Application\nName=Zeta Files\n");
    ASSERT_TRUE(p->addIgnoredApplication(files));
    EXPECT_EQ(p->ignoredApplications()[0].applicationId, "org.mozilla.firefox");
    EXPECT_EQ(p->ignoredApplications()[1].name, "Zeta Files");
    EXPECT_EQ(decodeIgnoredApplications(*defaults->dataValue("preferences.ignoredApplications")),
              p->ignoredApplications());

    const QUrl link = desktopEntry("org.example.Link", "[Desktop Entry]\nType=Link\nName=L\n");
    const QUrl garbage = desktopEntry("garbage", "\x01\x02");
    for (const QUrl& bad : {link, garbage, QUrl::fromLocalFile(dir.path() + "/none.desktop"),
                            QUrl("https://example.com/app.desktop")}) {
        const auto result = p->addIgnoredApplication(bad);
        ASSERT_FALSE(result) << bad.toString().toStdString();
        EXPECT_EQ(result.error().code, FileError::Code::readCorruptFile);
    }
    EXPECT_EQ(p->ignoredApplications().size(), 2);

    p->removeIgnoredApplication("org.mozilla.firefox");
    EXPECT_EQ(make()->ignoredApplications().size(), 1);

    const QUrl editor = desktopEntry("org.gnome.TextEditor",
                                     "[Desktop Entry]\nType=Application\nName=Text Editor\n");
    ASSERT_TRUE(p->addIgnoredApplication(editor));
    EXPECT_TRUE(p->isIgnoredApplication(QString("org.gnome.TextEditor")))
        << "other applications go by their desktop-file id";
}

TEST_F(Preferences, listsAssignedDirectlyAreNotStored)
{
    auto p = make();
    ASSERT_TRUE(p->addIgnoredWebsite("kept.example"));
    p->setIgnoredWebsites({"memory.example"});
    p->setShortcuts({});
    EXPECT_EQ(p->ignoredWebsites(), QStringList{"memory.example"});
    auto again = make();
    EXPECT_EQ(again->ignoredWebsites(), QStringList{"kept.example"});
    EXPECT_EQ(again->shortcuts().size(), 4);
}

TEST_F(Preferences, launchAtLoginIsReadFromTheLoginItemAndWrittenThrough)
{
    auto p = make();
    EXPECT_FALSE(p->launchAtLogin());
    QSignalSpy changed(p.get(), &PinwellPreferences::launchAtLoginChanged);
    p->setLaunchAtLogin(true);
    EXPECT_TRUE(p->launchAtLogin());
    EXPECT_TRUE(loginItem.isEnabled());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(p->launchAtLoginError(), std::nullopt);
    EXPECT_FALSE(defaults->contains("preferences.launchAtLogin")) << "not kept in the defaults";

    loginItem.setEnabledOutside(false);
    EXPECT_FALSE(make()->launchAtLogin()) << "the login item is the only record";
    p->setLaunchAtLogin(false);
    EXPECT_FALSE(p->launchAtLogin());
}

TEST_F(Preferences, aRefusedLoginItemLeavesASentenceUntilTheNextSuccess)
{
    const struct {
        bool enable;
        platform::LoginItemError error;
        const char* sentence;
    } cases[] = {
        {true, platform::LoginItemError::cannotWrite,
         "Pinwell couldn’t be set to open at login because its autostart folder can’t be "
         "written."},
        {false, platform::LoginItemError::cannotRemove,
         "Pinwell couldn’t stop opening at login because its autostart entry can’t be removed."},
    };
    for (const auto& c : cases) {
        loginItem.setEnabledOutside(!c.enable);
        auto p = make();
        loginItem.failWith(c.error);
        p->setLaunchAtLogin(c.enable);
        EXPECT_EQ(p->launchAtLogin(), !c.enable) << "the state is read back, not assumed";
        EXPECT_EQ(p->launchAtLoginError(), QString(c.sentence));

        loginItem.failWith(std::nullopt);
        p->setLaunchAtLogin(c.enable);
        EXPECT_EQ(p->launchAtLogin(), c.enable);
        EXPECT_EQ(p->launchAtLoginError(), std::nullopt);
    }
}

TEST_F(Preferences, keysKeptForOtherParts)
{
    auto p = make();
    p->setLocalCompletionHistory(QByteArray("history"));
    EXPECT_EQ(defaults->dataValue("sandbox.localCompletion.history"), QByteArray("history"));
    p->setLocalCompletionHistory(std::nullopt);
    EXPECT_FALSE(defaults->contains("sandbox.localCompletion.history"));

    EXPECT_EQ(p->captureHintLastShown(), std::nullopt);
    defaults->setDouble("sandbox.captureHint.lastShown", 1700000000.5);
    EXPECT_EQ(p->captureHintLastShown(), QDateTime::fromMSecsSinceEpoch(1700000000500, Qt::UTC));
    defaults->setString("sandbox.captureHint.lastShown", "yesterday");
    EXPECT_EQ(p->captureHintLastShown(), std::nullopt);
}

TEST_F(Preferences, appearanceAndPlacementAreDerived)
{
    auto p = make();
    EXPECT_EQ(p->appearance(), PinwellAppearance::visible);
    p->setShowTray(false);
    p->setNotchPlacement(eavesly::NotchPlacement::bottom);
    EXPECT_EQ(p->effectiveNotchPlacement(), eavesly::NotchPlacement::bottom);
    p->setAppearance(PinwellAppearance::trayOnly);
    EXPECT_TRUE(p->showTray());
    EXPECT_FALSE(p->showNotch());
    EXPECT_EQ(p->appearance(), PinwellAppearance::trayOnly);
    EXPECT_EQ(p->effectiveNotchPlacement(), eavesly::NotchPlacement::floating);
    p->setAppearance(PinwellAppearance::autoHide);
    EXPECT_TRUE(p->showNotch());
    EXPECT_TRUE(p->autoHideNotch());
    EXPECT_TRUE(p->showTray());
    EXPECT_EQ(p->appearance(), PinwellAppearance::autoHide);
    p->setAppearance(PinwellAppearance::visible);
    EXPECT_FALSE(p->autoHideNotch());
    EXPECT_EQ(defaults->boolValue("preferences.showNotch"), true);
    p->setNotchPlacement(eavesly::NotchPlacement::left);
    EXPECT_EQ(p->effectiveNotchPlacement(), eavesly::NotchPlacement::top);
}

TEST_F(Preferences, notchSizesPerDisplay)
{
    auto p = make();
    p->setIdleNotchSize(IdleNotchSize::compact);
    p->setNotchSize(NotchSize::spacious);
    p->setExternalNotchSizing({{"display-1", {IdleNotchSize::standard, NotchSize::standard}}});
    EXPECT_EQ(p->notchSizing("display-1", true),
              (ExternalNotchSizing{IdleNotchSize::compact, NotchSize::spacious}))
        << "the built-in display ignores the per-display sizes";
    EXPECT_EQ(p->notchSizing("display-1", false),
              (ExternalNotchSizing{IdleNotchSize::standard, NotchSize::standard}));
    EXPECT_EQ(p->notchSizing("display-2", false),
              (ExternalNotchSizing{IdleNotchSize::compact, NotchSize::compact}));
}

TEST_F(Preferences, shortcutSetsAreCheckedBeforeTheyAreStored)
{
    struct Case {
        const char* name;
        CueShortcut shortcut;
        std::optional<QString> error;
    };
    const Case cases[] = {
        {"shift alone with a letter", shortcut(0, "a", shift), std::nullopt},
        {"no modifier", shortcut(0, "a", 0), "At least one modifier is required."},
        {"caps lock is no modifier", shortcut(0, "a", 0x10000),
         "At least one modifier is required."},
        {"two characters", shortcut(0, "ab", super), "Use a letter or number with a modifier."},
        {"punctuation", shortcut(0, ",", super), "Use a letter or number with a modifier."},
        {"empty key", shortcut(0, "", super), "Use a letter or number with a modifier."},
        {"non-Latin letter", shortcut(0, "ж", control), std::nullopt},
        {"Arabic-Indic digit", shortcut(0, "٣", alt), std::nullopt},
        {"accented letter", shortcut(0, "e\u0301", super), std::nullopt},
        {"same key as dashboard, other mask", shortcut(4, "h", super), std::nullopt},
        {"same key and mask as dashboard", shortcut(4, "x", super | shift | 0x10000),
         "That shortcut is already assigned to another Pinwell action."},
    };
    for (const Case& c : cases) {
        auto p = make();
        const ShortcutMap before = p->shortcuts();
        const bool accepted = p->assignShortcut(c.shortcut, CueShortcutAction::capture);
        EXPECT_EQ(accepted, !c.error) << c.name;
        EXPECT_EQ(p->shortcutError(), c.error) << c.name;
        if (c.error)
            EXPECT_EQ(p->shortcuts(), before) << c.name;
        else
            EXPECT_EQ(p->shortcuts().value("capture"), c.shortcut) << c.name;
    }
}

TEST_F(Preferences, clearingAShortcutAndTheHotKeyCheck)
{
    auto p = make();
    ASSERT_TRUE(p->assignShortcut(std::nullopt, CueShortcutAction::search));
    EXPECT_FALSE(p->shortcuts().contains("search"));
    EXPECT_FALSE(make()->shortcuts().contains("search")) << "stored without the action";

    p->validateShortcuts = [](const ShortcutMap&) -> std::optional<QString> {
        return QString(
            "Search cues: Shift+Super+F is unavailable or reserved by another app. Choose another "
            "shortcut.");
    };
    const ShortcutMap before = p->shortcuts();
    EXPECT_FALSE(p->assignShortcut(shortcut(3, "f", super | shift), CueShortcutAction::search));
    EXPECT_EQ(p->shortcuts(), before);
    EXPECT_TRUE(p->shortcutError()->english().startsWith("Search cues"));

    p->validateShortcuts = [](const ShortcutMap&) -> std::optional<QString> {
        return std::nullopt;
    };
    EXPECT_TRUE(p->assignShortcut(shortcut(3, "f", super | shift), CueShortcutAction::search));
    EXPECT_EQ(p->shortcutError(), std::nullopt);
}

namespace {

// A defaults file as the program has always written it, with a value other than the default for
// every stored setting, and the dock switch that nothing reads any more but that stays written.
QJsonObject storedBefore()
{
    const auto data = [](const char* json) {
        return QJsonObject{{"data", QString::fromLatin1(QByteArray(json).toBase64())}};
    };
    const auto text = [](const char* value) { return QJsonObject{{"string", value}}; };
    const auto flag = [](bool value) { return QJsonObject{{"bool", value}}; };
    const auto number = [](double value) { return QJsonObject{{"double", value}}; };
    return {
        {"preferences.showMenuBar", flag(false)},
        {"preferences.showDock", flag(true)},
        {"preferences.paused", flag(true)},
        {"preferences.showAttachedConfirmation", flag(false)},
        {"preferences.confirmationSound", flag(false)},
        {"preferences.cueSavedSound", text("pebble")},
        {"preferences.cueReturnSound", text("crystal")},
        {"preferences.contextPeeks", flag(false)},
        {"sandbox.language", text("de")},
        {"sandbox.localCompletion.enabled", flag(false)},
        {"sandbox.captureHint.enabled", flag(true)},
        {"sandbox.captureHint.dwellMinutes", QJsonObject{{"int", "5"}}},
        {"sandbox.captureHint.frequency", text("occasionally")},
        {"preferences.contextReturnSound", flag(false)},
        {"preferences.systemNotifications", flag(true)},
        {"preferences.showNotch", flag(false)},
        {"preferences.autoHideNotch", flag(true)},
        {"preferences.idleNotchSize", text("compact")},
        {"preferences.externalNotchSizing",
         data(R"({"DP-1":{"composer":"spacious","idle":"standard"}})")},
        {"preferences.notchDisplayMode", text("all")},
        {"preferences.notchSize", text("extraWide")},
        {"preferences.notchPlacement", text("bottom")},
        {"preferences.notchAnimationStyle", text("bouncy")},
        {"preferences.hoverDelay", number(0.4)},
        {"preferences.closeDelay", number(0.5)},
        {"preferences.fullScreen", flag(false)},
        {"preferences.dashboardSort", text("oldest")},
        {"preferences.dashboardCardTextSize", text("15")},
        {"preferences.ignoredApplications",
         data(R"([{"bundleIdentifier":"org.gnome.Calculator","name":"Calculator",)"
              R"("path":"/usr/share/applications/org.gnome.Calculator.desktop"}])")},
        {"preferences.ignoredWebsites", QJsonObject{{"list", QJsonArray{"news.example"}}}},
        {"preferences.shortcuts",
         data(R"({"capture":{"key":"j","keyCode":38,"modifiers":1179648}})")},
        {"preferences.automaticLinkPreviews", flag(true)},
    };
}

QJsonObject storedValues(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("values").toObject();
}

} // namespace

TEST_F(Preferences, aDefaultsFileWrittenBeforeReadsTheSameAndIsWrittenBackUnchanged)
{
    const QString path = dir.path() + "/defaults.json";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"version", 1}, {"values", storedBefore()}}).toJson());
    }
    auto stored = UserDefaults::openFile(path);
    PinwellPreferences p(*stored, loginItem, applications, languages);

    EXPECT_FALSE(p.showTray());
    EXPECT_TRUE(p.isPaused());
    EXPECT_FALSE(p.showAttachedConfirmation());
    EXPECT_FALSE(p.confirmationSound());
    EXPECT_EQ(p.cueSavedSound(), CueSavedSound::pebble);
    EXPECT_EQ(p.cueReturnSound(), CueSavedSound::crystal);
    EXPECT_FALSE(p.contextPeeks());
    EXPECT_EQ(rawValue(p.appLanguage()), "de");
    EXPECT_FALSE(p.localCompletionEnabled());
    EXPECT_TRUE(p.captureHintEnabled());
    EXPECT_EQ(p.captureHintDwell(), CaptureHintDwell(5));
    EXPECT_EQ(p.captureHintFrequency(), CaptureHintFrequency::occasionally);
    EXPECT_FALSE(p.contextReturnSound());
    EXPECT_TRUE(p.systemNotifications());
    EXPECT_FALSE(p.showNotch());
    EXPECT_TRUE(p.autoHideNotch());
    EXPECT_EQ(p.idleNotchSize(), IdleNotchSize::compact);
    EXPECT_EQ(p.externalNotchSizing(),
              (ExternalNotchSizingMap{
                  {"DP-1", ExternalNotchSizing{IdleNotchSize::standard, NotchSize::spacious}}}));
    EXPECT_EQ(p.notchDisplayMode(), NotchDisplayMode::all);
    EXPECT_EQ(p.notchSize(), NotchSize::extraWide);
    EXPECT_EQ(p.notchPlacement(), eavesly::NotchPlacement::bottom);
    EXPECT_EQ(p.notchAnimationStyle(), NotchAnimationStyle::bouncy);
    EXPECT_EQ(p.hoverOpenDelay(), 0.4);
    EXPECT_EQ(p.autoCloseDelay(), 0.5);
    EXPECT_FALSE(p.showInFullScreen());
    EXPECT_EQ(p.dashboardSortOrder(), DashboardSortOrder::oldest);
    EXPECT_EQ(p.dashboardCardTextSize().storedText(), "15");
    ASSERT_EQ(p.ignoredApplications().size(), 1);
    EXPECT_EQ(p.ignoredApplications()[0].applicationId, "org.gnome.Calculator");
    EXPECT_EQ(p.ignoredWebsites(), QStringList{"news.example"});
    EXPECT_EQ(
        p.shortcuts(),
        (ShortcutMap{{"capture", CueShortcut{38, "j", CueShortcut::super | CueShortcut::shift}}}));
    EXPECT_TRUE(p.automaticLinkPreviews());

    // Every setting assigned its own value again, and each list stored through its operation,
    // writes the same keys, types and values.
    const QMetaObject* meta = p.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable())
            property.write(&p, property.read(&p));
    }
    ASSERT_TRUE(p.addIgnoredWebsite("news.example"));
    ASSERT_TRUE(p.applyShortcuts(p.shortcuts()));
    p.removeIgnoredApplication("none");
    EXPECT_EQ(storedValues(path), storedBefore());
}
