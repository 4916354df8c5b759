/*
 * Checks when the cue file is written, as lists of cues arrive one after another. A list handed to
 * the writer starts a wait of 300 ms on the fake clock, a different list restarts it, and the file
 * appears when the wait runs out with no change underway. The tests move the clock by hand and
 * look at the file on disk, often 1 ms before and then exactly at the end of the wait.
 */
#include "Pinwell/integrations/CueSnapshotWriter.h"
#include "Platform/fake/FakeClock.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace std::chrono_literals;

namespace {

Continuation writtenNote(const QString& text)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(text);
    cue.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    return cue;
}

// The order of the members matters: the location is made from the home, and the writer from the
// clock and the location. The writer is also destroyed before the clock it was given.
struct WriterFixture : ::testing::Test {
    test::ScopedXdgHome home;
    platform::FakeClock clock;
    QString location = home.path() + "/Integrations/cues-v1.json";
    CueSnapshotWriter writer{clock, test::englishLanguage(), location};

    // A missing file and a file without cues both give an empty list, so a test that must tell
    // them apart also checks that the file exists.
    QStringList writtenTexts() const
    {
        QFile file(location);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList texts;
        for (const QJsonValue& cue : QJsonDocument::fromJson(file.readAll())["cues"].toArray())
            texts.append(cue["text"].toString());
        return texts;
    }
    QString writtenUpdatedAt() const
    {
        QFile file(location);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll())["updatedAt"].toString();
    }
};

} // namespace

TEST_F(WriterFixture, WritesTheFirstListAfterTheQuietPeriod)
{
    writer.cuesChanged({writtenNote("a")});
    clock.advance(299ms);
    EXPECT_FALSE(QFile::exists(location));
    clock.advance(1ms);
    EXPECT_EQ(writtenTexts(), QStringList{"a"});
    // The fixture gives the clock no time, so this date rests on the moment at which the fake
    // clock starts by itself.
    EXPECT_EQ(writtenUpdatedAt(), "2026-01-05T09:00:00Z");
}

TEST_F(WriterFixture, BurstOfChangesCostsOneWriteOfTheLastList)
{
    writer.cuesChanged({writtenNote("a")});
    clock.advance(200ms);
    writer.cuesChanged({writtenNote("b")});
    clock.advance(200ms);
    // 400 ms have passed since the first list, but only 200 since the second, which started the
    // wait anew.
    EXPECT_FALSE(QFile::exists(location));
    writer.cuesChanged({writtenNote("c")});
    clock.advance(299ms);
    EXPECT_FALSE(QFile::exists(location));
    clock.advance(1ms);
    EXPECT_EQ(writtenTexts(), QStringList{"c"});
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

// A change still being made when the wait ends (the cue file being written) is waited for, and
// only its list is written.
TEST_F(WriterFixture, ChangesUnderwayHoldTheWriteUntilTheirListArrives)
{
    bool underway = false;
    writer.changesUnderway = [&] { return underway; };
    writer.cuesChanged({writtenNote("a")});
    underway = true;
    clock.advance(300ms);
    // The wait has run out twice by now, at 300 and at 600 ms, and list "a" must still not be
    // written.
    clock.advance(300ms);
    EXPECT_FALSE(QFile::exists(location));
    underway = false;
    writer.cuesChanged({writtenNote("b")});
    clock.advance(299ms);
    EXPECT_FALSE(QFile::exists(location));
    clock.advance(1ms);
    EXPECT_EQ(writtenTexts(), QStringList{"b"});
    // Once nothing is underway, the list waiting is written after its quiet period.
    writer.cuesChanged({writtenNote("c")});
    clock.advance(300ms);
    EXPECT_EQ(writtenTexts(), QStringList{"c"});
}

TEST_F(WriterFixture, EqualConsecutiveListIsDroppedAndDoesNotRestartTheWait)
{
    const QList<Continuation> list{writtenNote("a")};
    writer.cuesChanged(list);
    clock.advance(200ms);
    writer.cuesChanged(list);
    // The first delivery was 300 ms ago and the second 100. Had the equal list restarted the wait,
    // the file would be due only at 500 ms.
    clock.advance(100ms);
    EXPECT_EQ(writtenTexts(), QStringList{"a"});

    // Delivered again later, the same list writes nothing new.
    QFile::remove(location);
    // With the file removed, a needless second write would show as a new file.
    writer.cuesChanged(list);
    clock.advance(1s);
    EXPECT_FALSE(QFile::exists(location));
}

TEST_F(WriterFixture, EmptyListAfterCuesWritesEmptyFile)
{
    writer.cuesChanged({writtenNote("a")});
    clock.advance(300ms);
    writer.cuesChanged({});
    clock.advance(300ms);
    ASSERT_TRUE(QFile::exists(location));
    EXPECT_TRUE(writtenTexts().isEmpty());
}

TEST_F(WriterFixture, AListWhoseWriteFailedIsWrittenWhenDeliveredAgain)
{
    // A file where the folder goes makes the write fail.
    const QString folder = home.path() + "/Integrations";
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QList<Continuation> list{writtenNote("a")};
    writer.cuesChanged(list);
    clock.advance(300ms);
    EXPECT_FALSE(QFile::exists(location));

    ASSERT_TRUE(QFile::remove(folder));
    // Equal lists are normally dropped, so a failed write must not count as done. The folder is
    // gone now as well, and the write has to create it.
    writer.cuesChanged(list);
    clock.advance(300ms);
    EXPECT_EQ(writtenTexts(), QStringList{"a"});
}
