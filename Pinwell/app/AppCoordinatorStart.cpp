// Start-up, the periodic refresh, the notification switch and shut-down.
#include "Pinwell/app/AppCoordinator.h"

#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/app/PillSurfaces.h"
#include "Pinwell/app/tray/TrayFallback.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/integrations/CueSnapshot.h"
#include "Pinwell/integrations/CueSnapshotWriter.h"
#include "Pinwell/integrations/PlaceTrailRecorder.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/integrations/UpdateViewModel.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/PinwellNotificationService.h"
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/AccessibilitySwitch.h"
#include "Platform/Clock.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SystemEvents.h"
#include "Platform/UserDefaults.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>

namespace pinwell {

namespace {

// The desktop may switch accessibility off at the next login. Once the person has chosen webpage
// recognition, which needs it, it is turned on again when the program starts.
QCoro::Task<void> turnAccessibilityOnAgain(platform::AccessibilitySwitch& accessibility)
{
    // The switch is asked first, so one that is already on is not set again. The reference is used
    // after each wait, so the switch must outlive this task.
    const bool isOn = co_await accessibility.read();
    if (!isOn)
        co_await accessibility.turnOn();
}

// The English texts are the keys for the language lookup; lookupFilled puts the file path in place
// of {0}.
const QString settingsResetTitle = QStringLiteral("Settings reset");
const QString settingsResetText =
    QStringLiteral("Your settings could not be read, so Pinwell uses its defaults. The damaged "
                   "file was kept as {0}.");
const QString settingsNotSavedTitle = QStringLiteral("Settings not saved");
const QString settingsNotSavedText =
    QStringLiteral("Your settings could not be saved in {0}. Changes last until Pinwell quits.");
const QString renewedIdentitiesText =
    QStringLiteral("Some cues in your cue file had the identifier of another cue. Each now has "
                   "one of its own, and none replaced another.");

} // namespace

// Runs once; a second call returns at the guard. The observers and the timer are set up before the
// cues are loaded, which is harmless because refreshRemindersIfStarted does nothing until
// queueInitialLoad has run.
void AppCoordinator::start()
{
    if (m_started)
        return;
    m_started = true;

    m_refreshTimer = m_environment.clock.makeTimer();
    m_refreshTimer->onTimeout = [this] { refreshRemindersIfStarted(); };
    m_refreshTimer->start(refreshInterval);
    startSystemObservers();
    startIntegrationOutputs();
    m_trayFallback->start();
    // This comes before hasCompletedOnboarding, which may write to the settings: a write that
    // fails there is then already reported to the person.
    watchSettingsFile();

    const bool completed = hasCompletedOnboarding();
    m_allowsLiveContext = true;
    // While getting started is unfinished, neither the context engine nor the cue load is started
    // here.
    if (completed) {
        // The task is not awaited, so the rest of the start does not wait for the desktop to
        // answer.
        if (m_contextEngine->deepBrowserContextEnabled())
            turnAccessibilityOnAgain(m_environment.accessibilitySwitch);
        m_contextEngine->start();
        queueInitialLoad();
    }

    m_pills->setOnboardingIsPresented(!completed);
    m_pills->syncSurfaces();
    m_pills->setHasStarted(true);
    m_pills->syncSurfaces();

    // The value read above is passed on rather than asked for again, so every step of this start
    // acts on the same answer.
    offerWhatsNew(completed);
    if (!completed)
        enterOnboarding();
    m_updateModel->startAtLaunch();
}

// Settings that could not be read start from their defaults, and the person is told where the
// damaged file was kept; settings that cannot be written are told once, when it happens.
void AppCoordinator::watchSettingsFile()
{
    platform::UserDefaults& defaults = m_environment.defaults;
    const LanguageStore& language = m_environment.language;
    // When no copy of the damaged file was kept, the notice names the settings file itself.
    if (defaults.loadFailed())
        m_notice.show(
            language.lookup(settingsResetTitle),
            language.lookupFilled(settingsResetText,
                                  {defaults.keptUnreadableCopy().value_or(defaults.filePath())}));
    // The texts are looked up when the write fails, not now, so the notice follows the language in
    // use at that moment.
    connect(&defaults, &platform::UserDefaults::writeFailed, this, [this] {
        const LanguageStore& language = m_environment.language;
        m_notice.show(
            language.lookup(settingsNotSavedTitle),
            language.lookupFilled(settingsNotSavedText, {m_environment.defaults.filePath()}));
    });
}

// A settings file that could not be read has lost the mark of a finished getting started; a cue
// file says that the person has used the program, and is not sent through it again.
bool AppCoordinator::hasCompletedOnboarding()
{
    // A missing mark counts as not completed. The cue file is consulted only when the settings
    // failed to load: with readable settings and no mark the answer is false, even if a cue file
    // exists.
    platform::UserDefaults& defaults = m_environment.defaults;
    if (defaults.boolValue(onboardingCompletedKey).value_or(false))
        return true;
    if (!defaults.loadFailed() || !QFileInfo::exists(m_environment.folders.continuationsFile()))
        return false;
    // Writing the mark back lets later starts find it without relying on the failed load.
    defaults.setBool(onboardingCompletedKey, true);
    return true;
}

void AppCoordinator::startSystemObservers()
{
    platform::SystemEvents& events = m_environment.systemEvents;
    connect(&events, &platform::SystemEvents::didWake, this,
            &AppCoordinator::refreshRemindersIfStarted);
    connect(&events, &platform::SystemEvents::timeZoneChanged, this,
            &AppCoordinator::refreshRemindersIfStarted);
    // There is no such object when the program runs without a QGuiApplication.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        refreshRemindersIfStarted();
                });
    // Reminders that come due while the screen is locked wait for the unlock.
    connect(&events, &platform::SystemEvents::screenLocked, m_model.get(),
            [model = m_model.get()] { model->pillWaking().setSessionLocked(true); });
    // The model is also the context object of these two connections, so they end with it and the
    // captured pointer is not used afterwards.
    connect(&events, &platform::SystemEvents::screenUnlocked, m_model.get(),
            [model = m_model.get()] { model->pillWaking().setSessionLocked(false); });
}

