/*
 * Checks what the delegate does with requests that arrive before, after and without a start, using
 * a RecordingDelegate that logs the calls in order and counts the coordinators made. A separate
 * test covers registering the bundled fonts.
 */
#include "Pinwell/app/AppDelegate.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "RecordingCoordinator.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace pinwell;
using test::RecordingDelegate;

namespace {
QUrl link(const char* text)
{
    return QUrl(QString::fromLatin1(text));
}
} // namespace

TEST(AppDelegate, linksBeforeLaunchArePerformedOnceInArrivalOrderAfterStart)
{
    RecordingDelegate r;
    r.delegate.openURLs({link("pinwell://new?text=a"), link("pinwell://library")});
    r.delegate.bringForward();
    r.delegate.openURLs({link("pinwell://search")});
    EXPECT_EQ(r.delegate.coordinator(), nullptr);
    EXPECT_EQ(r.delegate.pendingLinks().size(), 3);

    r.delegate.start();
    ASSERT_NE(r.delegate.coordinator(), nullptr);
    EXPECT_TRUE(r.delegate.pendingLinks().isEmpty());
    // The forward request was made before the third link, yet it comes last: all waiting links go
    // first.
    EXPECT_EQ(r.calls(), (QStringList{"start", "pinwell://new?text=a", "pinwell://library",
                                      "pinwell://search", "forward"}));

    r.delegate.openURLs({link("pinwell://done?id=1")});
    r.delegate.bringForward();
    // Skips the five calls already checked. After the start, requests go straight through in the
    // order made.
    EXPECT_EQ(r.calls().mid(5), (QStringList{"pinwell://done?id=1", "forward"}));

    Coordinating* first = r.delegate.coordinator();
    // A second start must neither make another coordinator nor replace the first.
    r.delegate.start();
    EXPECT_EQ(r.delegate.coordinator(), first) << "the coordinator is never replaced";
    EXPECT_EQ(r.made, 1);
    r.delegate.stop();
    EXPECT_EQ(r.calls().last(), "stop");
}

TEST(AppDelegate, terminatingBeforeLaunchDoesNothingAndWindowsClosingNeverQuits)
{
    RecordingDelegate r;
    r.delegate.stop();
    EXPECT_EQ(r.delegate.coordinator(), nullptr);
    EXPECT_EQ(r.made, 0);
    EXPECT_FALSE(r.delegate.shouldTerminateAfterLastWindowClosed());
}

TEST(BundledFonts, registersInterOnceUnderItsFamily)
{
    registerBundledFonts();
    // Repeated on purpose: a second call must leave the fonts registered.
    registerBundledFonts();
    EXPECT_TRUE(bundledFontsRegistered());
    EXPECT_TRUE(QFontDatabase::families().contains(bundledFontFamily));
    EXPECT_TRUE(QFontDatabase::styles(bundledFontFamily).contains("Medium"));
}
