#include "Platform/fake/FakeSystemEvents.h"
#include "Platform/linux/TimeZoneMonitor.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell::platform;
using pinwell::test::spinUntil;

namespace {

TEST(FakeSystemEvents, EmitsEachEventOnDemand)
{
    FakeSystemEvents events;
    QSignalSpy sleep(&events, &SystemEvents::willSleep);
    QSignalSpy wake(&events, &SystemEvents::didWake);
    QSignalSpy locked(&events, &SystemEvents::screenLocked);
    QSignalSpy unlocked(&events, &SystemEvents::screenUnlocked);
    QSignalSpy zone(&events, &SystemEvents::timeZoneChanged);

    events.sleep();
    events.wake();
    events.lockScreen();
    events.unlockScreen();
    events.changeTimeZone();

    EXPECT_EQ(sleep.count(), 1);
    EXPECT_EQ(wake.count(), 1);
    EXPECT_EQ(locked.count(), 1);
    EXPECT_EQ(unlocked.count(), 1);
    EXPECT_EQ(zone.count(), 1);
}

TEST(FakeSystemEvents, AnswersTheScriptedIdleTime)
{
    FakeSystemEvents events;
    EXPECT_EQ(events.idleSeconds(), std::nullopt);
    events.setIdleSeconds(42.5);
    EXPECT_EQ(events.idleSeconds(), 42.5);
    events.setIdleSeconds(std::nullopt);
    EXPECT_EQ(events.idleSeconds(), std::nullopt);
}

// A zone folder in a temporary directory, with a scripted reading of the zone.
class ZoneFolder {
public:
    ZoneFolder() { write(m_zone); }
    QString file() const { return m_dir.filePath(QStringLiteral("localtime")); }
    TimeZoneMonitor::Options options()
    {
        return {{file()}, [this] { return m_zone; }};
    }
    // Replaces the file the way zone tools do: a new file renamed over the old one.
    void replace(const QByteArray& zone)
    {
        m_zone = zone;
        const QString next = m_dir.filePath(QStringLiteral("localtime.new"));
        QFile out(next);
        out.open(QIODevice::WriteOnly);
        out.write(zone);
        out.close();
        QFile::remove(file());
        QFile::rename(next, file());
    }
    void write(const QByteArray& zone)
    {
        m_zone = zone;
        QFile out(file());
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(zone);
    }
    void touchOther()
    {
        QFile other(m_dir.filePath(QStringLiteral("other")));
        other.open(QIODevice::WriteOnly | QIODevice::Append);
        other.write("x");
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_zone = "Europe/Berlin";
};

TEST(TimeZoneMonitor, ReportsAZoneChangeWhenTheFileIsReplaced)
{
    ZoneFolder folder;
    TimeZoneMonitor monitor(folder.options());
    QSignalSpy changed(&monitor, &TimeZoneMonitor::changed);
    EXPECT_EQ(monitor.currentZone(), "Europe/Berlin");

    folder.replace("Asia/Tokyo");
    ASSERT_TRUE(spinUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(monitor.currentZone(), "Asia/Tokyo");

    // The replaced file is watched again: a second change is seen as well.
    folder.replace("America/New_York");
    ASSERT_TRUE(spinUntil([&] { return changed.count() == 2; }));
    EXPECT_EQ(monitor.currentZone(), "America/New_York");
}

TEST(TimeZoneMonitor, ReportsAZoneChangeWrittenIntoTheFile)
{
    ZoneFolder folder;
    TimeZoneMonitor monitor(folder.options());
    QSignalSpy changed(&monitor, &TimeZoneMonitor::changed);

    folder.write("Asia/Tokyo");
    ASSERT_TRUE(spinUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(monitor.currentZone(), "Asia/Tokyo");
}

TEST(TimeZoneMonitor, ChangesThatKeepTheZoneReportNothing)
{
    ZoneFolder folder;
    int reads = 0;
    TimeZoneMonitor::Options options = folder.options();
    options.readZone = [&, read = options.readZone] {
        ++reads;
        return read();
    };
    TimeZoneMonitor monitor(options);
    QSignalSpy changed(&monitor, &TimeZoneMonitor::changed);

    // The same zone written again and another file in the folder: both are noticed and read,
    // neither is a zone change.
    folder.replace("Europe/Berlin");
    ASSERT_TRUE(spinUntil([&] { return reads >= 2; }));
    folder.touchOther();
    const int before = reads;
    ASSERT_TRUE(spinUntil([&] { return reads > before; }));
    monitor.recheck();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(monitor.currentZone(), "Europe/Berlin");
}

TEST(TimeZoneMonitor, MissingFilesGiveAWorkingMonitor)
{
    QByteArray zone = "Europe/Berlin";
    TimeZoneMonitor monitor(
        {{QStringLiteral("/nonexistent/zone/localtime")}, [&] { return zone; }});
    QSignalSpy changed(&monitor, &TimeZoneMonitor::changed);
    zone = "Asia/Tokyo";
    monitor.recheck();
    EXPECT_EQ(changed.count(), 1);
    monitor.recheck();
    EXPECT_EQ(changed.count(), 1);
}

// The process's own reading follows a zone change at once, although the C library and Qt keep
// the zone they read first.
TEST(TimeZoneMonitor, SystemZoneFollowsTheProcessZone)
{
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

    qputenv("TZ", "Asia/Tokyo");
    EXPECT_EQ(TimeZoneMonitor::systemZone(), "Asia/Tokyo");
    EXPECT_EQ(instant.toLocalTime().offsetFromUtc(), 9 * 3600);

    qputenv("TZ", "America/New_York");
    EXPECT_EQ(TimeZoneMonitor::systemZone(), "America/New_York");
    EXPECT_EQ(instant.toLocalTime().offsetFromUtc(), -5 * 3600);

    if (hadZone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    TimeZoneMonitor::systemZone();
}

} // namespace
