/*
 * Sets up an AppCoordinator whose surroundings a test controls and can inspect. A test first
 * prepares the stored state, such as cues or the onboarding flag, then calls started(), drives the
 * fakes, and reads the results back from them or from the cue file. The environment is assembled
 * from the fixture's own members, so the fixture has to outlive whatever uses it. Member order
 * matters for both construction and destruction.
 */
#pragma once

#include "Pinwell/app/AppCoordinator.h"
#include "Pinwell/app/HeadlessPillSurfaces.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeAccessibilitySwitch.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "Platform/fake/FakeFileChooser.h"
#include "Platform/fake/FakeGlobalHotKeys.h"
#include "Platform/fake/FakeKeyboardHold.h"
#include "Platform/fake/FakeLoginItem.h"
#include "Platform/fake/FakeNotificationCenter.h"
#include "Platform/fake/FakeNotificationServer.h"
#include "Platform/fake/FakeShortcutKeyboard.h"
#include "Platform/fake/FakeSoundOutput.h"
#include "Platform/fake/FakeSystemEvents.h"
#include "Platform/fake/FakeSystemTrayHost.h"
#include "Platform/fake/FakeWindowActivation.h"
#include "Platform/fake/FakeWorkspace.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace pinwell::test {

// The program on fakes: every platform service of the coordinator is a test double, and the
// data, configuration and cache folders are temporary.
struct AppFixture {
    // Runs after all members are built, so events already waiting by then are handled before the
    // test body begins.
    AppFixture() { QCoreApplication::processEvents(); }

    AppEnvironment environment()
    {
        // The values are matched by position, so this list must follow the order of the fields in
        // AppEnvironment.
        return AppEnvironment{clock,
                              *defaults,
                              language,
                              workspace,
                              accessibility,
                              accessibilitySwitch,
                              hotKeys,
                              keyboardHold,
                              systemEvents,
                              notificationCenter,
                              notificationServer,
                              fileBookmarks,
                              urlOpener,
                              fileManager,
                              fileChooser,
                              applications,
                              starter,
                              soundOutput,
                              activation,
                              panels,
                              loginItem,
                              shortcutKeyboard,
                              trayHost,
                              QStringLiteral("pinwell")};
    }

    AppCoordinator& make()
    {
        // Builds without starting, for tests that need to act in between. Calling it again
        // destroys the previous coordinator, but only after the new one is built, and references
        // to the old one become invalid.
        coordinator = std::make_unique<AppCoordinator>(environment());
        return *coordinator;
    }

    AppCoordinator& started()
    {
        make().start();
        // Gives work that start() queued on the event loop a chance to run before the test looks
        // at the result.
        QCoreApplication::processEvents();
        return *coordinator;
    }

    // The flag goes into the in-memory defaults, so it lasts only as long as this fixture.
    void completeOnboarding() { defaults->setBool(AppCoordinator::onboardingCompletedKey, true); }

    // An application with one window, brought to the front.
    void bringToFront(const QString& id, qint32 pid = 4242)
    {
        platform::RunningApplication application;
        application.processIdentifier = pid;
        application.applicationId = id;
        application.localizedName = id;
        workspace.addApplication(application);
        // The process number also serves as the window number: by default both are 4242. Give each
        // application its own pid when a test needs several, or they share both numbers.
        workspace.addWindow(pid, quint32(pid), id + QStringLiteral(" window"));
        workspace.activate(pid);
    }

    // The helpers that write and read the cue file both build their path from this, so they always
    // mean the same file.
    QString dataFolder() const { return home.path() + QStringLiteral("/data/Pinwell"); }

    // The cue file, as the program finds it when it starts.
    void writeCueFile(const QByteArray& bytes) const
    {
        // Opening a file for writing does not create its folders, and in a new temporary home they
        // may not exist yet.
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + QStringLiteral("/continuations-v1.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    // The cue file as the program left it.
    QByteArray readCueFile() const
    {
        QFile file(dataFolder() + QStringLiteral("/continuations-v1.json"));
        // A file that is missing or cannot be opened gives the same empty result as an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // `count` note cues created a minute ago, stored before the program starts.
    void writeCues(int count)
    {
        QList<Continuation> cues;
        for (int i = 0; i < count; ++i) {
            Continuation cue;
            cue.id = QUuid::createUuid();
            // Taken from the fake clock, so set the clock first if the age matters. All the cues
            // of one call get the same creation time unless the clock moves.
            cue.createdAt = clock.now().addSecs(-60);
            // Numbered from 1: a count of 3 stores "Cue 1", "Cue 2" and "Cue 3".
            cue.payload = ContinuationPayload::note(QStringLiteral("Cue %1").arg(i + 1));
            cues.append(cue);
        }
        // Encoded by the store's own code, so the file has the format the program writes. It
        // replaces any cue file written before, and a count of 0 stores an empty list.
        writeCueFile(ContinuationStore::encode(cues, {}));
    }

    // Each notification as "summary: body", in the order the fake server lists them, so a test can
    // compare the whole list at once.
    QStringList notificationTexts() const
    {
        QStringList texts;
        for (const auto& shown : notificationServer.shown)
            texts.append(shown.summary + QStringLiteral(": ") + shown.body);
        return texts;
    }

    // Declared first, so the temporary home exists before the other members are built and is the
    // last to go.
    ScopedXdgHome home;
    platform::FakeClock clock;
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    // Has to come after defaults, which it is built from. The fixed en-US preference keeps texts
    // independent of the language of the machine running the tests.
    LanguageStore language{*defaults, SystemLanguagePreferences::fixed({"en-US"}, "en-US")};
    platform::FakeWorkspace workspace;
    platform::FakeAccessibility accessibility;
    platform::FakeAccessibilitySwitch accessibilitySwitch;
    platform::FakeGlobalHotKeys hotKeys;
    platform::FakeKeyboardHold keyboardHold;
    platform::FakeSystemEvents systemEvents;
    platform::FakeNotificationCenter notificationCenter;
    platform::FakeNotificationServer notificationServer;
    platform::FakeFileBookmarks fileBookmarks;
    platform::FakeUrlOpener urlOpener;
    platform::FakeFileManager fileManager;
    platform::FakeFileChooser fileChooser;
    platform::FakeDesktopApplications applications;
    platform::FakeProcessStarter starter;
    platform::FakeSoundOutput soundOutput;
    platform::FakeWindowActivation activation;
    platform::FakeLoginItem loginItem;
    platform::FakeShortcutKeyboard shortcutKeyboard;
    platform::FakeSystemTrayHost trayHost;
    HeadlessPillSurfacesFactory panels;
    // Declared last so that it is destroyed first, while the fakes it was given still exist. Empty
    // until make() or started() is called.
    std::unique_ptr<AppCoordinator> coordinator;
};

} // namespace pinwell::test
