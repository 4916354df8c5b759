#pragma once

#include "Pinwell/languages/LocalizedMessage.h"

#include "Pinwell/app/AppDelegate.h"
#include "Pinwell/app/AppEnvironment.h"
#include "Pinwell/app/DesktopNotice.h"
#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/notch-model/PlaceQueries.h"
#include "Pinwell/notch-model/TaskChain.h"
#include "Pinwell/notch-model/WindowRequests.h"
#include "Pinwell/services/SoundPlaybackService.h"

#include <QObject>
#include <QSet>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace pinwell {

class ContextEngine;
class CueContentAccessService;
class DashboardAppearance;
class DashboardRouter;
class DashboardWindowController;
class FileShelfStore;
class GlobalCaptureHotKeyController;
class JSONContinuationRepository;
class LinkPreviewService;
class LinkPreviewStore;
class PillSurfaces;
class NotchViewModel;
class OnboardingAccessibilityModel;
class OnboardingFlowModel;
class OnboardingWindowController;
class PinwellContextPreferences;
class PinwellNotificationService;
class PinwellPreferences;
class CueSnapshotWriter;
class LeaveItThereItems;
class PlaceIconCache;
class PlaceTrailRecorder;
class SettingsRouter;
class SettingsWindowController;
class StatusItemController;
class TrayFallback;
class UpdateNotchNotice;
class UpdateViewModel;
class CueFileThumbnailCache;
class FileThumbnailGenerator;
class ContextApplicationIconCache;
class PlainTextClipboard;
class FilePreviewWindow;
struct DetailsServices;
class KeptNoteDrafts;
struct ContextObservation;
namespace platform {
class Timer;
}

