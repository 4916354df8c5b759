#pragma once

namespace pinwell {

// What the launch check needs of the updater.
class LaunchBackgroundUpdateChecking {
public:
    virtual ~LaunchBackgroundUpdateChecking() = default;

    virtual bool automaticChecksEnabled() const = 0;
    virtual bool canStartCheck() const = 0;
    virtual bool updateSessionActive() const = 0;
    // One check that shows nothing unless it finds an update.
    virtual void startBackgroundCheck() = 0;
};

} // namespace pinwell