void AppCoordinator::startIntegrationOutputs()
{
    PlaceTrailRecorder* trail = m_placeTrail.get();
    platform::SystemEvents& events = m_environment.systemEvents;
    trail->start(&m_environment.workspace);
    connect(&events, &platform::SystemEvents::screenLocked, trail,
            &PlaceTrailRecorder::screenDidLock);
    // Going to sleep counts as a lock for the trail. A session that locks and then sleeps can
    // therefore call screenDidLock twice in a row.
    connect(&events, &platform::SystemEvents::willSleep, trail, &PlaceTrailRecorder::screenDidLock);
    connect(&events, &platform::SystemEvents::screenUnlocked, trail,
            &PlaceTrailRecorder::screenDidUnlock);
    // The cue snapshot follows the cue list only once the list has really been read
    // (loadCuesFirst): before that the list is empty, and an empty snapshot would tell the
    // launcher that every cue is gone.
}

void AppCoordinator::queueInitialLoad()
{
    if (m_hasStartedModel)
        return;
    // Set before the load begins, so a second call cannot queue another one. From here on the
    // reminder refreshes are let through, even while the cues are still being read.
    m_hasStartedModel = true;
    loadCuesFirst();
}

// Loads the cues through the same queue as other changes to them, then starts what depends on a
// complete list. It suspends twice, and the coordinator may be gone after either wait, so self is
// checked before any member is touched. The model pointer is used again only after that check.
QCoro::Task<void> AppCoordinator::loadCuesFirst()
{
    QPointer<AppCoordinator> self(this);
    NotchViewModel* model = m_model.get();
    const ChainTicket load = model->cues().enqueueMutation([model] { return model->loadCues(); });
    co_await load.finished();
    if (!self)
        co_return;
    // On failure m_hasLoadedCues stays false and no snapshot writer is made, so an unread list is
    // not published as an empty one. The reason is kept, and the commands that were waiting for
    // the cues are told.
    if (!model->cues().cuesLoaded()) {
        m_cueLoadFailure = model->cues().operationError().value_or(LocalizedMessage());
        tellCueCommandsNotCarriedOut();
        co_return;
    }
    auto asking = m_repository->renewedIdentities();
    const int renewed = co_await std::move(asking);
    if (!self)
        co_return;
    // The operation error serves as the channel for this message, although the load itself
    // succeeded.
    if (renewed > 0)
        model->cues().setOperationError(renewedIdentitiesText);
    m_hasLoadedCues = true;
    m_cueSnapshot = std::make_unique<CueSnapshotWriter>(m_environment.clock, m_environment.language,
                                                        cueSnapshotLocation());
    m_cueSnapshot->changesUnderway = [model] { return model->cues().mutationsUnderway(); };
    connect(&model->cues(), &CueOperations::continuationsChanged, this,
            [this] { m_cueSnapshot->cuesChanged(m_model->cues().continuations()); });
    // The load changed the list before the connection above existed, so the first snapshot has to
    // be asked for here.
    m_cueSnapshot->cuesChanged(model->cues().continuations());
}

