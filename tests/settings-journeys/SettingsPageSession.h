/*
 * Starts the program on a private desktop with prepared settings and walks it to one settings
 * page, leaving the process, application node and window node for a test to use. The settings file
 * must be complete before launch, and each later step needs the result of the one before it. The
 * first step that fails ends the walk with its own message, so the later fields may still be null
 * or empty.
 */
#pragma once

#include "Pinwell/languages/AppLanguage.h"
#include "Platform/UserDefaults.h"
#include "e2e/AppShellFixtures.h"
#include "e2e/SettingsWindowSteps.h"
#include "support/e2e/PrivateDesktop.h"
#include "tests/support/EnglishLanguage.h"

#include <functional>
#include <gtest/gtest.h>

namespace pinwell::e2e {

// The settings window of a person who has finished getting started, in `language`, opened from
// the tray menu on the page whose sidebar row is `row` (English; looked up).
struct PageSession {
    // Declared first and so destroyed last: the accessibility nodes below go before the desktop
    // they came from.
    PrivateDesktop desktop;
    // Not owned here; null until the launch in open() succeeds.
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    std::optional<AtspiNode> window;
    AppLanguage language = AppLanguage::en;

    QString tr(const QString& english) const { return test::lookupIn(language, english); }
    // A value and its detail joined as the chosen language joins them ("{0}, {1}").
    QString joined(const QString& first, const QString& second) const
    {
        test::EnglishLanguage shown;
        shown.store.setSelection(language);
        return shown.store.lookupFilled(QStringLiteral("{0}, {1}"), {first, second});
    }

    ::testing::AssertionResult open(AppLanguage chosen, const QString& row, const QString& heading,
                                    const std::function<void(platform::UserDefaults&)>& set = {})
    {
        // Set before anything else because tr() looks texts up in this language.
        language = chosen;
        if (auto started = desktop.start(); !started)
            return started;
        writeFinishedOnboarding(desktop.home());
        auto defaults = platform::UserDefaults::openFile(desktop.home().settingsFile());
        defaults->setString("sandbox.language", rawValue(chosen));
        if (set)
            set(*defaults);
        // Lets go of the settings object before launch, after the caller's own changes have gone
        // in.
        defaults.reset();
        pinwell = &desktop.launchPinwell();
        if (!waitFor<QRect>([&] { return desktop.trayIcon(pinwell->pid()); }))
            return ::testing::AssertionFailure() << "no tray icon\n" << pinwell->logTail();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!application)
            return ::testing::AssertionFailure() << "no accessible application";
        window = openSettingsFromTray(desktop, *pinwell, *application, tr("Settings…"),
                                      tr("Pinwell Settings"));
        if (!window)
            return ::testing::AssertionFailure() << "no settings window\n" << pinwell->logTail();
        // The whole phrase is the lookup key: row "General" looks up "General settings", not two
        // separate words.
        if (!showSettingsPage(*window, tr(row + " settings"), tr(heading)))
            return ::testing::AssertionFailure() << "the page " << row << " did not show";
        return ::testing::AssertionSuccess();
    }
};

} // namespace pinwell::e2e