// The program's composition root. Its constructor builds every long-lived object in a fixed
// order, hands each the services it needs and sets the closures through which they reach one
// another; nothing is started, read or shown until `start`. It owns them all for the life of the
// process, turns every request from outside (the tray menu, the global hot keys, the "pinwell:"
// URL commands) into calls on the controller and the windows, and runs the periodic refresh.
// Main thread only.
class AppCoordinator : public QObject,
                       public Coordinating,
                       private WindowRequests,
                       private PlaceQueries {
    Q_OBJECT
public:
    // The user-defaults keys owned here.
    static inline const QString onboardingCompletedKey = QStringLiteral("hasCompletedOnboarding");
    static constexpr std::chrono::seconds refreshInterval{30};
    static constexpr std::chrono::milliseconds launcherPollInterval{50};
    static constexpr int launcherPolls = 20;

    explicit AppCoordinator(AppEnvironment environment, QObject* parent = nullptr);
    ~AppCoordinator() override;

    // Starts the refresh and the system observers, the integration files, the context engine and
    // the first load of the cues (or the getting-started window), and the notch. Once.
    void start() override;
    // The short shut-down when the program is about to end: link previews stop, the context
    // engine stops. Nothing is written.
    void stop() override;
    // Performs one "pinwell:" URL command; anything else is ignored. A command that names a cue
    // (done, later, show) waits until the cues are loaded, then runs in the order it came.
    void handleURL(const QUrl& url) override;
    // A note to leave is stored under `identity` (a new one when null) and settled once it is
    // saved, found stored under it already, or refused.
    void handleURL(const QUrl& url, const QUuid& identity,
                   std::function<void(const QString&)> settled) override;
    QString refusalOf(const QUrl& url) const override;
    // A later start of the program without URLs: the dashboard comes to the front.
    void bringForward() override;

    // ---- Capture entry points. ----

    // The tray menu's "Leave a Cue" items.
    void captureAttachment(AttachmentType type);
    // The capture hot key.
    void captureFromHotKey();
    // The "leave" (submit) and "new" URL commands, once no launcher is in front. Commands that
    // come through `handleURL` wait for the one before them.
    void captureFromCommand(AttachmentType type, bool resume, std::optional<QString> text,
                            bool submit);

    // ---- The notification switch of the settings. ----

    void applySystemNotificationsChoice(bool enabled);

    // ---- Reached through closures; public for tests. ----

    void handleOnboardingPresentation(bool presented);
    void handleObservation(const ContextObservation& observation);
    void handleContextAvailability(bool available);
    QCoro::Task<std::optional<PinwellContext>> refreshCaptureContext(PinwellContext place);
    void markOnboardingComplete();
    void refreshRemindersIfStarted();

    // The desktop-file ids of launchers that keep the front while they hand a command over; a
    // URL command waits up to one second for them to leave it. No Linux launcher is known to do
    // so: the set is empty unless a test fills it.
    QSet<QString> launcherApplicationIDs;

    // ---- The objects, for the program's views and for tests. ----

    NotchViewModel& model() const { return *m_model; }
    PinwellPreferences& preferences() const { return *m_preferences; }
    ContextEngine& contextEngine() const { return *m_contextEngine; }
    PillSurfaces& pills() const { return *m_pills; }
    DashboardWindowController& dashboard() const { return *m_dashboard; }
    DashboardAppearance& dashboardAppearance() const { return *m_dashboardAppearance; }
    // What the cue inspector, the details view and the cue pictures work with.
    const DetailsServices& detailsServices() const { return *m_detailsServices; }
    SettingsWindowController& settings() const { return *m_settings; }
    OnboardingWindowController& onboarding() const { return *m_onboarding; }
    OnboardingFlowModel& onboardingFlow() const { return *m_onboardingFlow; }
    OnboardingAccessibilityModel& onboardingAccessibility() const
    {
        return *m_onboardingAccessibility;
    }
    StatusItemController& statusItem() const { return *m_statusItem; }
    GlobalCaptureHotKeyController& hotKeys() const { return *m_hotKeys; }
    UpdateViewModel& updateModel() const { return *m_updateModel; }
    UpdateNotchNotice& updateNotice() const;
    PlaceTrailRecorder& placeTrail() const { return *m_placeTrail; }
    bool allowsLiveContext() const { return m_allowsLiveContext; }
    bool hasStartedModel() const { return m_hasStartedModel; }
    // The first load of the cues has finished without an error (the integration snapshot is
    // written only from then on).
    bool hasLoadedCues() const { return m_hasLoadedCues; }

private:
    // Construction, one group of services at a time, and wiring.
    // The cue file, the preferences, notifications, link previews, sounds and file access.
    void makeStores();
    // The pill's controller over the stores, with its file shelf.
    void makeModel();
    // What reads the place in front.
    void makeContextEngine();
    // What the details window, the inspector and the pill share: thumbnails, icons, preview.
    void makeDetailsServices();
    // The dashboard's window; its view is made when the window is first shown.
    void makeDashboard();
    QWidget* makeDashboardView(DashboardRouter& router);
    QWidget* makeSettingsView(SettingsRouter& router);
    // The tray icon with its menu, and the pill brought back when the tray goes.
    void makeTray();
    void wireController();
    void wireContextEngine();
    void wireWindows();
    void wireStatusItem();
    void wireHotKeys();
    void openDashboard();
    void searchCues();

    // What the pill and the windows ask for (AppCoordinatorWindowRequests.cpp).
    void requestOpenDashboard() override;
    void requestOpenContinuation(const QUuid& cueID) override;
    void requestOpenSettings() override;
    void requestOpenShortcutSettings() override;
    void requestOpenChecklistLibrary() override;
    void requestReuseChecklist(const QUuid& cueID) override;
    void requestFilePicker() override;
    void beginReminderInteraction() override;
    void endReminderInteraction() override;
    void openContinuation(const QUuid& cueID);

    // What the pill asks about the place in front (AppCoordinatorPlaceQueries.cpp).
    QCoro::Task<std::optional<PinwellContext>>
    requestCaptureContextRefresh(PinwellContext place) override;
    std::optional<LinkAutofillReader> prepareLinkAutofill(const PinwellContext& place) override;
    QCoro::Task<bool> prefersLinkCapture(PinwellContext place) override;
    bool leaveItThereWebsitesAvailable() override;

    // Start-up.
    void watchSettingsFile();
    bool hasCompletedOnboarding();
    void startSystemObservers();
    void startIntegrationOutputs();
    void queueInitialLoad();
    QCoro::Task<void> loadCuesFirst();
    void offerWhatsNew(bool completed);
    void queueNotificationRefresh();
    void finishNotificationAuthorization(bool granted);
    QCoro::Task<void> removeAllNotifications();
    void enterOnboarding();
    // The getting-started window with its flow and its accessibility step.
    void makeOnboarding();

    // Capture.
    enum class CaptureRefusal { onboarding, paused, ignoredApplication };
    struct CaptureRequest {
        AttachmentType type = AttachmentType::note;
        bool resume = false;
        std::optional<QString> text;
        bool submit = false;
        // The identity a submitted command's note is stored under.
        std::optional<QUuid> identity;
    };
    std::optional<CaptureRefusal> captureRefusal() const;
    static QString refusalText(CaptureRefusal refusal);
    QCoro::Task<void> capture(CaptureRequest request);
    QCoro::Task<void> captureHoldingKeys();
    QCoro::Task<void> captureCurrentPlace(CaptureRequest request);
    // Opens the composer at the place read for the capture and puts the request's text in.
    QCoro::Task<void> fillComposer(PinwellContext place, CaptureRequest request);
    // The composer is open and its note holds text the person typed (not a command's).
    bool isPersonWriting() const;
    void queueCapture(const QString& text, bool submit, std::optional<QUuid> identity = {},
                      std::function<void(const QString&)> settled = {});
    // A note a command sent to be saved, waiting for the commands before it.
    struct WaitingNote {
        QString text;
        QUuid identity; // null: none of its own
        std::function<void(const QString&)> settled;
    };
    // Notes sent while the commands before them ran, saved together: one place read, one
    // composer, one write. Each is settled with why it was not saved, or an empty text.
    QCoro::Task<void> leaveTogether(QList<WaitingNote> notes);
    // Why each note was not saved, or an empty text.
    QCoro::Task<QStringList> saveNotesTogether(QList<WaitingNote> notes);
    // Waits while a launcher keeps the front, at most launcherPolls times.
    QCoro::Task<void> waitForLauncher();
    QCoro::Task<void> captureThenSettle(QString text, bool submit, std::optional<QUuid> identity,
                                        std::function<void(const QString&)> settled);
    QCoro::Task<void> waitForLauncherToYield(QString text, bool submit,
                                             std::optional<QUuid> identity);
    QCoro::Task<bool> waitForCaptureResolution();
    bool applyCommandText(const QString& text, bool submit, const std::optional<QUuid>& identity);
    QCoro::Task<void> reportUnsavedLeave();
    void tellNoteNotSaved(const LocalizedMessage& reason);
    std::optional<QString> frontApplicationID() const;
    void performHeldCueCommands();
    // A command naming a cue cannot be carried out while the cue file could not be read: its
    // sender and the person are told why.
    void tellCueCommandsNotCarriedOut();

    AppEnvironment m_environment;
    DesktopNotice m_notice;
    bool m_allowsLiveContext = false;
    bool m_hasStartedModel = false;
    bool m_hasLoadedCues = false;
    bool m_started = false;
    // The text the last URL command put into the note composer.
    QString m_commandDraft;
    // Why the last note sent to be saved was not, while a command's capture runs.
    std::optional<QString> m_notSavedReason;
    // Commands naming a cue that came while the cues were not loaded.
    QList<QUrl> m_heldCueCommands;
    // Why the cue file could not be read, until a later read succeeds.
    std::optional<LocalizedMessage> m_cueLoadFailure;

    std::unique_ptr<JSONContinuationRepository> m_repository;
    std::unique_ptr<PinwellPreferences> m_preferences;
    std::unique_ptr<PinwellNotificationService> m_notificationService;
    std::unique_ptr<UpdateViewModel> m_updateModel;
    std::unique_ptr<LinkPreviewStore> m_previewStore;
    std::shared_ptr<LinkPreviewService> m_previewFetcher;
    std::unique_ptr<CueContentAccessService> m_contentAccess;
    std::unique_ptr<SoundPlaybackService::Pair> m_sounds;
    std::unique_ptr<LeaveItThereItems> m_leaveItThereItems;
    std::unique_ptr<NotchViewModel> m_model;
    std::unique_ptr<FileShelfStore> m_fileShelf;
    std::unique_ptr<PinwellContextPreferences> m_contextPreferences;
    std::unique_ptr<ContextEngine> m_contextEngine;
    // The details views' services: file pictures, application icons, the clipboard, previews.
    std::unique_ptr<FileThumbnailGenerator> m_thumbnailGenerator;
    std::unique_ptr<CueFileThumbnailCache> m_thumbnails;
    std::unique_ptr<ContextApplicationIconCache> m_applicationIcons;
    std::unique_ptr<PlainTextClipboard> m_clipboard;
    std::unique_ptr<FilePreviewWindow> m_previewWindow;
    std::unique_ptr<KeptNoteDrafts> m_keptNoteDrafts;
    std::unique_ptr<DetailsServices> m_detailsServices;
    // The dashboard's look, shared by the dashboard and the settings window.
    std::unique_ptr<DashboardAppearance> m_dashboardAppearance;
    std::unique_ptr<DashboardWindowController> m_dashboard;
    std::unique_ptr<GlobalCaptureHotKeyController> m_hotKeys;
    std::unique_ptr<PillSurfaces> m_pills;
    std::unique_ptr<SettingsWindowController> m_settings;
    std::unique_ptr<OnboardingFlowModel> m_onboardingFlow;
    std::unique_ptr<OnboardingAccessibilityModel> m_onboardingAccessibility;
    std::unique_ptr<OnboardingWindowController> m_onboarding;
    std::unique_ptr<StatusItemController> m_statusItem;
    std::unique_ptr<TrayFallback> m_trayFallback;
    std::unique_ptr<PlaceIconCache> m_placeIconCache;
    std::unique_ptr<PlaceTrailRecorder> m_placeTrail;
    std::unique_ptr<CueSnapshotWriter> m_cueSnapshot;
    std::unique_ptr<platform::Timer> m_refreshTimer;
    // The notes of the "leave" commands queued last, with no other command after them: notes
    // sent later join them until the chain reaches them.
    std::shared_ptr<QList<WaitingNote>> m_waitingNotes;
    // The "leave" and "new" commands, each performed whole (its note saved) before the next
    // starts, in the order they came. Last, so it goes first.
    TaskChain m_commands;
};

} // namespace pinwell
