#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace pinwell {

// What the updater tells of an update it found.
struct UpdateDescription {
    QString versionString;        // the build
    QString displayVersionString; // the version a person reads
    bool critical = false;
    bool informationOnly = false; // nothing to install, only news
};

enum class UpdateCheckKind { user, background, information };

// The questions and reports of the updater and its standard window, answered by the program.
// Called on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    virtual bool supportsGentleReminders() const = 0;
    // Whether the standard window should show an update a scheduled check found.
    virtual bool standardInterfaceShouldShow(const UpdateDescription& update,
                                             bool inImmediateFocus) = 0;
    virtual void willShowUpdate(bool handledByStandardInterface, const UpdateDescription& update,
                                bool userInitiated) = 0;
    virtual void userDidAttendToUpdate(const UpdateDescription& update) = 0;
    virtual void updateSessionWillFinish() = 0;
    // An update is ready to be installed when the program quits; true takes the installation
    // over (`installNow` would install it at once).
    virtual bool willInstallOnQuit(const UpdateDescription& update,
                                   const std::function<void()>& installNow) = 0;
    virtual void updateCycleDidFinish(UpdateCheckKind check,
                                      const std::optional<QString>& error) = 0;
};

} // namespace pinwell
