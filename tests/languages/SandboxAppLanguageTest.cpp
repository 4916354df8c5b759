#include "Pinwell/languages/SandboxAppLanguage.h"

#include <gtest/gtest.h>

using pinwell::SandboxAppLanguage;

namespace {

TEST(SandboxAppLanguage, RawValuesAndNamesInDeclarationOrder)
{
    const QStringList codes{"system", "en", "ja", "zh-Hans", "zh-Hant",
                            "ar",     "es", "de", "fr",      "id"};
    const auto& all = pinwell::allSandboxAppLanguages();
    ASSERT_EQ(all.size(), codes.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(pinwell::rawValue(all[i]), codes[i]);
        EXPECT_EQ(pinwell::sandboxAppLanguageFromRawValue(codes[i]), all[i]);
    }
    EXPECT_EQ(pinwell::displayName(SandboxAppLanguage::system),
              QString("Follow the system language"));
    EXPECT_EQ(pinwell::displayName(SandboxAppLanguage::traditional),
              QString("Chinese (Traditional)"));
    EXPECT_EQ(pinwell::displayName(SandboxAppLanguage::id), QString("Indonesian"));
}

TEST(SandboxAppLanguage, RawValueReadingIsExact)
{
    for (const char* text : {"EN", "zh-hans", "zh", " en", "en-US", "", "System"})
        EXPECT_EQ(pinwell::sandboxAppLanguageFromRawValue(text), std::nullopt) << text;
}

TEST(SandboxAppLanguage, FromLanguageIdentifier)
{
    const struct {
        const char* identifier;
        std::optional<SandboxAppLanguage> expected;
    } rows[] = {
        {"en", SandboxAppLanguage::en},
        {"en-GB", SandboxAppLanguage::en},
        {"fr-CA", SandboxAppLanguage::fr},
        {"es-419", SandboxAppLanguage::es},
        {"ja-JP", SandboxAppLanguage::ja},
        {"ar-EG", SandboxAppLanguage::ar},
        {"de_AT.UTF-8", SandboxAppLanguage::de},
        {"in-ID", SandboxAppLanguage::id},
        {"in", SandboxAppLanguage::id},
        {"id", SandboxAppLanguage::id},
        {"zh-HK", SandboxAppLanguage::traditional},
        {"zh-MO", SandboxAppLanguage::traditional},
        {"zh-TW", SandboxAppLanguage::traditional},
        {"zh_TW", SandboxAppLanguage::traditional},
        {"zh-Hant", SandboxAppLanguage::traditional},
        {"zh", SandboxAppLanguage::simplified},
        {"zh-CN", SandboxAppLanguage::simplified},
        {"zh-SG", SandboxAppLanguage::simplified},
        {"zh-Hans-HK", SandboxAppLanguage::simplified},
        {"zh-Hant-CN", SandboxAppLanguage::traditional},
        {"pt-BR", std::nullopt},
        {"system", std::nullopt},
        {"C", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pinwell::fromLanguageIdentifier(row.identifier), row.expected) << row.identifier;
}

TEST(SandboxAppLanguage, FromPreferredLanguagesTakesTheFirstKnown)
{
    EXPECT_EQ(pinwell::fromPreferredLanguages({"pt-BR", "de-DE"}), SandboxAppLanguage::de);
    EXPECT_EQ(pinwell::fromPreferredLanguages({"pt-BR"}), SandboxAppLanguage::en);
    EXPECT_EQ(pinwell::fromPreferredLanguages({}), SandboxAppLanguage::en);
    EXPECT_EQ(pinwell::fromPreferredLanguages({"zh-HK", "ja"}), SandboxAppLanguage::traditional);
}

} // namespace
