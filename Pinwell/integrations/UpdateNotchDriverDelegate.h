#pragma once

#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/integrations/UpdaterDelegate.h"

#include <optional>

namespace pinwell {

// Turns updates found by scheduled checks, and updates prepared for installation at quit, into
// the quiet notice in the notch instead of the updater's own window: each build at most once per
// process, and a silently prepared one only once its background cycle ended cleanly and the
// updater is idle again. Main thread only.
class UpdateNotchDriverDelegate final : public UpdaterDelegate {
public:
    explicit UpdateNotchDriverDelegate(UpdateNotchNotice& notice);

    bool supportsGentleReminders() const override { return true; }
    bool standardInterfaceShouldShow(const UpdateDescription& update,
                                     bool inImmediateFocus) override;
    void willShowUpdate(bool handledByStandardInterface, const UpdateDescription& update,
                        bool userInitiated) override;
    void userDidAttendToUpdate(const UpdateDescription& update) override;
    void updateSessionWillFinish() override;
    bool willInstallOnQuit(const UpdateDescription& update,
                           const std::function<void()>& installNow) override;
    void updateCycleDidFinish(UpdateCheckKind check, const std::optional<QString>& error) override;

    // Told the updater's values whenever they change: offers the prepared update once the
    // updater can check and no session runs.
    void offerSilentlyPreparedUpdate(bool canCheck, bool sessionInProgress);

    const std::optional<UpdateNotchNotice::Update>& silentlyPreparedUpdate() const
    {
        return m_silentlyPreparedUpdate;
    }
    bool silentCycleFinished() const { return m_silentCycleFinished; }

private:
    UpdateNotchNotice& m_notice;
    std::optional<UpdateNotchNotice::Update> m_silentlyPreparedUpdate;
    bool m_silentCycleFinished = false;
};

} // namespace pinwell