// A person new to the program has the notice marked as seen without it being shown. The next
// start, with getting started completed, then finds the mark and returns early instead of offering
// it.
void AppCoordinator::offerWhatsNew(bool completed)
{
    platform::UserDefaults& defaults = m_environment.defaults;
    if (defaults.boolValue(UpdateNotchNotice::whatsNewSeenKey).value_or(false))
        return;
    if (completed)
        m_updateModel->notchNotice().offer(UpdateNotchNotice::whatsNewUpdate());
    else
        defaults.setBool(UpdateNotchNotice::whatsNewSeenKey, true);
}

// Clears the pill out of the way before the window appears: context interaction is off, the update
// notice hidden and the model dismissed.
void AppCoordinator::enterOnboarding()
{
    m_pills->setContextInteractionAllowed(false);
    m_pills->hideUpdateNotice();
    m_model->dismiss();
    m_pills->applyPresenterSettings();
    // The window is shown from the event loop, after start() has finished its remaining steps.
    // With the coordinator as context, the call is dropped if the coordinator is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { m_onboarding->show(); }, Qt::QueuedConnection);
}

void AppCoordinator::refreshRemindersIfStarted()
{
    if (!m_hasStartedModel)
        return;
    m_model->pillWaking().refreshForCurrentContext();
    m_model->waking().scheduleSnoozeWake();
    queueNotificationRefresh();
}

void AppCoordinator::queueNotificationRefresh()
{
    m_model->reminders().queueNotificationRefresh();
}

// Switching on takes effect only once the notification service has answered, in
// finishNotificationAuthorization; until then the preference is left as it was. Switching off
// takes effect at once.
void AppCoordinator::applySystemNotificationsChoice(bool enabled)
{
    if (enabled) {
        QPointer<AppCoordinator> self(this);
        m_notificationService->requestAuthorization([self](bool granted) {
            if (self)
                self->finishNotificationAuthorization(granted);
        });
        return;
    }
    removeAllNotifications();
    m_preferences->setSystemNotifications(false);
    m_environment.defaults.setBool(QStringLiteral("preferences.systemNotifications"), false);
    m_model->pillWaking().refreshForCurrentContext();
    m_model->waking().scheduleSnoozeWake();
    queueNotificationRefresh();
}

// The preference follows the answer, not the wish: a refusal sets it to off and tells the person
// why no alerts appear, while the cues stay as they are.
void AppCoordinator::finishNotificationAuthorization(bool granted)
{
    m_preferences->setSystemNotifications(granted);
    m_model->pillWaking().refreshForCurrentContext();
    m_model->waking().scheduleSnoozeWake();
    queueNotificationRefresh();
    if (!granted)
        m_model->cues().setOperationError(
            QStringLiteral("Desktop notifications are not available. Your cues remain saved; "
                           "alerts show once the desktop’s notification service answers."));
}

QCoro::Task<void> AppCoordinator::removeAllNotifications()
{
    QPointer<AppCoordinator> self(this);
    platform::NotificationCenter& center = m_environment.notificationCenter;
    // Pending requests are removed before the delivered ones are listed. In the other order, a
    // request could come due after the list was taken and stay on screen.
    const auto pending = co_await center.pendingRequests();
    if (!self)
        co_return;
    QStringList ids;
    for (const platform::NotificationRequest& request : pending)
        ids.append(request.identifier);
    center.removePendingRequests(ids);
    const auto delivered = co_await center.deliveredNotifications();
    if (!self)
        co_return;
    // The list is reused, so the pending identifiers must be cleared before the delivered ones are
    // collected.
    ids.clear();
    for (const platform::DeliveredNotification& shown : delivered)
        ids.append(shown.request.identifier);
    center.removeDeliveredNotifications(ids);
}

// Ends the running preview fetches and the context engine; the coordinator and its other parts
// stay alive until it is destroyed.
void AppCoordinator::stop()
{
    m_model->previews().cancelLinkPreviewFetches();
    m_contextEngine->stop();
}

} // namespace pinwell
