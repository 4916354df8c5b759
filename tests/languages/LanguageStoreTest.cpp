#include "Pinwell/languages/LanguageStore.h"
#include "CatalogFixture.h"
#include "Platform/UserDefaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using pinwell::AppLanguage;
using pinwell::LanguageStore;
using pinwell::SystemLanguagePreferences;

namespace {

std::unique_ptr<pinwell::platform::UserDefaults> defaultsWith(std::optional<QString> code)
{
    auto defaults = pinwell::platform::UserDefaults::inMemory();
    if (code)
        defaults->setString("sandbox.language", *code);
    return defaults;
}

struct StoreFixture {
    explicit StoreFixture(AppLanguage selection = AppLanguage::system,
                          QStringList preferred = {"en-US"})
        : defaults(defaultsWith(std::nullopt)),
          store(*defaults, SystemLanguagePreferences::fixed(preferred, "en-US"),
                &pinwell::test::fixtureCatalogTables())
    {
        store.setSelection(selection);
    }
    std::unique_ptr<pinwell::platform::UserDefaults> defaults;
    LanguageStore store;
};

// A word English uses in two senses has a key for its second sense ("Reminder [sidebar
// section]"): Spanish names the section of reminders in the plural and a reminder column in the
// singular; English, and a text no catalog words apart, read as the plain key.
TEST(LanguageStore, AWordInASecondSenseIsLookedUpByItsOwnKey)
{
    auto defaults = pinwell::platform::UserDefaults::inMemory();
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US"));
    const struct {
        AppLanguage language;
        const char* text;
        const char* plain;
        const char* section;
    } rows[] = {
        {AppLanguage::es, "Reminder", "Recordatorio", "Recordatorios"},
        {AppLanguage::de, "Reminder", "Erinnerung", "Erinnerungen"},
        {AppLanguage::en, "Reminder", "Reminder", "Reminder"},
        {AppLanguage::es, "Library", "Biblioteca", "Biblioteca"},
    };
    for (const auto& row : rows) {
        store.setSelection(row.language);
        EXPECT_EQ(store.lookup(row.text), QString::fromUtf8(row.plain));
        EXPECT_EQ(store.lookup(row.text, "sidebar section"), QString::fromUtf8(row.section));
    }
}

TEST(LanguageStore, LooksUpTextsInOrder)
{
    const struct {
        const char* text;
        AppLanguage language;
        const char* expected;
    } rows[] = {
        {"Settings", AppLanguage::ja, "設定"},
        {"Open Dashboard…", AppLanguage::ja, "ダッシュボードを開く…"},
        {"Check for Updates…", AppLanguage::ja, "アップデートを確認…"},
        {"Note…", AppLanguage::ar, "ملاحظة…"},
        {"Left · Safari", AppLanguage::ja, "Safariに残しました"},
        {"Left · Note", AppLanguage::ja, "メモに残しました"},
        {"Left · ", AppLanguage::ja, "に残しました"},
        {"Left · Safari", AppLanguage::es, "Guardado en Safari"},
        {"Left · Note", AppLanguage::ar, "تم الحفظ في ملاحظة"},
        {"No such text anywhere", AppLanguage::ja, "No such text anywhere"},
        {"No such text anywhere", AppLanguage::ar, "No such text anywhere"},
        {"Unknown stem…", AppLanguage::ja, "Unknown stem…"},
        // Letter case is the last resort, and an exact key always wins over it.
        {"SETTINGS", AppLanguage::ja, "設定"},
        {"Your Data", AppLanguage::ja, "あなたのデータ"},
        {"Your data", AppLanguage::ja, "データ"},
        // The longer template is tried first.
        {"Left · Note · Composer", AppLanguage::ja, "Left · Note · コンポーザー"},
        {"5 minutes", AppLanguage::ja, "5分"},
        // A key written without its leading blank is another text.
        {"It waits while you have a draft or another Peek open. No sound.", AppLanguage::ja,
         "It waits while you have a draft or another Peek open. No sound."},
        {" It waits while you have a draft or another Peek open. No sound.", AppLanguage::ja,
         "下書きがある間は待ちます。"},
        {"No ملاحظة cues", AppLanguage::ar, "لا توجد ملاحظات"},
        // English has no table: even keys of other languages come back unchanged.
        {"Settings", AppLanguage::en, "Settings"},
        {"Left · Safari", AppLanguage::en, "Left · Safari"},
        {"Settings", AppLanguage::fr, "Settings"},
    };
    StoreFixture fixture;
    for (const auto& row : rows) {
        fixture.store.setSelection(row.language);
        EXPECT_EQ(fixture.store.lookup(QString::fromUtf8(row.text)),
                  QString::fromUtf8(row.expected))
            << row.text << " in " << pinwell::rawValue(row.language).toStdString();
    }
}

TEST(LanguageStore, OneLetterTemplatesCaptureOnlyNumbers)
{
    const struct {
        const char* text;
        AppLanguage language;
        const char* expected;
    } rows[] = {
        {"5s", AppLanguage::ja, "5秒"},
        {"30s", AppLanguage::es, "30 s"},
        {"1.5s", AppLanguage::ja, "1.5秒"},
        {"٣s", AppLanguage::ar, "٣ ث"},
        // Ordinary words ending in "s" are no durations: the key "Settings" is found ignoring
        // case, and other words come back as they are.
        {"settings", AppLanguage::ja, "設定"},
        {"cues", AppLanguage::ja, "cues"},
        {"s", AppLanguage::ja, "s"},
        {"1.s", AppLanguage::ja, "1.s"},
    };
    StoreFixture fixture;
    for (const auto& row : rows) {
        fixture.store.setSelection(row.language);
        EXPECT_EQ(fixture.store.lookup(QString::fromUtf8(row.text)),
                  QString::fromUtf8(row.expected))
            << row.text;
    }
}

TEST(LanguageStore, ReadsTheStoredChoiceOnceAndNeverWritesIt)
{
    const struct {
        std::optional<QString> stored;
        AppLanguage expected;
    } rows[] = {
        {QString("fr"), AppLanguage::fr},         {QString("zh-Hant"), AppLanguage::traditional},
        {QString("system"), AppLanguage::system}, {QString("xx"), AppLanguage::system},
        {QString("FR"), AppLanguage::system},     {QString(""), AppLanguage::system},
        {std::nullopt, AppLanguage::system},
    };
    for (const auto& row : rows) {
        auto defaults = defaultsWith(row.stored);
        LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"de-DE"}, "de-DE"),
                            &pinwell::test::fixtureCatalogTables());
        EXPECT_EQ(store.selection(), row.expected) << row.stored.value_or("<none>").toStdString();
        store.setSelection(AppLanguage::ja);
        EXPECT_EQ(defaults->stringValue("sandbox.language"), row.stored);
    }
}

