#include "Pinwell/context/PinwellContextPreferences.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeLoginItem.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;

TEST(PinwellContextPreferences, readsAndAnnouncesTheExclusions)
{
    auto defaults = UserDefaults::inMemory();
    LanguageStore languages(*defaults);
    FakeLoginItem loginItem;
    FakeDesktopApplications applications;
    PinwellPreferences preferences(*defaults, loginItem, applications, languages);
    PinwellContextPreferences context(preferences);
    QSignalSpy changes(&context, &ContextPreferences::exclusionsChanged);

    preferences.setIsPaused(true);
    EXPECT_TRUE(context.isPaused());
    EXPECT_TRUE(preferences.addIgnoredWebsite("example.com"));
    EXPECT_TRUE(context.isIgnoredWebsite(QStringLiteral("https://www.example.com/a")));
    EXPECT_FALSE(context.isIgnoredWebsite(QStringLiteral("https://example.org/")));
    preferences.setIgnoredApplications({IgnoredApplication{"org.gnome.Calculator", "Calc", {}}});
    EXPECT_TRUE(context.isIgnoredApplication(QStringLiteral("org.gnome.Calculator")));
    EXPECT_EQ(changes.count(), 3);
    preferences.setShowTray(!preferences.showTray());
    EXPECT_EQ(changes.count(), 3) << "other settings are not announced";
}
