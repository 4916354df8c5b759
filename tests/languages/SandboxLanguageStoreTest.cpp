#include "Pinwell/languages/SandboxLanguageStore.h"
#include "CatalogFixture.h"
#include "Platform/UserDefaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using pinwell::SandboxAppLanguage;
using pinwell::SandboxLanguageStore;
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
    explicit StoreFixture(SandboxAppLanguage selection = SandboxAppLanguage::system,
                          QStringList preferred = {"en-US"})
        : defaults(defaultsWith(std::nullopt)),
          store(*defaults, SystemLanguagePreferences::fixed(preferred, "en-US"),
                &pinwell::test::fixtureCatalogTables())
    {
        store.setSelection(selection);
    }
    std::unique_ptr<pinwell::platform::UserDefaults> defaults;
    SandboxLanguageStore store;
};

TEST(SandboxLanguageStore, LooksUpTextsInOrder)
{
    const struct {
        const char* text;
        SandboxAppLanguage language;
        const char* expected;
    } rows[] = {
        {"Settings", SandboxAppLanguage::ja, "設定"},
        {"Open Dashboard…", SandboxAppLanguage::ja, "ダッシュボードを開く…"},
        {"Check for Updates…", SandboxAppLanguage::ja, "アップデートを確認…"},
        {"Note…", SandboxAppLanguage::ar, "ملاحظة…"},
        {"Left · Safari", SandboxAppLanguage::ja, "Safariに残しました"},
        {"Left · Note", SandboxAppLanguage::ja, "メモに残しました"},
        {"Left · ", SandboxAppLanguage::ja, "に残しました"},
        {"Left · Safari", SandboxAppLanguage::es, "Guardado en Safari"},
        {"Left · Note", SandboxAppLanguage::ar, "تم الحفظ في ملاحظة"},
        {"No such text anywhere", SandboxAppLanguage::ja, "No such text anywhere"},
        {"No such text anywhere", SandboxAppLanguage::ar, "No such text anywhere"},
        {"Unknown stem…", SandboxAppLanguage::ja, "Unknown stem…"},
        // Letter case is the last resort, and an exact key always wins over it.
        {"SETTINGS", SandboxAppLanguage::ja, "設定"},
        {"Your Data", SandboxAppLanguage::ja, "あなたのデータ"},
        {"Your data", SandboxAppLanguage::ja, "データ"},
        // The longer template is tried first.
        {"Left · Note · Composer", SandboxAppLanguage::ja, "Left · Note · コンポーザー"},
        {"5 minutes", SandboxAppLanguage::ja, "5分"},
        // A key written without its leading blank is another text.
        {"It waits while you have a draft or another Peek open. No sound.", SandboxAppLanguage::ja,
         "It waits while you have a draft or another Peek open. No sound."},
        {" It waits while you have a draft or another Peek open. No sound.", SandboxAppLanguage::ja,
         "下書きがある間は待ちます。"},
        {"No ملاحظة cues", SandboxAppLanguage::ar, "لا توجد ملاحظات"},
        // English has no table: even keys of other languages come back unchanged.
        {"Settings", SandboxAppLanguage::en, "Settings"},
        {"Left · Safari", SandboxAppLanguage::en, "Left · Safari"},
        {"Settings", SandboxAppLanguage::fr, "Settings"},
    };
    StoreFixture fixture;
    for (const auto& row : rows) {
        fixture.store.setSelection(row.language);
        EXPECT_EQ(fixture.store.lookup(QString::fromUtf8(row.text)),
                  QString::fromUtf8(row.expected))
            << row.text << " in " << pinwell::rawValue(row.language).toStdString();
    }
}

TEST(SandboxLanguageStore, OneLetterTemplatesCaptureOnlyNumbers)
{
    const struct {
        const char* text;
        SandboxAppLanguage language;
        const char* expected;
    } rows[] = {
        {"5s", SandboxAppLanguage::ja, "5秒"},
        {"30s", SandboxAppLanguage::es, "30 s"},
        {"1.5s", SandboxAppLanguage::ja, "1.5秒"},
        {"٣s", SandboxAppLanguage::ar, "٣ ث"},
        // Ordinary words ending in "s" are no durations: the key "Settings" is found ignoring
        // case, and other words come back as they are.
        {"settings", SandboxAppLanguage::ja, "設定"},
        {"cues", SandboxAppLanguage::ja, "cues"},
        {"s", SandboxAppLanguage::ja, "s"},
        {"1.s", SandboxAppLanguage::ja, "1.s"},
    };
    StoreFixture fixture;
    for (const auto& row : rows) {
        fixture.store.setSelection(row.language);
        EXPECT_EQ(fixture.store.lookup(QString::fromUtf8(row.text)),
                  QString::fromUtf8(row.expected))
            << row.text;
    }
}