TEST(LanguageStore, StoredFrenchSpeaksFrenchFromTheStart)
{
    auto defaults = defaultsWith("es");
    LanguageStore store(*defaults, SystemLanguagePreferences::fixed({"ja"}, "ja-JP"),
                        &pinwell::test::fixtureCatalogTables());
    EXPECT_EQ(store.effectiveLanguage(), AppLanguage::es);
    EXPECT_EQ(store.lookup("Settings"), "Ajustes");
}

TEST(LanguageStore, AnnouncesOnlyRealChanges)
{
    StoreFixture fixture(AppLanguage::en);
    QSignalSpy spy(&fixture.store, &LanguageStore::selectionChanged);
    fixture.store.setSelection(AppLanguage::en);
    EXPECT_EQ(spy.count(), 0);
    fixture.store.setSelection(AppLanguage::ar);
    fixture.store.setSelection(AppLanguage::ar);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<AppLanguage>(), AppLanguage::ar);
    EXPECT_EQ(fixture.store.property("selection").value<AppLanguage>(), AppLanguage::ar);
}

TEST(LanguageStore, FollowingTheSystemResolvesAtEveryLookup)
{
    auto defaults = defaultsWith(std::nullopt);
    QStringList preferred{"pt-BR", "de-DE"};
    LanguageStore store(*defaults, {[&preferred] { return preferred; }, [] { return "C"; }},
                        &pinwell::test::fixtureCatalogTables());
    EXPECT_EQ(store.effectiveLanguage(), AppLanguage::de);
    EXPECT_EQ(store.lookup("Settings"), "Einstellungen");
    preferred = {"pt-BR"};
    EXPECT_EQ(store.effectiveLanguage(), AppLanguage::en);
    EXPECT_EQ(store.lookup("Settings"), "Settings");
    preferred = {"in-ID"};
    EXPECT_EQ(store.lookup("Settings"), "Pengaturan");
}

} // namespace
