/*
 * Runs the recorder against a fake clock, in-memory defaults and a temporary folder, and checks
 * both what it holds in memory and what reaches the disk. Observations enter through record(),
 * while the file is written by the timer that start() sets going, so a test calls start() and then
 * advances the clock before it reads the file. The fixture decodes the file afresh on every read,
 * which keeps the disk content apart from the recorder's own state. The switch lives in the shared
 * defaults and can change while a recorder runs.
 */
#include "Pinwell/integrations/PlaceTrailRecorder.h"
#include "Pinwell/context/ContextObservation.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeWorkspace.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace pinwell;
using namespace std::chrono_literals;

namespace {

ContextObservation appObservation(const QString& id, const QString& name)
{
    ContextObservation o;
    o.reliability = ContextObservation::Reliability::reliable;
    o.context.applicationId = id;
    o.context.applicationName = name;
    return o;
}

class PlaceTrailRecorderTest : public ::testing::Test {
protected:
    // The fixture does not create this subfolder; unless writeFile() has made it, the recorder's
    // first write has to.
    QString folder() const { return dir.path() + "/Integrations"; }
    QString filePath() const { return folder() + "/trail-v1.json"; }

    // The idle callback reads the fixture's member at call time, so a test can change idle after
    // building the recorder. Leaving out the folder means folder(), so this helper cannot build a
    // recorder without one.
    std::unique_ptr<PlaceTrailRecorder> makeTrail(std::optional<QString> where = {})
    {
        return std::make_unique<PlaceTrailRecorder>(clock, *defaults, where.value_or(folder()),
                                                    [this] { return idle; });
    }

    void enable(bool on = true) { defaults->setBool("placeTrail.enabled", on); }

    // Gives nullopt when the file cannot be opened, so a test must know that the file exists
    // before it dereferences the result.
    std::optional<TrailSnapshot> readFile() const
    {
        QFile file(filePath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return TrailSnapshot::decode(file.readAll());
    }

    // Keeps the order of the file. A missing file gives an empty list, just like a file without
    // places.
    QStringList fileKeys() const
    {
        QStringList keys;
        for (const TrailEntry& e : readFile().value_or(TrailSnapshot{}).places)
            keys << e.key;
        return keys;
    }

    // A failed assertion here ends this helper but not the calling test. The bytes are flushed
    // when the local QFile is destroyed on return.
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(folder());
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
    platform::FakeClock clock;
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    // Seconds since the last input; 0 stands for steady input, so ticks count as engagement.
    double idle = 0;
};

} // namespace

TEST_F(PlaceTrailRecorderTest, TheSwitchIsOnlyABooleanTrue)
{
    auto trail = makeTrail();
    EXPECT_FALSE(trail->isEnabled());
    // The text "true" must not switch recording on: the stored type counts, not just its spelling.
    defaults->setString("placeTrail.enabled", "true");
    EXPECT_FALSE(trail->isEnabled());
    enable();
    EXPECT_TRUE(trail->isEnabled());
}

TEST_F(PlaceTrailRecorderTest, SwitchedOffNothingIsRecordedOrWritten)
{
    // These bytes are no valid snapshot, so the test also shows that an unreadable file is left
    // alone while the switch is off.
    writeFile("old");
    auto trail = makeTrail();
    trail->start();
    trail->record(appObservation("org.example.A", "A"));
    clock.advance(60s);
    EXPECT_TRUE(trail->trail().entries.empty());
    QFile file(filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
}

TEST_F(PlaceTrailRecorderTest, FirstTickWritesAndLaterTicksOnlyOnChangeOrAfterThirtySeconds)
{
    // The first write comes at 5 s. Ticks up to 30 s find nothing changed and at most 25 s gone;
    // the tick at 35 s is the refresh.
    enable();
    auto trail = makeTrail();
    trail->start();
    trail->record(appObservation("org.example.A", "A"));
    clock.advance(5s);
    std::optional<TrailSnapshot> first = readFile();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->current, "app:org.example.A");
    EXPECT_EQ(first->updatedAt, clock.now());
    EXPECT_EQ(fileKeys(), QStringList{"app:org.example.A"});

    clock.advance(25s); // unchanged, under 30 seconds since the write
    EXPECT_EQ(readFile()->updatedAt, first->updatedAt);
    clock.advance(5s); // 30 seconds: refreshed
    EXPECT_EQ(readFile()->updatedAt, clock.now());

    // Without this change the next write would be due at 65 s; the new current place brings it
    // forward to 40 s.
    trail->record(appObservation("org.example.B", "B"));
    clock.advance(5s); // the current place changed: written at the next tick
    EXPECT_EQ(readFile()->current, "app:org.example.B");
    EXPECT_EQ(fileKeys(), (QStringList{"app:org.example.A", "app:org.example.B"}));
}

TEST_F(PlaceTrailRecorderTest, RankedPlacesComeFirstInTheFile)
{
    enable();
    auto trail = makeTrail();
    trail->start();
    // Z is visited first but gathers no time, and B is current at the write. That leaves A, whose
    // 150 s pass the 120 s needed for ranking, to come first.
    trail->record(appObservation("org.example.Z", "Z"));
    trail->record(appObservation("org.example.A", "A"));
    clock.advance(150s); // 30 ticks of steady input: 150 seconds in A
    trail->record(appObservation("org.example.B", "B"));
    clock.advance(5s);
    const std::optional<TrailSnapshot> file = readFile();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->places.size(), 3);
    EXPECT_EQ(file->places[0].key, "app:org.example.A");
    EXPECT_GT(file->places[0].score, 0);
    EXPECT_DOUBLE_EQ(file->places[0].engaged, 150);
    EXPECT_EQ(file->places[0].leftTo, "B");
}

