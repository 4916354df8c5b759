/*
 * Pins how the program names and recognises its interface languages. One half checks that the
 * stored codes map to the enum and back without loss and that nothing but an exact code is read.
 * The other checks the looser matching of identifiers a system reports, one at a time and then as
 * a preference list. The two readers differ on purpose: "en-US" is no stored code, yet as an
 * identifier "en-GB" gives English.
 */
#include "Pinwell/languages/AppLanguage.h"

#include <gtest/gtest.h>

using pinwell::AppLanguage;

namespace {

TEST(AppLanguage, RawValuesAndNamesInDeclarationOrder)
{
    const QStringList codes{"system", "en", "ja", "zh-Hans", "zh-Hant",
                            "ar",     "es", "de", "fr",      "id"};
    const auto& all = pinwell::allAppLanguages();
    // A fatal check, since the loop below indexes both lists with the same i.
    ASSERT_EQ(all.size(), codes.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(pinwell::rawValue(all[i]), codes[i]);
        EXPECT_EQ(pinwell::appLanguageFromRawValue(codes[i]), all[i]);
    }
    EXPECT_EQ(pinwell::displayName(AppLanguage::system), QString("Follow the system language"));
    EXPECT_EQ(pinwell::displayName(AppLanguage::traditional), QString("Chinese (Traditional)"));
    EXPECT_EQ(pinwell::displayName(AppLanguage::id), QString("Indonesian"));
}

TEST(AppLanguage, RawValueReadingIsExact)
{
    // Near misses of real codes: other case, a missing script, a stray space, an added region,
    // nothing at all.
    for (const char* text : {"EN", "zh-hans", "zh", " en", "en-US", "", "System"})
        EXPECT_EQ(pinwell::appLanguageFromRawValue(text), std::nullopt) << text;
}

TEST(AppLanguage, FromLanguageIdentifier)
{
    // For Chinese a script outranks a region: "zh-HK" is traditional, but "zh-Hans-HK" is
    // simplified and "zh-Hant-CN" traditional. "in" is the old ISO code for Indonesian.
    const struct {
        const char* identifier;
        std::optional<AppLanguage> expected;
    } rows[] = {
        {"en", AppLanguage::en},
        {"en-GB", AppLanguage::en},
        {"fr-CA", AppLanguage::fr},
        {"es-419", AppLanguage::es},
        {"ja-JP", AppLanguage::ja},
        {"ar-EG", AppLanguage::ar},
        {"de_AT.UTF-8", AppLanguage::de},
        {"in-ID", AppLanguage::id},
        {"in", AppLanguage::id},
        {"id", AppLanguage::id},
        {"zh-HK", AppLanguage::traditional},
        {"zh-MO", AppLanguage::traditional},
        {"zh-TW", AppLanguage::traditional},
        {"zh_TW", AppLanguage::traditional},
        {"zh-Hant", AppLanguage::traditional},
        {"zh", AppLanguage::simplified},
        {"zh-CN", AppLanguage::simplified},
        {"zh-SG", AppLanguage::simplified},
        {"zh-Hans-HK", AppLanguage::simplified},
        {"zh-Hant-CN", AppLanguage::traditional},
        {"pt-BR", std::nullopt},
        {"system", std::nullopt},
        {"C", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pinwell::fromLanguageIdentifier(row.identifier), row.expected) << row.identifier;
}

TEST(AppLanguage, FromPreferredLanguagesTakesTheFirstKnown)
{
    EXPECT_EQ(pinwell::fromPreferredLanguages({"pt-BR", "de-DE"}), AppLanguage::de);
    EXPECT_EQ(pinwell::fromPreferredLanguages({"pt-BR"}), AppLanguage::en);
    // An empty list falls back to English, just as a list with no known language does.
    EXPECT_EQ(pinwell::fromPreferredLanguages({}), AppLanguage::en);
    EXPECT_EQ(pinwell::fromPreferredLanguages({"zh-HK", "ja"}), AppLanguage::traditional);
}

} // namespace
