#include "Platform/linux/ProcessInfo.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace pinwell::platform;

TEST(ProcessInfo, readsTheStartTimeAfterACommandNameWithSpacesAndParentheses)
{
    const QByteArray stat = "4242 (odd) name (x)) S 1 4242 4242 0 -1 4194560 100 0 0 0 5 3 0 0 "
                            "20 0 1 0 987654 1000 10 18446744073709551615";
    EXPECT_EQ(startTicksFromStat(stat), 987654u);
    EXPECT_FALSE(startTicksFromStat("4242 (short) S 1 2 3"));
    EXPECT_FALSE(startTicksFromStat("garbage"));
}

TEST(ProcessInfo, readsTheBootTime)
{
    EXPECT_EQ(bootTimeFromStat("cpu  1 2 3\nintr 5\nbtime 1765000000\nprocesses 9\n"), 1765000000);
    EXPECT_FALSE(bootTimeFromStat("cpu 1 2 3\n"));
}

TEST(ProcessInfo, givesThisProcessALaunchDateInThePast)
{
    const auto launched = processLaunchDate(qint32(QCoreApplication::applicationPid()));
    ASSERT_TRUE(launched);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_LE(*launched, now.addSecs(1));
    EXPECT_GT(*launched, now.addSecs(-3600)) << "the test started within the hour";
    EXPECT_EQ(launched->timeSpec(), Qt::UTC);
}

TEST(ProcessInfo, hasNoLaunchDateForAProcessThatDoesNotExist)
{
    EXPECT_FALSE(processLaunchDate(0));
    EXPECT_FALSE(processLaunchDate(-5));
    EXPECT_FALSE(processLaunchDate(2147483000));
}
