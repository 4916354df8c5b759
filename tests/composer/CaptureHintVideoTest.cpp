// The capture-hint clip: the committed file is a short silent VP9 WebM, and the view plays it
// once, paints its frames itself and stays on the last one.
#include "Pinwell/composer/CaptureHintVideo.h"

#include <QFile>
#include <QMediaPlayer>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Runs the event loop in 5 ms steps until the condition holds, for at least 20 seconds (4000
// rounds) before giving up. The condition is called many times, so it must be free to repeat.
template <typename F> bool eventually(F condition, int rounds = 4000)
{
    for (int i = 0; i < rounds && !condition(); ++i)
        QTest::qWait(5);
    // Asked once more, so a condition that turns true during the last wait still counts.
    return condition();
}

TEST(CaptureHintVideoTest, TheClipIsAShortSilentWebMInTheResources)
{
    QFile clip(":/Video/capture-hint-peek-cropped.webm");
    ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
    const QByteArray bytes = clip.readAll();
    EXPECT_TRUE(bytes.startsWith("\x1A\x45\xDF\xA3")) << "an EBML (WebM) file";
    EXPECT_TRUE(bytes.contains("webm"));
    EXPECT_TRUE(bytes.contains("V_VP9"));
    // Matroska names each track's codec in plain text, so a search of the raw bytes finds an audio
    // track.
    EXPECT_FALSE(bytes.contains("A_OPUS") || bytes.contains("A_VORBIS")) << "no audio track";
    EXPECT_LT(bytes.size(), 200 * 1024);
}

// Bright where the clip's last frame shows the pin in the closed pill, dark before.
bool showsThePin(const QImage& frame)
{
    // Multiplying before dividing keeps the integer row exact: a 144-pixel-high frame is sampled
    // at row 11, while 11 / 144 alone would be 0.
    const QColor pixel = frame.pixelColor(frame.width() / 2, frame.height() * 11 / 144);
    return pixel.lightness() > 160;
}

TEST(CaptureHintVideoTest, PlaysOnceAndStaysOnItsLastFrame)
{
    CaptureHintVideo video(false);
    video.resize(34, 24);
    video.show();
    ASSERT_TRUE(video.player());
    EXPECT_EQ(video.player()->audioOutput(), nullptr) << "silent";
    ASSERT_TRUE(eventually([&] { return video.framesShown() > 0; }))
        << video.player()->errorString().toStdString();
    // Dark at the start is what gives the bright reading at the end its meaning.
    EXPECT_FALSE(showsThePin(video.shownImage()));
    video.player()->setPlaybackRate(4); // the whole clip, sooner
    ASSERT_TRUE(eventually([&] { return video.isFinished(); }));
    const int frames = video.framesShown();
    EXPECT_GT(frames, 30);
    EXPECT_TRUE(showsThePin(video.shownImage())) << "the last frame stays";
    QTest::qWait(50);
    EXPECT_EQ(video.framesShown(), frames) << "nothing loops";
}

TEST(CaptureHintVideoTest, ReducedMotionAndAMissingClipShowNoVideo)
{
    CaptureHintVideo still(true);
    EXPECT_EQ(still.player(), nullptr);
    EXPECT_FALSE(still.shownImage().isNull()) << "the peek face";

    CaptureHintVideo missing(false, nullptr, "qrc:/Video/none.webm");
    missing.resize(34, 24);
    missing.show();
    EXPECT_EQ(missing.player(), nullptr);
    EXPECT_TRUE(missing.shownImage().isNull());
}

TEST(CaptureHintVideoTest, HidingStopsPlaybackAtOnce)
{
    CaptureHintVideo video(false);
    video.resize(34, 24);
    video.show();
    // A new player is already in the stopped state, so playback must be under way before hiding
    // can prove anything.
    ASSERT_TRUE(eventually([&] { return video.framesShown() > 0; }));
    video.hide();
    // No events run between hiding and this check, so the stop has to happen inside the hide
    // itself.
    EXPECT_EQ(video.player()->playbackState(), QMediaPlayer::StoppedState);
}

} // namespace
