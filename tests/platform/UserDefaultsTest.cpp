#include "Platform/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell::platform;

namespace {

struct UserDefaultsFile : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/Pinwell/defaults.json"; }
    std::unique_ptr<UserDefaults> open() const { return UserDefaults::openFile(path()); }
    void writeRaw(const QByteArray& bytes) const
    {
        QDir().mkpath(dir.path() + "/Pinwell");
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readRaw(const QString& p) const
    {
        QFile file(p);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST(UserDefaults, eachTypeReadsBackOnlyAsItself)
{
    auto store = UserDefaults::inMemory();
    store->setBool("preferences.paused", true);
    store->setInt("count", 42);
    store->setDouble("delay", 1.5);
    store->setString("sandbox.language", "ja");
    store->setData("blob", QByteArray("\x00\x01\xff", 3));
    store->setStringList("history", {"a", "b"});
    store->setDictionary("dict", QJsonObject{{"k", 1}});

    EXPECT_EQ(store->boolValue("preferences.paused"), true);
    EXPECT_EQ(store->intValue("count"), 42);
    EXPECT_EQ(store->doubleValue("count"), 42.0); // an integer widens to a double
    EXPECT_EQ(store->doubleValue("delay"), 1.5);
    EXPECT_EQ(store->stringValue("sandbox.language"), QString("ja"));
    EXPECT_EQ(store->dataValue("blob"), QByteArray("\x00\x01\xff", 3));
    EXPECT_EQ(store->stringListValue("history"), QStringList({"a", "b"}));
    EXPECT_EQ(store->dictionaryValue("dict"), (QJsonObject{{"k", 1}}));

    // Wrong types read as absent.
    EXPECT_EQ(store->boolValue("count"), std::nullopt);
    EXPECT_EQ(store->intValue("delay"), std::nullopt);
    EXPECT_EQ(store->intValue("preferences.paused"), std::nullopt);
    EXPECT_EQ(store->stringValue("blob"), std::nullopt);
    EXPECT_EQ(store->dataValue("sandbox.language"), std::nullopt);
    EXPECT_EQ(store->listValue("dict"), std::nullopt);
    EXPECT_EQ(store->dictionaryValue("history"), std::nullopt);
    EXPECT_EQ(store->boolValue("missing"), std::nullopt);

    store->setList("mixed", QJsonArray{"a", 1});
    EXPECT_EQ(store->stringListValue("mixed"), std::nullopt);
}

TEST(UserDefaults, signalsOnlyRealChanges)
{
    auto store = UserDefaults::inMemory();
    QSignalSpy spy(store.get(), &UserDefaults::changed);
    store->setBool("k", true);
    store->setBool("k", true);
    store->setInt("k", 1); // same key, other type: a change
    store->remove("k");
    store->remove("k");
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toString(), "k");
}

TEST_F(UserDefaultsFile, everyChangeIsOnDiskAtOnce)
{
    {
        auto store = open();
        store->setInt("big", std::numeric_limits<qint64>::max());
        store->setString("s", "héllo");
        store->setData("d", "bytes");
        store->setBool("gone", true);
        store->remove("gone");
        EXPECT_FALSE(store->lastWriteError());
    }
    auto again = open();
    EXPECT_FALSE(again->loadFailed());
    EXPECT_EQ(again->intValue("big"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(again->stringValue("s"), QString("héllo"));
    EXPECT_EQ(again->dataValue("d"), QByteArray("bytes"));
    EXPECT_FALSE(again->contains("gone"));
    EXPECT_EQ(QFile(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

// Qt's reader drops a byte-order mark that begins a string or a key; the file writes it escaped.
TEST_F(UserDefaultsFile, aByteOrderMarkThatBeginsAKeyOrAValueReadsBack)
{
    const QString mark(QChar(0xFEFF));
    {
        auto store = open();
        store->setString(mark + "key", mark + "value");
        store->setString("key", "plain");
        store->setStringList("list", {mark + "item"});
    }
    auto again = open();
    EXPECT_EQ(again->stringValue(mark + "key"), mark + "value");
    EXPECT_EQ(again->stringValue("key"), QString("plain"));
    EXPECT_EQ(again->stringListValue("list"), QStringList{mark + "item"});
}

TEST_F(UserDefaultsFile, heldWritesReachTheFileOnceEveryHoldIsReleased)
{
    auto store = open();
    store->setDouble("preferences.hoverDelay", 0.1);
    const QByteArray before = readRaw(path());
    store->holdWrites();
    store->holdWrites();
    for (double value : {0.2, 0.3, 0.4})
        store->setDouble("preferences.hoverDelay", value);
    EXPECT_EQ(store->doubleValue("preferences.hoverDelay"), 0.4) << "the value changes at once";
    EXPECT_EQ(readRaw(path()), before);
    store->releaseWrites();
    EXPECT_EQ(readRaw(path()), before) << "another hold is still there";
    store->releaseWrites();
    EXPECT_FALSE(store->writesHeld());
    EXPECT_EQ(open()->doubleValue("preferences.hoverDelay"), 0.4);
    store->releaseWrites(); // one release too many is harmless

    store->holdWrites();
    store->setDouble("preferences.closeDelay", 1.5);
    store.reset(); // a store that ends while held keeps what it held
    EXPECT_EQ(open()->doubleValue("preferences.closeDelay"), 1.5);
}

// A drag's held changes are written off the calling thread: they reach the file, a store that
// ends waits for them, and a later change written at once is never overwritten by them.
TEST_F(UserDefaultsFile, heldWritesReleasedInTheBackgroundReachTheFileInOrder)
{
    for (int round = 0; round < 20; ++round) {
        auto store = open();
        store->holdWrites();
        store->setDouble("preferences.closeDelay", 0.5 + round);
        store->releaseWritesInBackground();
        EXPECT_FALSE(store->writesHeld());
        store->setDouble("preferences.hoverDelay", 0.25 + round); // written at once
        store.reset();
        auto again = open();
        EXPECT_EQ(again->doubleValue("preferences.closeDelay"), 0.5 + round);
        EXPECT_EQ(again->doubleValue("preferences.hoverDelay"), 0.25 + round);
    }

    auto store = open();
    store->holdWrites();
    store->setDouble("preferences.closeDelay", 1.75);
    store->releaseWritesInBackground();
    EXPECT_TRUE(pinwell::test::spinUntil(
        [&] { return open()->doubleValue("preferences.closeDelay") == 1.75; }));
}

TEST_F(UserDefaultsFile, anUnreadableFileIsLeftAloneUntilAValueIsSet)
{
    const QList<QByteArray> unreadable = {
        "{\"version\": 1, \"values\": {\"a\": {\"bool\": tr", // torn
        "not json at all",
        "[1, 2, 3]",
        "{\"version\": 99, \"values\": {}}",
        "{\"version\": 1, \"values\": []}",
        QByteArray(),
    };
    for (const QByteArray& bytes : unreadable) {
        SCOPED_TRACE(bytes.toStdString());
        writeRaw(bytes);
        auto store = open();
        EXPECT_TRUE(store->loadFailed());
        EXPECT_FALSE(store->contains("a"));
        EXPECT_EQ(readRaw(path()), bytes) << "reading must not rewrite the file";
        const std::optional<QString> kept = store->keptUnreadableCopy();
        ASSERT_TRUE(kept);
        store->setBool("b", true);
        EXPECT_FALSE(store->lastWriteError());
        EXPECT_EQ(readRaw(*kept), bytes) << "the old file is kept";
        EXPECT_EQ(open()->boolValue("b"), true);
        QFile::remove(path());
    }
    // Every damaged file is kept: a later one never replaces the copy of an earlier one.
    QStringList kept = QDir(dir.path() + "/Pinwell").entryList({"defaults.json.unreadable*"});
    EXPECT_EQ(kept.size(), unreadable.size()) << kept.join(' ').toStdString();
}

// A settings folder that cannot be written (here a file stands in its place: permissions do not
// stop root): the change stays in memory, and the store says once that it could not be written,
// until a write works again.
TEST_F(UserDefaultsFile, aFailedWriteIsAnnouncedOnce)
{
    auto store = open();
    store->setBool("a", true);
    int failures = 0;
    QObject::connect(store.get(), &UserDefaults::writeFailed, [&] { ++failures; });
    const QString folder = dir.path() + "/Pinwell";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile inTheWay(folder);
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    store->setBool("b", true);
    store->setBool("c", true);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(store->lastWriteError());
    EXPECT_EQ(store->boolValue("c"), true);
    QFile::remove(folder);
    store->setBool("d", true);
    EXPECT_FALSE(store->lastWriteError());
    EXPECT_EQ(failures, 1);
}

// A damaged file whose copy cannot be kept is never replaced by a change.
TEST_F(UserDefaultsFile, aDamagedFileWithoutItsCopyIsNotReplaced)
{
    writeRaw("not json at all");
    for (int n = 0; n < 1000; ++n)
        QDir().mkpath(path() + ".unreadable" + (n == 0 ? QString() : QString(".%1").arg(n)));
    auto store = open();
    int failures = 0;
    QObject::connect(store.get(), &UserDefaults::writeFailed, [&] { ++failures; });
    EXPECT_TRUE(store->loadFailed());
    EXPECT_FALSE(store->keptUnreadableCopy());
    store->setBool("b", true);
    EXPECT_EQ(readRaw(path()), "not json at all");
    EXPECT_TRUE(store->lastWriteError());
    EXPECT_EQ(failures, 1);
}

TEST_F(UserDefaultsFile, oneBadEntryDoesNotCostTheOthers)
{
    writeRaw(R"({"version":1,"values":{"good":{"bool":true},"bad":{"int":"x"},"odd":{"bool":1},
        "two":{"bool":true,"int":"1"},"list":{"list":[1]}}})");
    auto store = open();
    EXPECT_FALSE(store->loadFailed());
    EXPECT_EQ(store->boolValue("good"), true);
    EXPECT_FALSE(store->contains("bad"));
    EXPECT_FALSE(store->contains("odd"));
    EXPECT_FALSE(store->contains("two"));
    EXPECT_TRUE(store->listValue("list").has_value());
}

TEST_F(UserDefaultsFile, aSymbolicLinkIsNotFollowed)
{
    const QString target = dir.path() + "/elsewhere.json";
    QFile out(target);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(UserDefaults::encode({{"k", UserDefaults::Value(true)}}));
    out.close();
    QDir().mkpath(dir.path() + "/Pinwell");
    ASSERT_TRUE(QFile::link(target, path()));
    auto store = open();
    EXPECT_TRUE(store->loadFailed());
    EXPECT_FALSE(store->contains("k"));
}
