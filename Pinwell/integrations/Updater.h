#pragma once

#include "Pinwell/integrations/LaunchBackgroundUpdateChecking.h"
#include "Pinwell/integrations/UpdaterDelegate.h"

#include <functional>

namespace pinwell {

// The software updater: it owns its settings and its update sessions; the program reads and
// observes its values and writes the two automatic settings.
class Updater : public LaunchBackgroundUpdateChecking {
public:
    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    virtual bool automaticallyDownloadsUpdates() const = 0;
    virtual void setAutomaticallyDownloadsUpdates(bool on) = 0;
    virtual bool allowsAutomaticUpdates() const = 0;
    virtual bool sessionInProgress() const = 0;

    bool automaticChecksEnabled() const override { return automaticallyChecksForUpdates(); }
    bool canStartCheck() const override { return canCheckForUpdates(); }
    bool updateSessionActive() const override { return sessionInProgress(); }

    // Called after any of the values above changed, on any thread.
    std::function<void()> onValuesChanged;
};

// The updater together with its standard user interface.
class UpdaterController {
public:
    virtual ~UpdaterController() = default;

    virtual Updater& updater() = 0;
    // The delegate of the updater and of its window; it outlives the controller.
    virtual void setDelegate(UpdaterDelegate* delegate) = 0;
    virtual void startUpdater() = 0;
    // A check the user asked for; shows the updater's own update window.
    virtual void checkForUpdates() = 0;
};

// The controller of a build without an update mechanism: its updater can never check, holds no
// settings and starts nothing.
class InertUpdaterController final : public UpdaterController, private Updater {
public:
    Updater& updater() override { return *this; }
    void setDelegate(UpdaterDelegate*) override {}
    void startUpdater() override {}
    void checkForUpdates() override {}

private:
    bool canCheckForUpdates() const override { return false; }
    bool automaticallyChecksForUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    bool automaticallyDownloadsUpdates() const override { return false; }
    void setAutomaticallyDownloadsUpdates(bool) override {}
    bool allowsAutomaticUpdates() const override { return false; }
    bool sessionInProgress() const override { return false; }
    void startBackgroundCheck() override {}
};

} // namespace pinwell