TEST_F(PlaceTrailRecorderTest, RestoresTheFileAtStart)
{
    TrailEntry stored;
    stored.key = "app:org.example.A";
    stored.kind = "app";
    stored.name = "A";
    stored.lastActive = clock.now();
    stored.score = 3;
    TrailSnapshot snapshot;
    snapshot.updatedAt = clock.now();
    snapshot.current = stored.key;
    // The entry is stored twice to show that duplicates collapse into one. The stored current key
    // is not taken over, so after a restart no place is current until an observation arrives.
    // Restoring works although the switch is off here.
    snapshot.places = {stored, stored};
    writeFile(snapshot.encoded());

    auto trail = makeTrail();
    trail->start();
    EXPECT_EQ(trail->trail().entries.size(), 1u);
    EXPECT_EQ(trail->trail().entries.at(stored.key), stored);
    EXPECT_FALSE(trail->trail().current);
}

TEST_F(PlaceTrailRecorderTest, CorruptFileGivesAnEmptyTrailAndIsReplaced)
{
    writeFile("{\"version\":1");
    enable();
    auto trail = makeTrail();
    trail->start();
    EXPECT_TRUE(trail->trail().entries.empty());
    clock.advance(5s);
    ASSERT_TRUE(readFile());
    EXPECT_TRUE(readFile()->places.isEmpty());
}

TEST_F(PlaceTrailRecorderTest, ClearRemovesTheFileAndStartsAfresh)
{
    enable();
    auto trail = makeTrail();
    trail->start();
    trail->record(appObservation("org.example.A", "A"));
    clock.advance(5s);
    ASSERT_TRUE(QFile::exists(filePath()));
    trail->clear();
    EXPECT_FALSE(QFile::exists(filePath()));
    EXPECT_EQ(trail->trail(), PlaceTrail());
    EXPECT_TRUE(trail->isEnabled());

    // Clearing does not stop recording: the next tick writes a file again, and without a new
    // observation it holds no place.
    clock.advance(5s);
    const std::optional<TrailSnapshot> file = readFile();
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->current);
    EXPECT_TRUE(file->places.isEmpty());
}

TEST_F(PlaceTrailRecorderTest, LockPausesEngagementUntilUnlockAndInput)
{
    enable();
    auto trail = makeTrail();
    trail->start();
    trail->record(appObservation("org.example.A", "A"));
    clock.advance(10s);
    trail->screenDidLock(); // sleeping reports the same
    EXPECT_EQ(trail->trail().entries.at("app:org.example.A").leftReason, "locked");
    // Idle stays 0, so it is the lock that stops the count. Ten seconds before it and five after
    // unlocking make 15; the twenty between add nothing.
    clock.advance(20s);
    EXPECT_DOUBLE_EQ(trail->trail().entries.at("app:org.example.A").engaged, 10);
    trail->screenDidUnlock();
    clock.advance(5s);
    EXPECT_FALSE(trail->trail().entries.at("app:org.example.A").leftReason);
    EXPECT_DOUBLE_EQ(trail->trail().entries.at("app:org.example.A").engaged, 15);
}

TEST_F(PlaceTrailRecorderTest, IdleTimeComesFromTheIdleSource)
{
    enable();
    auto trail = makeTrail();
    trail->start();
    trail->record(appObservation("org.example.A", "A"));
    // The departure is dated back to the last input: the tick at 5 s minus 400 s lies 395 s before
    // A was even recorded.
    idle = 400;
    clock.advance(5s);
    const TrailEntry& entry = trail->trail().entries.at("app:org.example.A");
    EXPECT_EQ(entry.leftReason, "idle");
    EXPECT_EQ(entry.leftAt, clock.now().addSecs(-400));
}

TEST_F(PlaceTrailRecorderTest, QuitWhileSwitchedOffStillMarksClosed)
{
    enable();
    // Declared before the recorder so that it is destroyed after it.
    platform::FakeWorkspace workspace;
    auto trail = makeTrail();
    trail->start(&workspace);
    trail->record(appObservation("org.example.A", "A"));
    trail->record(appObservation("org.example.B", "B"));
    enable(false);
    platform::RunningApplication quitting;
    quitting.applicationId = "org.example.A";
    emit workspace.applicationTerminated(quitting);
    EXPECT_TRUE(trail->trail().entries.at("app:org.example.A").closed);
    // No tick ran before the switch went off, so no file exists yet. The closed mark waits in
    // memory until recording is on again.
    clock.advance(5s);
    EXPECT_FALSE(QFile::exists(filePath()));
    enable();
    clock.advance(5s);
    EXPECT_TRUE(readFile()->places.at(fileKeys().indexOf("app:org.example.A")).closed);
}

TEST_F(PlaceTrailRecorderTest, WithoutAFolderTheTrailWorksInMemory)
{
    enable();
    // Built directly because makeTrail() would replace nullopt with folder().
    auto trail =
        std::make_unique<PlaceTrailRecorder>(clock, *defaults, std::nullopt, [] { return 0.0; });
    trail->start();
    trail->record(appObservation("org.example.A", "A"));
    clock.advance(10s);
    EXPECT_DOUBLE_EQ(trail->trail().entries.at("app:org.example.A").engaged, 10);
    trail->clear();
    EXPECT_FALSE(QFile::exists(filePath()));
}

TEST_F(PlaceTrailRecorderTest, StartTwiceKeepsOneClock)
{
    auto trail = makeTrail();
    // The timer runs even with the switch off, which lets a later enable() take effect without
    // another start().
    trail->start();
    trail->start();
    EXPECT_EQ(clock.activeTimerCount(), 1);
}
