/*
 * Runs the repository against a real JSON file in a temporary folder, taking cues from saved to
 * recently deleted and then on to restore, purge or expiry. The fixture's helpers do the usual
 * save, move and list steps and record a failure if one is refused. The time of each deletion,
 * listing or restore is passed in, so ages are exact to the second. Several tests also look at the
 * file itself, through its bytes, its modification time or inotify events, to tell when a call
 * wrote to it.
 */
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Platform/fake/FakeClock.h"
#include "TestCues.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

// Members initialise in declaration order, so dir and clock must stay above repository, whose
// initialiser uses both. Destruction runs in reverse, so the repository goes before its folder is
// removed.
struct RecentlyDeleted : ::testing::Test {
    QTemporaryDir dir;
    platform::FakeClock clock{utc(2025, 3, 1, 10)};
    QString path() const { return dir.path() + "/continuations-v1.json"; }
    std::unique_ptr<JSONContinuationRepository> repository =
        std::make_unique<JSONContinuationRepository>(path(), clock);
    // A month ahead of the clock, so an expiry measured from the clock instead of the passed time
    // would give a different answer.
    QDateTime now = utc(2025, 4, 1, 12);

    Continuation stored(const QString& text)
    {
        Continuation cue = note(text);
        EXPECT_TRUE(await(repository->save(cue)));
        return cue;
    }
    // Uses EXPECT because ASSERT cannot return from a function that yields a value. On failure the
    // test goes on with an empty entry.
    RecentlyDeletedCue moved(const Continuation& cue, const QDateTime& at)
    {
        auto entry = await(repository->moveToRecentlyDeleted(cue.id, at));
        EXPECT_TRUE(entry);
        return entry ? entry.value() : RecentlyDeletedCue{};
    }
    // Listing is not read-only: it drops expired entries from the file as well as from the result.
    QList<RecentlyDeletedCue> listed(const QDateTime& at)
    {
        auto list = await(repository->recentlyDeleted(at));
        EXPECT_TRUE(list);
        return list ? list.value() : QList<RecentlyDeletedCue>{};
    }
    qint64 modified() const { return QFileInfo(path()).lastModified().toMSecsSinceEpoch(); }
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Gives nullopt for any other kind of error, so a comparison fails cleanly instead of following a
// null pointer.
std::optional<RepositoryError> repositoryErrorOf(const StorageError& error)
{
    const auto* e = error.as<RepositoryError>();
    return e ? std::optional(*e) : std::nullopt;
}

} // namespace

TEST_F(RecentlyDeleted, entriesExpireThirtyDaysAfterDeletion)
{
    const Continuation expired = stored("expired");
    const Continuation live = stored("live");
    // 30 days are 2,592,000 seconds. An entry of exactly that age has expired; one second younger,
    // it is still live.
    moved(expired, now.addSecs(-2'592'000));
    moved(live, now.addSecs(-2'591'999));
    const auto list = listed(now);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].cue, live);
    const QJsonArray inFile =
        QJsonDocument::fromJson(bytes()).object().value("recentlyDeleted").toArray();
    EXPECT_EQ(inFile.size(), 1) << "the expired entry is dropped from the file";
}

TEST_F(RecentlyDeleted, listingWithNothingExpiredLeavesTheFileAlone)
{
    moved(stored("one"), now.addSecs(-60));
    const QByteArray before = bytes();
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(storage::writeFile(path(), before));
    const QDateTime stamp = QFileInfo(path()).lastModified();
    QFile(path()).setFileTime(stamp.addSecs(-100), QFileDevice::FileModificationTime);
    const qint64 mark = modified();
    listed(now);
    // An unknown id and an empty list both count as success with nothing to write.
    ASSERT_TRUE(await(repository->purgeDeleted(QUuid::createUuid(), now)));
    ASSERT_TRUE(await(repository->restoreDeletedCues({}, now)));
    EXPECT_EQ(modified(), mark);
}

TEST_F(RecentlyDeleted, newestFirstAndEqualDatesInTheOrderAdded)
{
    const Continuation a = stored("a"), b = stored("b"), c = stored("c");
    // b is newest; a and c tie at 30 seconds, so the order they were moved in decides, giving b,
    // a, c.
    moved(a, now.addSecs(-30));
    moved(b, now.addSecs(-10));
    moved(c, now.addSecs(-30));
    const auto list = listed(now);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].cue.id, b.id);
    EXPECT_EQ(list[1].cue.id, a.id);
    EXPECT_EQ(list[2].cue.id, c.id);
}

TEST_F(RecentlyDeleted, movingRestoringAndMovingAgainKeepsOneEntry)
{
    const Continuation cue = stored("plant");
    moved(cue, now.addSecs(-100));
    // The first move took the cue out of the saved ones, so a second finds nothing to move and
    // leaves the first deletion in place.
    auto twice = await(repository->moveToRecentlyDeleted(cue.id, now));
    ASSERT_FALSE(twice);
    EXPECT_EQ(repositoryErrorOf(twice.error()), RepositoryError::continuationNotFound(cue.id));

    // The caller supplies the cue to put back, so its fields may differ from the deleted copy as
    // long as the id matches.
    Continuation back = cue;
    back.returnedAt = now;
    auto restored = await(repository->restoreDeleted(cue.id, back, now));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored.value(), back);
    EXPECT_TRUE(listed(now).isEmpty());
    auto again = await(repository->restoreDeleted(cue.id, back, now));
    ASSERT_FALSE(again);
    EXPECT_EQ(repositoryErrorOf(again.error()), RepositoryError::continuationAlreadyExists(cue.id));

    // The single entry carries the new deletion time, which shows that restoring removed the old
    // one.
    moved(back, now.addSecs(10));
    const auto list = listed(now.addSecs(20));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].deletedAt, now.addSecs(10));
    // A second repository on the same path has to take its answer from the file, not from the
    // first one's memory.
    auto reloaded = std::make_unique<JSONContinuationRepository>(path(), clock);
    EXPECT_TRUE(await(reloaded->loadContinuations()).value().isEmpty());
}

