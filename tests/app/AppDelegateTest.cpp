#include "Pinwell/app/AppDelegate.h"
#include "Pinwell/app/AppCoordinator.h"
#include "Pinwell/ui-kit/BundledFonts.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {
QUrl link(const char* text)
{
    return QUrl(QString::fromLatin1(text));
}
} // namespace

TEST(AppDelegate, linksBeforeLaunchArePerformedOnceInArrivalOrderAfterStart)
{
    AppDelegate delegate;
    delegate.openURLs({link("pinwell://new?text=a"), link("pinwell://library")});
    delegate.openURLs({link("pinwell://search")});
    EXPECT_EQ(delegate.coordinator(), nullptr);
    EXPECT_EQ(delegate.pendingLinks().size(), 3);

    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.coordinator(), nullptr);
    EXPECT_TRUE(delegate.coordinator()->isStarted());
    EXPECT_TRUE(delegate.pendingLinks().isEmpty());
    const QList<QUrl> expected = {link("pinwell://new?text=a"), link("pinwell://library"),
                                  link("pinwell://search")};
    EXPECT_EQ(delegate.coordinator()->handledURLs(), expected);

    delegate.openURLs({link("pinwell://done?id=1")});
    EXPECT_EQ(delegate.coordinator()->handledURLs().size(), 4);
    EXPECT_EQ(delegate.coordinator()->handledURLs().last(), link("pinwell://done?id=1"));

    AppCoordinator* first = delegate.coordinator();
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.coordinator(), first) << "the coordinator is never replaced";
    delegate.applicationWillTerminate();
}

TEST(AppDelegate, terminatingBeforeLaunchDoesNothingAndWindowsClosingNeverQuits)
{
    AppDelegate delegate;
    delegate.applicationWillTerminate();
    EXPECT_EQ(delegate.coordinator(), nullptr);
    EXPECT_FALSE(delegate.shouldTerminateAfterLastWindowClosed());
}

TEST(AppDelegate, onlyPinwellLinksAreTakenFromTheCommandLine)
{
    const QStringList args = {"/usr/bin/pinwell",    "--verbose",         "pinwell://show?id=X",
                              "https://example.com", "PINWELL://library", "not a url"};
    EXPECT_EQ(urlsFromArguments(args),
              (QList<QUrl>{link("pinwell://show?id=X"), link("PINWELL://library")}));
}

TEST(BundledFonts, registersInterOnceUnderItsFamily)
{
    registerBundledFonts();
    registerBundledFonts();
    EXPECT_TRUE(bundledFontsRegistered());
    EXPECT_TRUE(QFontDatabase::families().contains(bundledFontFamily));
    EXPECT_TRUE(QFontDatabase::styles(bundledFontFamily).contains("Medium"));
}