TEST(SandboxLanguageStore, ReadsTheStoredChoiceOnceAndNeverWritesIt)
{
    const struct {
        std::optional<QString> stored;
        SandboxAppLanguage expected;
    } rows[] = {
        {QString("fr"), SandboxAppLanguage::fr},
        {QString("zh-Hant"), SandboxAppLanguage::traditional},
        {QString("system"), SandboxAppLanguage::system},
        {QString("xx"), SandboxAppLanguage::system},
        {QString("FR"), SandboxAppLanguage::system},
        {QString(""), SandboxAppLanguage::system},
        {std::nullopt, SandboxAppLanguage::system},
    };
    for (const auto& row : rows) {
        auto defaults = defaultsWith(row.stored);
        SandboxLanguageStore store(*defaults, SystemLanguagePreferences::fixed({"de-DE"}, "de-DE"),
                                   &pinwell::test::fixtureCatalogTables());
        EXPECT_EQ(store.selection(), row.expected) << row.stored.value_or("<none>").toStdString();
        store.setSelection(SandboxAppLanguage::ja);
        EXPECT_EQ(defaults->stringValue("sandbox.language"), row.stored);
    }
}

TEST(SandboxLanguageStore, StoredFrenchSpeaksFrenchFromTheStart)
{
    auto defaults = defaultsWith("es");
    SandboxLanguageStore store(*defaults, SystemLanguagePreferences::fixed({"ja"}, "ja-JP"),
                               &pinwell::test::fixtureCatalogTables());
    EXPECT_EQ(store.effectiveLanguage(), SandboxAppLanguage::es);
    EXPECT_EQ(store.lookup("Settings"), "Ajustes");
}

TEST(SandboxLanguageStore, AnnouncesOnlyRealChanges)
{
    StoreFixture fixture(SandboxAppLanguage::en);
    QSignalSpy spy(&fixture.store, &SandboxLanguageStore::selectionChanged);
    fixture.store.setSelection(SandboxAppLanguage::en);
    EXPECT_EQ(spy.count(), 0);
    fixture.store.setSelection(SandboxAppLanguage::ar);
    fixture.store.setSelection(SandboxAppLanguage::ar);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<SandboxAppLanguage>(), SandboxAppLanguage::ar);
    EXPECT_EQ(fixture.store.property("selection").value<SandboxAppLanguage>(),
              SandboxAppLanguage::ar);
}

TEST(SandboxLanguageStore, FollowingTheSystemResolvesAtEveryLookup)
{
    auto defaults = defaultsWith(std::nullopt);
    QStringList preferred{"pt-BR", "de-DE"};
    SandboxLanguageStore store(*defaults, {[&preferred] { return preferred; }, [] { return "C"; }},
                               &pinwell::test::fixtureCatalogTables());
    EXPECT_EQ(store.effectiveLanguage(), SandboxAppLanguage::de);
    EXPECT_EQ(store.lookup("Settings"), "Einstellungen");
    preferred = {"pt-BR"};
    EXPECT_EQ(store.effectiveLanguage(), SandboxAppLanguage::en);
    EXPECT_EQ(store.lookup("Settings"), "Settings");
    preferred = {"in-ID"};
    EXPECT_EQ(store.lookup("Settings"), "Pengaturan");
}

TEST(SandboxLanguageStore, SharedIsOneStoreBehindLocalized)
{
    SandboxLanguageStore& shared = SandboxLanguageStore::shared();
    EXPECT_EQ(&shared, &SandboxLanguageStore::shared());
    const SandboxAppLanguage before = shared.selection();
    shared.setSelection(SandboxAppLanguage::en);
    EXPECT_EQ(SandboxLanguageStore::localized("Settings"), "Settings");
    shared.setSelection(before);
}

} // namespace