TEST_F(RecentlyDeleted, restoringNeedsALiveEntryAndTheSameIdentity)
{
    const Continuation cue = stored("old");
    // Exactly 30 days old, so it is refused as not found even though no listing has cleared it out
    // yet.
    moved(cue, now.addSecs(-2'592'000));
    auto expired = await(repository->restoreDeleted(cue.id, cue, now));
    ASSERT_FALSE(expired);
    EXPECT_EQ(repositoryErrorOf(expired.error()), RepositoryError::continuationNotFound(cue.id));

    const Continuation other = stored("other");
    moved(other, now);
    // note("x") has an id of its own; the error names the id of the entry being restored, not that
    // of the replacement.
    auto mismatched = await(repository->restoreDeleted(other.id, note("x"), now));
    ASSERT_FALSE(mismatched);
    EXPECT_EQ(repositoryErrorOf(mismatched.error()),
              RepositoryError::continuationAlreadyExists(other.id));
    auto never = await(repository->restoreDeleted(QUuid::createUuid(), note("y"), now));
    ASSERT_FALSE(never);
}

TEST_F(RecentlyDeleted, purgeRemovesForGood)
{
    const Continuation cue = stored("gone");
    moved(cue, now);
    ASSERT_TRUE(await(repository->purgeDeleted(cue.id, now)));
    EXPECT_TRUE(listed(now).isEmpty());
    EXPECT_FALSE(await(repository->restoreDeleted(cue.id, cue, now)));
}

TEST_F(RecentlyDeleted, restoringBackupCuesAddsOnlyFreeIdentities)
{
    const Continuation current = stored("current");
    const Continuation deleted = stored("deleted");
    moved(deleted, now);
    const Continuation fresh = note("fresh");
    Continuation repeated = note("repeat of fresh");
    repeated.id = fresh.id;
    // current is still saved, deleted sits in the recently deleted list and repeated shares the id
    // of fresh. Only fresh is added: the first of two equal ids wins, and a deleted cue is not
    // revived.
    auto added = await(repository->restoreDeletedCues({current, deleted, fresh, repeated}, now));
    ASSERT_TRUE(added);
    EXPECT_EQ(added.value(), QList<Continuation>{fresh});
    auto all = await(repository->loadContinuations()).value();
    EXPECT_EQ(all, (QList<Continuation>{current, fresh}));
}

TEST_F(RecentlyDeleted, aFileWithoutTheKeyBehavesAsAnEmptyList)
{
    // Without the key the list reads as empty, and the first move creates it.
    ASSERT_TRUE(storage::writeFile(path(), R"({"schemaVersion":1,"continuations":[]})"));
    EXPECT_TRUE(listed(now).isEmpty());
    const Continuation cue = stored("x");
    moved(cue, now);
    EXPECT_EQ(QJsonDocument::fromJson(bytes()).object().value("recentlyDeleted").toArray().size(),
              1);
}

namespace {

// Counts the times a file of `folder` named `name` is replaced (an atomic write renames a
// finished copy onto it).
class ReplacementCounter {
public:
    ReplacementCounter(const QString& folder, QByteArray name)
        : m_fd(inotify_init1(IN_NONBLOCK)), m_name(std::move(name))
    {
        // The watch is on the folder because a rename puts a new file in place, and a watch on the
        // old file would not follow it. Only replacements after construction are counted.
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO);
    }
    ~ReplacementCounter() { ::close(m_fd); }
    // Reading consumes the queued events, so the total is kept in m_count and later calls add to
    // it.
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        // The descriptor is non-blocking, so an empty queue makes read return -1 and ends the
        // loop.
        while ((length = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len && m_name == event->name)
                    ++m_count;
                // Events vary in length: len covers the name with its padding, so the next header
                // starts after both.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    int m_fd;
    QByteArray m_name;
    int m_count = 0;
};

} // namespace

// Clearing many cues changes the cue file once: all of them move, or none.
TEST_F(RecentlyDeleted, movingSeveralCuesWritesTheFileOnceAndSkipsThoseAlreadyGone)
{
    const Continuation a = stored("a"), b = stored("b"), c = stored("c");
    moved(b, now.addSecs(-60));
    ReplacementCounter writes(dir.path(), "continuations-v1.json");

    // b is already gone and is skipped without failing the call. The result follows the order the
    // cues were saved in, a then c, not the order asked for.
    auto both = await(repository->moveAllToRecentlyDeleted({c.id, b.id, a.id}, now));
    ASSERT_TRUE(both);
    QList<QUuid> ids;
    for (const RecentlyDeletedCue& entry : both.value())
        ids.append(entry.cue.id);
    EXPECT_EQ(ids, (QList<QUuid>{a.id, c.id}));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(await(repository->loadContinuations()).value().isEmpty());
    EXPECT_EQ(listed(now).size(), 3);

    const QByteArray before = bytes();
    // With no id left to move the call fails, naming the first one asked for, and the file stays
    // byte for byte the same.
    auto none = await(repository->moveAllToRecentlyDeleted({a.id, c.id}, now));
    ASSERT_FALSE(none);
    EXPECT_EQ(repositoryErrorOf(none.error()), RepositoryError::continuationNotFound(a.id));
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(bytes(), before);
}
