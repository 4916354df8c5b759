/*
 * Checks the JSON text a trail snapshot is saved as and what is needed to read it back. The tests
 * build a snapshot around one filled-in entry, write it with encoded() or toJson(), then either
 * inspect the parsed object or hand the bytes to decode(). Incomplete input is made by removing
 * one key at a time from an otherwise good file, so each refusal points at that key.
 */
#include "Pinwell/integrations/TrailSnapshot.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace pinwell;

namespace {

TrailEntry sampleEntry()
{
    TrailEntry e;
    e.key = "page:https://example.com/";
    e.kind = "page";
    e.name = "Example";
    e.applicationId = "org.chromium.Chromium";
    e.url = "https://example.com/";
    e.engaged = 125.5;
    // The 700 ms are there to be lost: times are written in whole seconds, so 09:30:15.700 becomes
    // 09:30:15Z.
    e.lastActive = QDateTime(QDate(2026, 1, 5), QTime(9, 30, 15, 700), Qt::UTC);
    e.leftReason = "chat";
    e.leftAt = e.lastActive;
    e.leftTo = "Slack";
    e.closed = true;
    e.score = 1.25;
    return e;
}

QJsonObject object(const QByteArray& bytes)
{
    // Bytes that do not parse, or that hold an array, give an empty object here, so a later value
    // check fails instead of crashing.
    return QJsonDocument::fromJson(bytes).object();
}

} // namespace

TEST(TrailSnapshot, FileForm)
{
    TrailSnapshot snapshot;
    snapshot.updatedAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0, 400), Qt::UTC);
    snapshot.places = {sampleEntry()};
    const QByteArray bytes = snapshot.encoded();
    EXPECT_FALSE(bytes.contains('\n'));
    // `current` is unset in this snapshot; an unset value is left out of the file rather than
    // written as null.
    EXPECT_FALSE(bytes.contains("null"));

    const QJsonObject file = object(bytes);
    EXPECT_EQ(file.value("version").toInt(), 1);
    EXPECT_EQ(file.value("updatedAt").toString(), "2026-01-05T10:00:00Z");
    EXPECT_FALSE(file.contains("current"));
    const QJsonObject place = file.value("places").toArray().at(0).toObject();
    // keys() returns names in sorted order, so this list must stay sorted too. applicationId is
    // stored under the name bundleId.
    EXPECT_EQ(place.keys(),
              (QStringList{"bundleId", "closed", "engaged", "key", "kind", "lastActive", "leftAt",
                           "leftReason", "leftTo", "name", "score", "url"}));
    EXPECT_TRUE(place.value("closed").isBool());
    EXPECT_EQ(place.value("engaged").toDouble(), 125.5);
    EXPECT_EQ(place.value("lastActive").toString(), "2026-01-05T09:30:15Z");
}

TEST(TrailSnapshot, RoundTripLosesOnlyFractionsOfSeconds)
{
    TrailSnapshot snapshot;
    snapshot.version = 7; // any version is read
    snapshot.updatedAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC);
    snapshot.current = "app:x";
    snapshot.places = {sampleEntry()};
    const std::optional<TrailSnapshot> decoded = TrailSnapshot::decode(snapshot.encoded());
    ASSERT_TRUE(decoded);
    TrailSnapshot expected = snapshot;
    // Both times of the entry come back without their 700 ms; everything else must compare equal,
    // including version 7.
    expected.places[0].lastActive = QDateTime(QDate(2026, 1, 5), QTime(9, 30, 15), Qt::UTC);
    expected.places[0].leftAt = expected.places[0].lastActive;
    EXPECT_EQ(*decoded, expected);
}

TEST(TrailSnapshot, IncompleteFilesAreNotUsed)
{
    TrailSnapshot snapshot;
    snapshot.updatedAt = QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC);
    snapshot.places = {sampleEntry()};
    const QJsonObject whole = toJson(snapshot);
    for (const QString key : {"version", "updatedAt", "places"}) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject file = whole;
        file.remove(key);
        EXPECT_FALSE(TrailSnapshot::decode(QJsonDocument(file).toJson()));
    }
    for (const QString key : {"key", "kind", "name", "engaged", "lastActive", "closed", "score"}) {
        SCOPED_TRACE(key.toStdString());
        QJsonObject place = toJson(sampleEntry());
        place.remove(key);
        QJsonObject file = whole;
        // The single good place is replaced by the one lacking a key, so one bad place is enough
        // to refuse the whole file.
        file.insert("places", QJsonArray{place});
        EXPECT_FALSE(TrailSnapshot::decode(QJsonDocument(file).toJson()));
    }
    EXPECT_FALSE(TrailSnapshot::decode("{not json"));
    // This is valid JSON, but the top level is an array and not an object.
    EXPECT_FALSE(TrailSnapshot::decode("[]"));
}
