#pragma once

#include "Pinwell/integrations/UpdateFeedConfiguration.h"
#include "Pinwell/integrations/UpdateLaunchCheck.h"
#include "Pinwell/integrations/UpdateNotchDriverDelegate.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/integrations/Updater.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell::platform {
class UserDefaults;
}

namespace pinwell {

// The update controls' model: it owns the updater controller, the notice in the notch and the
// delegate that feeds it, mirrors four of the updater's values and offers the operations of the
// Updates page. Without a valid configuration the updater is never started and every operation
// does nothing. Main thread only.
class UpdateViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates NOTIFY
                   automaticallyChecksForUpdatesChanged)
    Q_PROPERTY(bool automaticallyDownloadsUpdates READ automaticallyDownloadsUpdates NOTIFY
                   automaticallyDownloadsUpdatesChanged)
    Q_PROPERTY(bool allowsAutomaticUpdates READ allowsAutomaticUpdates NOTIFY
                   allowsAutomaticUpdatesChanged)

public:
    // Reads the configuration from `infoDictionary`; the controller is created, not started.
    // `defaults` receives the what's-new acknowledgement and must outlive the model.
    UpdateViewModel(const QVariantMap& infoDictionary,
                    std::unique_ptr<UpdaterController> controller, platform::UserDefaults& defaults,
                    QObject* parent = nullptr);
    ~UpdateViewModel() override;

    // The program's own model: its information entries and, as no update mechanism is built
    // in, an inert updater.
    static std::unique_ptr<UpdateViewModel> forThisProgram(platform::UserDefaults& defaults);

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool automaticallyChecksForUpdates() const { return m_automaticallyChecksForUpdates; }
    bool automaticallyDownloadsUpdates() const { return m_automaticallyDownloadsUpdates; }
    bool allowsAutomaticUpdates() const { return m_allowsAutomaticUpdates; }

    const UpdateFeedConfiguration& configuration() const { return m_configuration; }
    const UpdateLaunchCheck& launchCheck() const { return m_launchCheck; }
    UpdateNotchNotice& notchNotice() { return m_notchNotice; }
    UpdateNotchDriverDelegate& notchDriverDelegate() { return m_notchDriverDelegate; }

    // Why updates cannot work in this build; none when the configuration is valid.
    std::optional<QString> configurationProblem() const;

    void checkForUpdates();
    void setAutomaticallyChecksForUpdates(bool on);
    void setAutomaticallyDownloadsUpdates(bool on);
    // Starts the updater once per launch, with at most one background check.
    void startAtLaunch();

signals:
    void canCheckForUpdatesChanged();
    void automaticallyChecksForUpdatesChanged();
    void automaticallyDownloadsUpdatesChanged();
    void allowsAutomaticUpdatesChanged();

private:
    void deliverUpdaterValues();
    void readUpdaterValues();

    bool m_canCheckForUpdates = false;
    bool m_automaticallyChecksForUpdates = false;
    bool m_automaticallyDownloadsUpdates = false;
    bool m_allowsAutomaticUpdates = false;
    UpdateFeedConfiguration m_configuration;
    UpdateNotchNotice m_notchNotice;
    UpdateNotchDriverDelegate m_notchDriverDelegate{m_notchNotice};
    std::unique_ptr<UpdaterController> m_updaterController;
    UpdateLaunchCheck m_launchCheck;
};

} // namespace pinwell
