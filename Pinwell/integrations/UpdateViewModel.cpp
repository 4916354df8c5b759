#include "Pinwell/integrations/UpdateViewModel.h"

#include <QMetaObject>
#include <QPointer>

namespace pinwell {

namespace {

void assign(bool& field, bool value, UpdateViewModel* model, void (UpdateViewModel::*changed)())
{
    if (field == value)
        return;
    field = value;
    (model->*changed)();
}

} // namespace

UpdateViewModel::UpdateViewModel(const QVariantMap& infoDictionary,
                                 std::unique_ptr<UpdaterController> controller,
                                 platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_configuration(UpdateFeedConfiguration::fromInfoDictionary(infoDictionary)),
      m_notchNotice(defaults), m_updaterController(std::move(controller))
{
    m_updaterController->setDelegate(&m_notchDriverDelegate);
    m_notchNotice.showStandardUpdater = [this] { m_updaterController->checkForUpdates(); };
    readUpdaterValues();
    // The updater may report from any thread; its values reach the flags on this one.
    QPointer<UpdateViewModel> self(this);
    m_updaterController->updater().onValuesChanged = [self] {
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    self->deliverUpdaterValues();
            },
            Qt::AutoConnection);
    };
}

UpdateViewModel::~UpdateViewModel()
{
    m_updaterController->updater().onValuesChanged = nullptr;
    m_updaterController->setDelegate(nullptr);
}

std::unique_ptr<UpdateViewModel> UpdateViewModel::forThisProgram(platform::UserDefaults& defaults)
{
    return std::make_unique<UpdateViewModel>(ownInfoDictionary(),
                                             std::make_unique<InertUpdaterController>(), defaults);
}

std::optional<QString> UpdateViewModel::configurationProblem() const
{
    const bool feed = m_configuration.feedURL.has_value();
    const bool key = m_configuration.publicEDKey.has_value();
    if (feed && key)
        return std::nullopt;
    if (key)
        return QStringLiteral("This build is missing a valid HTTPS update feed.");
    if (!feed)
        return QStringLiteral("This build does not include a signed update channel.");
    return QStringLiteral("This build is missing a valid update signing key.");
}

void UpdateViewModel::checkForUpdates()
{
    if (!m_configuration.isValid() || !m_canCheckForUpdates)
        return;
    m_updaterController->checkForUpdates();
}

void UpdateViewModel::setAutomaticallyChecksForUpdates(bool on)
{
    if (!m_configuration.isValid())
        return;
    m_updaterController->updater().setAutomaticallyChecksForUpdates(on);
}

void UpdateViewModel::setAutomaticallyDownloadsUpdates(bool on)
{
    Updater& updater = m_updaterController->updater();
    if (!m_configuration.isValid() || !updater.allowsAutomaticUpdates())
        return;
    updater.setAutomaticallyDownloadsUpdates(on);
}

void UpdateViewModel::startAtLaunch()
{
    if (!m_configuration.isValid() || m_launchCheck.started)
        return;
    m_launchCheck.started = true;
    m_updaterController->startUpdater();
    LaunchBackgroundUpdateChecking& checking = m_updaterController->updater();
    if (checking.automaticChecksEnabled() && checking.canStartCheck() &&
        !checking.updateSessionActive())
        checking.startBackgroundCheck();
}

void UpdateViewModel::deliverUpdaterValues()
{
    const Updater& updater = m_updaterController->updater();
    m_notchDriverDelegate.offerSilentlyPreparedUpdate(updater.canCheckForUpdates(),
                                                      updater.sessionInProgress());
    readUpdaterValues();
}

void UpdateViewModel::readUpdaterValues()
{
    const Updater& updater = m_updaterController->updater();
    assign(m_canCheckForUpdates, updater.canCheckForUpdates() && m_configuration.isValid(), this,
           &UpdateViewModel::canCheckForUpdatesChanged);
    assign(m_automaticallyChecksForUpdates, updater.automaticallyChecksForUpdates(), this,
           &UpdateViewModel::automaticallyChecksForUpdatesChanged);
    assign(m_automaticallyDownloadsUpdates, updater.automaticallyDownloadsUpdates(), this,
           &UpdateViewModel::automaticallyDownloadsUpdatesChanged);
    assign(m_allowsAutomaticUpdates, updater.allowsAutomaticUpdates(), this,
           &UpdateViewModel::allowsAutomaticUpdatesChanged);
}

} // namespace pinwell
