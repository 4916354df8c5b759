/*
 * Pins how stored preference text becomes typed values and back: enum raw values, old sound names,
 * a bounded text size and two JSON encodings. Readers return nullopt for text they refuse, except
 * the legacy sound reader, which gives a sound for every name tried here, even an empty one. The
 * table tests print the input beside a failed comparison.
 */
#include "Pinwell/storage/PreferenceValues.h"
#include "Pinwell/storage/CueSavedSound.h"
#include "Pinwell/storage/DashboardCardTextSize.h"

#include <gtest/gtest.h>

using namespace pinwell;

TEST(CueSavedSound, exactAndLegacyReadings)
{
    EXPECT_EQ(allCueSavedSounds().size(), 27);
    EXPECT_EQ(rawValue(CueSavedSound::dropletTone), "droplet-tone");
    EXPECT_EQ(fromRawValue<CueSavedSound>(u"velvet-tone"), CueSavedSound::velvetTone);
    // The exact reader is case-sensitive and knows no legacy names: "pop" is refused here, yet the
    // legacy reader below turns it into bubble.
    EXPECT_EQ(fromRawValue<CueSavedSound>(u"Bubble"), std::nullopt);
    EXPECT_EQ(fromRawValue<CueSavedSound>(u"pop"), std::nullopt);
    const std::pair<std::optional<QString>, CueSavedSound> legacy[] = {
        {"GLASS", CueSavedSound::crystal},     {"pop", CueSavedSound::bubble},
        {"Tink", CueSavedSound::pebble},       {"ping", CueSavedSound::heroine},
        {"bottle", CueSavedSound::pong},       {"blow", CueSavedSound::snap},
        {"Sonar", CueSavedSound::sonar},       {"mute", CueSavedSound::bubble},
        {std::nullopt, CueSavedSound::bubble},
    };
    for (const auto& [name, sound] : legacy)
        EXPECT_EQ(cueSavedSoundFromLegacyName(name.value_or(QString())), sound)
            << name.value_or("-").toStdString();
}

TEST(DashboardCardTextSize, storedTextReadings)
{
    // Numbers round to whole points and are held within 9 to 28: 14.5 gives 15, 3 gives 9, 40
    // gives 28. Surrounding space, a unit or a non-finite number is refused, not repaired.
    const std::pair<QString, std::optional<double>> cases[] = {
        {"standard", 13},
        {"larger", 15},
        {"largest", 17},
        {"14.6", 15},
        {"14.5", 15},
        {"3", 9},
        {"-5", 9},
        {"40", 28},
        {"1e1", 10},
        {"Larger", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"", std::nullopt},
        {" 15", std::nullopt},
        {"15 ", std::nullopt},
        {"\t15", std::nullopt},
        {"15 pt", std::nullopt},
    };
    for (const auto& [text, points] : cases) {
        const auto size = DashboardCardTextSize::fromStoredText(text);
        EXPECT_EQ(size ? std::optional<double>(size->points) : std::nullopt, points)
            << text.toStdString();
    }
    // Writing drops the fraction, while reading rounds it.
    EXPECT_EQ(DashboardCardTextSize{15.9}.storedText(), "15");
}

TEST(PreferenceValues, rawValuesAreExact)
{
    EXPECT_EQ(notchSizeFromRawValue("extraWide"), NotchSize::extraWide);
    EXPECT_EQ(notchSizeFromRawValue("ExtraWide"), std::nullopt);
    EXPECT_EQ(rawValue(PinwellAppearance::trayOnly), "Menu bar only");
    EXPECT_EQ(notchDisplayModeFromRawValue("all"), NotchDisplayMode::all);
    // The same word is a NotchSize but not an IdleNotchSize, so each enum needs its own reader.
    EXPECT_EQ(idleNotchSizeFromRawValue("spacious"), std::nullopt);
}

TEST(PreferenceValues, jsonListsFailWholeOnOneBadEntry)
{
    const QList<IgnoredApplication> apps = {
        {"org.gnome.Nautilus", "Files", "/usr/share/a.desktop"}};
    EXPECT_EQ(decodeIgnoredApplications(encodeIgnoredApplications(apps)), apps);
    // The second name is a number, and the valid first entry is not salvaged.
    EXPECT_EQ(
        decodeIgnoredApplications(
            R"([{"bundleIdentifier":"a","name":"A","path":"/a"},{"bundleIdentifier":"b","name":2,"path":"/b"}])"),
        std::nullopt);
    const ExternalNotchSizingMap sizes = {
        {"display-2", {IdleNotchSize::standard, NotchSize::spacious}}};
    EXPECT_EQ(decodeExternalNotchSizing(encodeExternalNotchSizing(sizes)), sizes);
    EXPECT_EQ(decodeExternalNotchSizing(R"({"d":{"idle":"compact"}})"), std::nullopt);
    EXPECT_EQ(decodeExternalNotchSizing("[]"), std::nullopt);
}
