#include "Pinwell/services/SynthesizedTones.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pinwell;

TEST(SynthesizedTones, areMadeByteForByte)
{
    // Digests of the tones as an independent implementation of the same formulas makes them.
    struct Case {
        CueSavedSound sound;
        qsizetype samples;
        qsizetype bytes;
        QByteArray sha256;
    } cases[] = {
        {CueSavedSound::dropletTone, 11520, 23084,
         "d863c846b076f66b52ac74777eda9a036495d7c40cbe72d9ac96c5603dcde2e1"},
        {CueSavedSound::bloomTone, 23040, 46124,
         "0f0011c81e9fd94f4c410466bba843601d15db6c0fe931c2127e33906afbbe25"},
        {CueSavedSound::velvetTone, 15360, 30764,
         "7a7c6bd479ea1a5d2b7f2944b9141a5c42d63665c739a445cfc1e2962b75fd5d"},
    };
    for (const auto& c : cases) {
        const QList<qint16> samples = synthesizedToneSamples(c.sound);
        ASSERT_EQ(samples.size(), c.samples);
        const auto peak = std::max_element(samples.begin(), samples.end(), [](auto a, auto b) {
            return std::abs(int(a)) < std::abs(int(b));
        });
        EXPECT_EQ(std::abs(int(*peak)), 7864); // round(0.24 x 32767)
        const QByteArray wav = synthesizedToneWAV(c.sound);
        EXPECT_EQ(wav.size(), c.bytes);
        EXPECT_EQ(QCryptographicHash::hash(wav, QCryptographicHash::Sha256).toHex(), c.sha256);
    }
}

TEST(SynthesizedTones, haveTheWaveHeaderOfMonoSixteenBitAt48kHz)
{
    const QByteArray wav = synthesizedToneWAV(CueSavedSound::dropletTone);
    const QByteArray expected = QByteArray::fromHex("52494646" // RIFF
                                                    "245a0000" // 36 + 2N = 23076
                                                    "57415645" // WAVE
                                                    "666d7420" // fmt
                                                    "10000000" // 16
                                                    "0100"     // PCM
                                                    "0100"     // one channel
                                                    "80bb0000" // 48000
                                                    "00770100" // 96000
                                                    "0200"     // frame
                                                    "1000"     // 16 bits
                                                    "64617461" // data
                                                    "005a0000" // 2N = 23040
    );
    EXPECT_EQ(wav.left(44), expected);
}

TEST(SynthesizedTones, noOtherSoundIsSynthesized)
{
    EXPECT_TRUE(synthesizedToneWAV(CueSavedSound::bubble).isEmpty());
    EXPECT_TRUE(synthesizedToneSamples(CueSavedSound::tap).isEmpty());
}
