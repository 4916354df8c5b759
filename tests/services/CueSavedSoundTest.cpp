#include "Pinwell/storage/CueSavedSound.h"
#include "Pinwell/services/SoundItem.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace pinwell;

TEST(CueSavedSound, rawValuesAreExact)
{
    struct Case {
        QString text;
        std::optional<CueSavedSound> sound;
    } cases[] = {
        {"breeze", CueSavedSound::breeze},
        {"tap", CueSavedSound::tap},
        {"droplet-tone", CueSavedSound::dropletTone},
        {"velvet-tone", CueSavedSound::velvetTone},
        {"Breeze", std::nullopt},
        {"dropletTone", std::nullopt},
        {"", std::nullopt},
        {"pop", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromRawValue<CueSavedSound>(c.text), c.sound) << c.text.toStdString();
    for (const auto sound : allCases<CueSavedSound>())
        EXPECT_EQ(fromRawValue<CueSavedSound>(rawValue(sound)), sound);
}

TEST(CueSavedSound, legacyNamesMapOntoTodaysSounds)
{
    struct Case {
        QString name;
        CueSavedSound sound;
    } cases[] = {
        {"GlAsS", CueSavedSound::crystal},   {"glass", CueSavedSound::crystal},
        {"POP", CueSavedSound::bubble},      {"tick", CueSavedSound::pebble},
        {"Tink", CueSavedSound::pebble},     {"chime", CueSavedSound::heroine},
        {"ping", CueSavedSound::heroine},    {"wood", CueSavedSound::pong},
        {"bottle", CueSavedSound::pong},     {"blow", CueSavedSound::snap},
        {"snap", CueSavedSound::snap},       {"breeze", CueSavedSound::breeze},
        {"BREEZE", CueSavedSound::breeze},   {"Bloom-Tone", CueSavedSound::bloomTone},
        {"mute", CueSavedSound::bubble},     {"", CueSavedSound::bubble},
        {"whatever", CueSavedSound::bubble},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cueSavedSoundFromLegacyName(c.name), c.sound) << c.name.toStdString();
}

TEST(SoundItem, everySoundHasItsOwnItemWithTheFileNamedAfterIt)
{
    const auto sounds = allCases<CueSavedSound>();
    ASSERT_EQ(sounds.size(), 27u);
    ASSERT_EQ(soundCatalogue().size(), 27);
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const SoundItem& entry = item(sounds[i]);
        EXPECT_EQ(entry.sound, sounds[i]);
        EXPECT_EQ(entry.id(), rawValue(sounds[i]));
        EXPECT_EQ(entry.audioFileName, i < 24 ? rawValue(sounds[i]) + ".wav" : QString());
        EXPECT_EQ(isSynthesizedTone(sounds[i]), i >= 24);
    }
    EXPECT_EQ(item(CueSavedSound::dropletTone).name, "Droplet");
    EXPECT_EQ(item(CueSavedSound::pebble).description, "Mechanical wood click");
    EXPECT_EQ(item(CueSavedSound::pebble).category, SoundCategory::tactile);
    EXPECT_EQ(item(CueSavedSound::pebble).badgeColor, QColor::fromRgbF(0.92f, 0.56f, 0.28f));
    EXPECT_EQ(item(CueSavedSound::tip).badgeColor, QColor(Qt::white));
    EXPECT_EQ(rawValue(SoundCategory::digital), "Digital & Chimes");
    EXPECT_EQ(fromRawValue<SoundCategory>(QStringLiteral("Soft & Calm")), SoundCategory::soft);
}

TEST(SoundItem, pickerOffersSevenSoundsInItsOrder)
{
    QStringList names;
    for (const SoundItem& entry : pickerSounds())
        names.append(entry.name);
    EXPECT_EQ(names, (QStringList{"Droplet", "Bloom", "Velvet", "Bubble", "Submerge", "Crystal",
                                  "Sonar"}));
}

// The recorded sounds ship with the program: short distinct 48 kHz mono 16-bit WAV files.
TEST(SoundItem, everyRecordedSoundIsAmongTheResources)
{
    QSet<QByteArray> digests;
    for (const SoundItem& entry : soundCatalogue()) {
        const auto url = soundFileURL(entry);
        if (entry.audioFileName.isEmpty()) {
            EXPECT_FALSE(url);
            continue;
        }
        ASSERT_TRUE(url) << entry.audioFileName.toStdString();
        EXPECT_EQ(url->toString(), "qrc:/Sounds/" + entry.audioFileName);
        QFile file(":/Sounds/" + entry.audioFileName);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GT(bytes.size(), 44);
        EXPECT_EQ(bytes.left(4), "RIFF");
        EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
        const auto u16 = [&](int at) { return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8; };
        const auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
        EXPECT_EQ(u16(20), 1);      // PCM
        EXPECT_EQ(u16(22), 1);      // mono
        EXPECT_EQ(u32(24), 48000u); // samples per second
        EXPECT_EQ(u16(34), 16);     // bits per sample
        const double seconds = double(bytes.size() - 44) / 96000;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 1.5);
        digests.insert(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    }
    EXPECT_EQ(digests.size(), 24);
    EXPECT_FALSE(soundFileURL(
        {CueSavedSound::tap, "Tap", "", SoundCategory::tactile, Qt::white, "missing.wav"}));
}
