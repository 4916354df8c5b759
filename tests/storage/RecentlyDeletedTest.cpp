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

using namespace pinwell;
using namespace pinwell::test;

namespace {

struct RecentlyDeleted : ::testing::Test {
    QTemporaryDir dir;
    platform::FakeClock clock{utc(2025, 3, 1, 10)};
    QString path() const { return dir.path() + "/continuations-v1.json"; }
    std::unique_ptr<JSONContinuationRepository> repository =
        std::make_unique<JSONContinuationRepository>(path(), &clock);
    QDateTime now = utc(2025, 4, 1, 12);

    Continuation stored(const QString& text)
    {
        Continuation cue = note(text);
        EXPECT_TRUE(await(repository->save(cue)));
        return cue;
    }
    RecentlyDeletedCue moved(const Continuation& cue, const QDateTime& at)
    {
        auto entry = await(repository->moveToRecentlyDeleted(cue.id, at));
        EXPECT_TRUE(entry);
        return entry ? entry.value() : RecentlyDeletedCue{};
    }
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

std::optional<RepositoryError> repositoryError(const StorageError& error)
{
    const auto* e = error.as<RepositoryError>();
    return e ? std::optional(*e) : std::nullopt;
}

} // namespace

TEST_F(RecentlyDeleted, entriesExpireThirtyDaysAfterDeletion)
{
    const Continuation expired = stored("expired");
    const Continuation live = stored("live");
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
    ASSERT_TRUE(await(repository->purgeDeleted(QUuid::createUuid(), now)));
    ASSERT_TRUE(await(repository->restoreDeletedCues({}, now)));
    EXPECT_EQ(modified(), mark);
}

TEST_F(RecentlyDeleted, newestFirstAndEqualDatesInTheOrderAdded)
{
    const Continuation a = stored("a"), b = stored("b"), c = stored("c");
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
    auto twice = await(repository->moveToRecentlyDeleted(cue.id, now));
    ASSERT_FALSE(twice);
    EXPECT_EQ(repositoryError(twice.error()), RepositoryError::continuationNotFound(cue.id));

    Continuation back = cue;
    back.returnedAt = now;
    auto restored = await(repository->restoreDeleted(cue.id, back, now));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored.value(), back);
    EXPECT_TRUE(listed(now).isEmpty());
    auto again = await(repository->restoreDeleted(cue.id, back, now));
    ASSERT_FALSE(again);
    EXPECT_EQ(repositoryError(again.error()), RepositoryError::continuationAlreadyExists(cue.id));

    moved(back, now.addSecs(10));
    const auto list = listed(now.addSecs(20));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].deletedAt, now.addSecs(10));
    auto reloaded = std::make_unique<JSONContinuationRepository>(path(), &clock);
    EXPECT_TRUE(await(reloaded->loadContinuations()).value().isEmpty());
}

TEST_F(RecentlyDeleted, restoringNeedsALiveEntryAndTheSameIdentity)
{
    const Continuation cue = stored("old");
    moved(cue, now.addSecs(-2'592'000));
    auto expired = await(repository->restoreDeleted(cue.id, cue, now));
    ASSERT_FALSE(expired);
    EXPECT_EQ(repositoryError(expired.error()), RepositoryError::continuationNotFound(cue.id));

    const Continuation other = stored("other");
    moved(other, now);
    auto mismatched = await(repository->restoreDeleted(other.id, note("x"), now));
    ASSERT_FALSE(mismatched);
    EXPECT_EQ(repositoryError(mismatched.error()),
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
    auto added = await(repository->restoreDeletedCues({current, deleted, fresh, repeated}, now));
    ASSERT_TRUE(added);
    EXPECT_EQ(added.value(), QList<Continuation>{fresh});
    auto all = await(repository->loadContinuations()).value();
    EXPECT_EQ(all, (QList<Continuation>{current, fresh}));
}

TEST_F(RecentlyDeleted, aFileWithoutTheKeyBehavesAsAnEmptyList)
{
    ASSERT_TRUE(storage::writeFile(path(), R"({"schemaVersion":1,"continuations":[]})"));
    EXPECT_TRUE(listed(now).isEmpty());
    const Continuation cue = stored("x");
    moved(cue, now);
    EXPECT_EQ(QJsonDocument::fromJson(bytes()).object().value("recentlyDeleted").toArray().size(),
              1);
}
