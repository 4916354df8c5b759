#include "Pinwell/services/SoundPlaybackService.h"
#include "Pinwell/services/SynthesizedTones.h"
#include "Platform/fake/FakeSoundOutput.h"
#include "Platform/linux/QtSoundOutput.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using platform::FakeSoundOutput;
using Outcome = SoundPlaybackService::Outcome;

class SoundPlaybackServiceTest : public ::testing::Test {
protected:
    FakeSoundOutput output;
    SoundPlaybackService::Pair players{output};
};

TEST_F(SoundPlaybackServiceTest, playsToneBytesAndResourceFilesAtTheSetVolume)
{
    EXPECT_EQ(players.shared.play(CueSavedSound::bloomTone), Outcome::started);
    EXPECT_EQ(players.shared.play(CueSavedSound::crystal), Outcome::started);
    ASSERT_EQ(output.made.size(), 2u);
    EXPECT_EQ(output.made[0]->wav, synthesizedToneWAV(CueSavedSound::bloomTone));
    EXPECT_EQ(output.made[1]->file, QUrl("qrc:/Sounds/crystal.wav"));
    for (const auto& record : output.made) {
        EXPECT_DOUBLE_EQ(record->volume, 0.72);
        EXPECT_EQ(record->plays, 1);
    }
}

TEST_F(SoundPlaybackServiceTest, playingAgainStopsTheSoundAndStartsAFreshOne)
{
    players.shared.play(CueSavedSound::bubble);
    players.shared.play(CueSavedSound::bubble);
    ASSERT_EQ(output.made.size(), 2u);
    EXPECT_EQ(output.made[0]->stops, 1);
    EXPECT_TRUE(output.made[0]->destroyed);
    EXPECT_TRUE(output.made[1]->playing);
    EXPECT_TRUE(players.shared.isPlaying());
}

TEST_F(SoundPlaybackServiceTest, aPreviewNeverCutsIntoAnEventSound)
{
    players.shared.play(CueSavedSound::sonar);
    EXPECT_EQ(players.preview.play(CueSavedSound::dropletTone), Outcome::heldBack);
    ASSERT_EQ(output.made.size(), 1u);
    EXPECT_TRUE(output.made[0]->playing);

    output.finishAll();
    EXPECT_EQ(players.preview.play(CueSavedSound::dropletTone), Outcome::started);
    EXPECT_EQ(output.made.size(), 2u);
}

TEST_F(SoundPlaybackServiceTest, anEventSoundSilencesARunningPreview)
{
    players.preview.play(CueSavedSound::velvetTone);
    players.shared.play(CueSavedSound::heroine);
    ASSERT_EQ(output.made.size(), 2u);
    EXPECT_FALSE(output.made[0]->playing);
    EXPECT_EQ(output.made[0]->stops, 1);
    EXPECT_FALSE(players.preview.isPlaying());
    EXPECT_TRUE(players.shared.isPlaying());
}

TEST_F(SoundPlaybackServiceTest, withoutAnAudioDeviceNothingPlaysAndNothingIsKept)
{
    players.shared.play(CueSavedSound::bubble);
    output.available = false;
    EXPECT_EQ(players.shared.play(CueSavedSound::bell), Outcome::unavailable);
    EXPECT_EQ(players.shared.play(CueSavedSound::dropletTone), Outcome::unavailable);
    EXPECT_FALSE(players.shared.isPlaying());
    EXPECT_FALSE(output.made[0]->playing); // the previous sound was stopped first
}

// The real output: with no audio device (as on a build machine) it reports that at once and
// plays nothing; with one, sounds made from bytes are kept in its cache folder.
TEST(QtSoundOutput, reportsAMissingDeviceInsteadOfPlaying)
{
    QTemporaryDir cache;
    platform::QtSoundOutput output(cache.path() + "/Sounds");
    const QByteArray wav = synthesizedToneWAV(CueSavedSound::dropletTone);
    auto fromBytes = output.makeSound(wav);
    auto fromFile = output.makeSound(QUrl("qrc:/Sounds/tap.wav"));
    EXPECT_EQ(fromBytes != nullptr, output.isAvailable());
    EXPECT_EQ(fromFile != nullptr, output.isAvailable());
    if (!output.isAvailable())
        return;
    QDir folder(cache.path() + "/Sounds");
    ASSERT_EQ(folder.entryList(QDir::Files).size(), 1);
    QFile kept(folder.filePath(folder.entryList(QDir::Files).first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), wav);
    fromBytes->setVolume(0.72);
    fromBytes->play();
    fromBytes->stop();
    EXPECT_FALSE(fromBytes->isPlaying());
}

namespace {

QStringList shownMessages;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    shownMessages.append(message);
}

} // namespace

// Without a sound server Qt's sound backend would say so on the terminal; the program stays
// quiet about it, and every other message still reaches the terminal.
TEST(QtSoundOutput, saysNothingOfAMissingSoundServerButPassesOtherMessagesOn)
{
    const QtMessageHandler before = qInstallMessageHandler(keepMessage);
    {
        QTemporaryDir cache;
        platform::QtSoundOutput output(cache.path() + "/Sounds");
        output.isAvailable();
        qWarning("PulseAudioService: pa_context_connect() failed");
        qWarning("The program's own warning");
    }
    qInstallMessageHandler(before);
    EXPECT_EQ(shownMessages.filter("PulseAudioService").size(), 0)
        << shownMessages.join("\n").toStdString();
    EXPECT_TRUE(shownMessages.contains("The program's own warning"));
}
