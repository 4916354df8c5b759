/*
 * Builds the program's long-lived objects in dependency order, then joins them with closures. The
 * constructor fills the members group by group, later groups holding pointers and references to
 * what earlier ones made, and wires the callbacks last. From then on control comes back through
 * those callbacks: tray items and hot keys lead to the dashboard, the settings or a capture, while
 * the context engine's observations go to the model and the place trail. The getting-started
 * window is a gate over this: while it is presented the engine is stopped, and observations and
 * availability changes are dropped.
 */
#include "Pinwell/app/AppCoordinator.h"

#include "Pinwell/app/DashboardWindowController.h"
#include "Pinwell/app/GlobalCaptureHotKeyController.h"
#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/app/PillSurfaces.h"
#include "Pinwell/app/SettingsWindowController.h"
#include "Pinwell/app/tray/StatusItemController.h"
#include "Pinwell/app/tray/TrayFallback.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/PinwellContextPreferences.h"
#include "Pinwell/dashboard/DashboardAppearance.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/details/ContinuationDetailsView.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/CueInspector.h"
#include "Pinwell/details/DetailsServices.h"
#include "Pinwell/details/FilePreviewWindow.h"
#include "Pinwell/details/FileThumbnailGenerator.h"
#include "Pinwell/details/KeptNoteDrafts.h"
#include "Pinwell/details/PlainTextClipboard.h"
#include "Pinwell/integrations/CueSnapshotWriter.h"
#include "Pinwell/integrations/IntegrationsDirectory.h"
#include "Pinwell/integrations/LinkPreviewService.h"
#include "Pinwell/integrations/PlaceIconCache.h"
#include "Pinwell/integrations/PlaceTrailRecorder.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/integrations/UpdateViewModel.h"
#include "Pinwell/language-engine/LeaveItThere.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/services/FolderAccess.h"
#include "Pinwell/services/LeaveItThereItems.h"
#include "Pinwell/services/PinwellNotificationService.h"
#include "Pinwell/services/SystemReminderTransport.h"
#include "Pinwell/settings/SettingsView.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "Pinwell/storage/LinkPreviewStore.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "Pinwell/ui-kit/DesktopApplicationIcons.h"
#include "Platform/Clock.h"
#include "Platform/KeyboardHold.h"
#include "Platform/NotificationCenter.h"
#include "Platform/SystemEvents.h"
#include "Platform/UrlOpener.h"
#include "Platform/UserDefaults.h"

#include <QGuiApplication>
#include <QPointer>

namespace pinwell {

namespace {

// A bookmark of a chosen file, or the sentence saying why none could be made.
FileShelfStore::BookmarkMaker bookmarkMaker(const platform::FileBookmarks& files,
                                            const LanguageStore& language)
{
    // Both captures are references, so the bookmarks and the language store must outlive the
    // closure. An error becomes a sentence at the moment it happens: its English text goes through
    // language.lookup then, not when the closure is made.
    return [&files, &language](const QUrl& url) -> platform::Result<QByteArray, QString> {
        auto made = FileBookmarkService::makeBookmark(url, files);
        const auto lookup = [&language](const QString& english) {
            return language.lookup(english);
        };
        if (made.isError())
            return platform::fail(FileBookmarkService::message(made.error(), lookup));
        return platform::ok(std::move(made).value());
    };
}

} // namespace

// Defined here because the header only forward-declares UpdateViewModel. The notice comes from the
// update model, so the reference is good only as long as m_updateModel is.
UpdateNotchNotice& AppCoordinator::updateNotice() const
{
    return m_updateModel->notchNotice();
}

// m_notice is built from m_environment and not from the parameter, which has been moved from by
// then. This relies on m_environment being declared before m_notice in the class.
AppCoordinator::AppCoordinator(AppEnvironment environment, QObject* parent)
    : QObject(parent), m_environment(std::move(environment)),
      m_notice(m_environment.notificationServer)
{
    AppEnvironment& env = m_environment;
    // The order of these steps matters, because they dereference members that earlier steps set:
    // the model takes the stores, the context engine the preferences, the details services the
    // model and m_contentAccess. A step moved above what it needs would dereference a null
    // unique_ptr.
    makeStores();
    makeModel();
    makeContextEngine();
    makeDetailsServices();
    makeDashboard();
    m_hotKeys = std::make_unique<GlobalCaptureHotKeyController>(*m_preferences, env.hotKeys);
    // Comes after makeDetailsServices, since the surfaces are given the icon cache, the thumbnails
    // and the preview window as plain pointers; made earlier, they would get null without any
    // complaint from the compiler.
    m_pills = env.pillSurfaces.makeSurfaces(*m_model, *m_preferences, m_updateModel->notchNotice(),
                                            {.applicationIcons = m_applicationIcons.get(),
                                             .thumbnails = m_thumbnails.get(),
                                             .previewWindow = m_previewWindow.get(),
                                             .fileChooser = &env.fileChooser});
    // The settings view is built through this when the window asks for it. Its actions also reach
    // m_placeTrail, which is made only further down, so the factory's closures look it up when
    // they are called instead of capturing it now.
    m_settings = std::make_unique<SettingsWindowController>(
        env.language, env.windowActivation,
        [this](SettingsRouter& router) { return makeSettingsView(router); });
    makeOnboarding();
    makeTray();
    // When the system cannot tell the idle time, the recorder is told 0 seconds, that is, a person
    // who is active at this moment.
    m_placeTrail = std::make_unique<PlaceTrailRecorder>(
        env.clock, env.defaults, integrationsDirectory(),
        [events = &env.systemEvents] { return events->idleSeconds().value_or(0); });

    // Wiring waits until the last object is made: these methods write into m_onboarding,
    // m_statusItem and m_hotKeys, and the handlers they set use m_pills, m_dashboard and
    // m_placeTrail without a null check.
    wireWindows();
    wireContextEngine();
    wireController();
    wireStatusItem();
    wireHotKeys();
}

void AppCoordinator::makeStores()
{
    AppEnvironment& env = m_environment;
    m_repository =
        std::make_unique<JSONContinuationRepository>(env.folders.continuationsFile(), env.clock);
    m_preferences = std::make_unique<PinwellPreferences>(env.defaults, env.loginItem,
                                                         env.desktopApplications, env.language);
    // The service owns its transport, which is handed over by unique_ptr; both of them work on the
    // same notification center of the environment.
    m_notificationService = std::make_unique<PinwellNotificationService>(
        std::make_unique<SystemReminderTransport>(env.notificationCenter), env.notificationCenter,
        env.defaults, env.clock, env.language);
    m_updateModel = UpdateViewModel::forThisProgram(env.defaults);
    m_previewStore = std::make_unique<LinkPreviewStore>(env.folders.linkPreviewsFolder());
    m_previewFetcher = std::make_shared<LinkPreviewService>();

    m_contentAccess =
        std::make_unique<CueContentAccessService>(CueContentAccessService::Dependencies::over(
            env.fileBookmarks, env.urlOpener, env.fileManager, env.desktopApplications,
            env.processStarter));
    // One pair with two users: the model plays the sound of a saved cue through `shared`, and the
    // settings view gets `preview`.
    m_sounds = std::make_unique<SoundPlaybackService::Pair>(env.soundOutput);
    m_leaveItThereItems =
        LeaveItThereItems::makeStandard(&LeaveItThere::normalizedApplicationName, env.defaults,
                                        env.fileBookmarks, env.desktopApplications, env.clock);
}

void AppCoordinator::makeModel()
{
    AppEnvironment& env = m_environment;
    // Plain pointers for the closures below to copy. The closures are called after this method has
    // returned, so they must not refer to its local variables.
    LanguageStore* language = &env.language;
    platform::Workspace* workspace = &env.workspace;
    const platform::DesktopApplications* applications = &env.desktopApplications;
    m_model = std::make_unique<NotchViewModel>(NotchViewModel::Services{
        .repository = *m_repository,
        .preferences = *m_preferences,
        .notificationService = *m_notificationService,
        .contentAccess = *m_contentAccess,
        .clock = env.clock,
        .files = env.fileBookmarks,
        .localize = [language](const QString& english) { return language->lookup(english); },
        .playSound = [sounds = m_sounds.get()](CueSavedSound sound) { sounds->shared.play(sound); },
        .previewStore = m_previewStore.get(),
        .previewFetcher = m_previewFetcher,
        .leaveItThereApps =
            [workspace, applications] {
                // Lists the applications anew at each call, so the model gets them as they are
                // when it asks and not as they were at start-up.
                return listLeaveItThereApplications(workspace, *applications);
            },
        .leaveItThereItems = m_leaveItThereItems.get()});

    // The shelf store is made after the model and attached by raw pointer. Ownership stays with
    // m_fileShelf, so replacing or resetting that member means attaching the new store here again.
    m_fileShelf =
        FileShelfStore::makeDefault(env.folders, bookmarkMaker(env.fileBookmarks, env.language));
    m_model->drafts().attachFileShelfStore(m_fileShelf.get());
}

void AppCoordinator::makeContextEngine()
{
    AppEnvironment& env = m_environment;
    m_contextPreferences = std::make_unique<PinwellContextPreferences>(*m_preferences);
    // The display is asked of the factory and not of m_pills, because the surfaces do not exist
    // yet when the context engine is made.
    PillSurfacesFactory* pills = &env.pillSurfaces;
    m_contextEngine = std::make_unique<ContextEngine>(
        ContextEngine::Environment{env.workspace, env.accessibility, env.clock, env.defaults,
                                   env.fileBookmarks, *m_contextPreferences,
                                   [pills] { return pills->displayUnderPointer(); }},
        ContextEngine::Readers{}, env.applicationID);
}

void AppCoordinator::makeDetailsServices()
{
    AppEnvironment& env = m_environment;
    m_thumbnailGenerator = std::make_unique<FileThumbnailGenerator>(env.fileBookmarks, env.clock);
    // The cache calls the generator through a raw pointer. That holds because m_thumbnailGenerator
    // is declared before m_thumbnails in the class: members are destroyed in reverse order, so the
    // cache goes first.
    m_thumbnails = std::make_unique<CueFileThumbnailCache>(
        [generator = m_thumbnailGenerator.get()](ContinuationPayload payload) {
            return generator->generate(std::move(payload));
        },
        env.clock);
    m_applicationIcons = std::make_unique<ContextApplicationIconCache>(
        [applications = &env.desktopApplications](const QString& identifier) {
            return desktopApplicationIcon(identifier, *applications);
        },
        env.clock);
    // The clipboard belongs to Qt, and a QGuiApplication must exist before the coordinator is
    // constructed.
    m_clipboard = std::make_unique<PlainTextClipboard>(QGuiApplication::clipboard());
    m_previewWindow = std::make_unique<FilePreviewWindow>(env.urlOpener, env.language, env.clock);
    m_keptNoteDrafts = std::make_unique<KeptNoteDrafts>();
    // Bundles what the inspector and the details view need. It lives on the heap in a member
    // because the dashboard's closures keep its address and use it each time they make a view.
    m_detailsServices =
        std::make_unique<DetailsServices>(DetailsServices{.model = m_model->windowModel(),
                                                          .language = env.language,
                                                          .thumbnails = *m_thumbnails,
                                                          .applicationIcons = *m_applicationIcons,
                                                          .clipboard = *m_clipboard,
                                                          .clock = env.clock,
                                                          .files = env.fileBookmarks,
                                                          .recoveryAccess = *m_contentAccess,
                                                          .previewWindow = m_previewWindow.get(),
                                                          .keptNoteDrafts = m_keptNoteDrafts.get(),
                                                          .fileChooser = &env.fileChooser});
}

void AppCoordinator::makeDashboard()
{
    AppEnvironment& env = m_environment;
    m_dashboardAppearance = std::make_unique<DashboardAppearance>();
    // Called when the dashboard is first shown, long after this constructor.
    m_dashboard = std::make_unique<DashboardWindowController>(
        *m_model, env.language, env.defaults, env.windowActivation,
        [this](DashboardRouter& router) { return makeDashboardView(router); });
}

QWidget* AppCoordinator::makeDashboardView(DashboardRouter& router)
{
    AppEnvironment& env = m_environment;
    DetailsServices* details = m_detailsServices.get();
    // The view is returned without a parent, so whoever called the factory has to give it an
    // owner. Its closures copy raw pointers to the icon cache and the details services, both
    // declared before m_dashboard and therefore destroyed after it.
    return new DashboardView(
        {.model = m_model->windowModel(),
         .preferences = *m_preferences,
         .router = router,
         .language = env.language,
         .clock = env.clock,
         .timeZone = [] { return QTimeZone::systemTimeZone(); },
         .systemEvents = &env.systemEvents,
         .applicationIcon = [icons = m_applicationIcons.get()](
                                const std::optional<QString>& id) { return icons->icon(id); },
         .makeInspector = [details](const CueInspectorRequest& request,
                                    QWidget* parent) -> QWidget* {
             // The options and the recovery mode go in before the cue, so the inspector already
             // knows how to present it when the ID arrives. The callbacks follow last: a close or
             // restore raised while the ID is being set would reach nobody.
             auto* inspector = new CueInspector(*details, parent);
             inspector->setOptions({true, true, request.contentOnly, request.compact});
             inspector->setRecoveryMode(request.recoveryMode);
             inspector->setContinuationID(request.cueID);
             inspector->onClose = request.onClose;
             inspector->onRestore = request.onRestore;
             inspector->onPermanentlyDelete = request.onPermanentlyDelete;
             return inspector;
         },
         .makeDetails = [details](const QUuid& id, std::function<void()> close,
                                  QWidget* parent) -> QWidget* {
             auto* view = new ContinuationDetailsView(*details, id, parent);
             view->onClose = std::move(close);
             return view;
         },
         .appearance = m_dashboardAppearance.get(),
         .thumbnails = m_thumbnails.get(),
         .previewWindow = m_previewWindow.get(),
         .fileBookmarks = &env.fileBookmarks});
}

QWidget* AppCoordinator::makeSettingsView(SettingsRouter& router)
{
    AppEnvironment& env = m_environment;
    // These actions keep a bare `this`. They end up in the settings view, so they count on the
    // coordinator outliving that view.
    SettingsActions actions;
    actions.onSystemNotificationsChanged = [this](bool on) { applySystemNotificationsChoice(on); };
    actions.onDeepBrowserContextChanged = [this](bool on) {
        m_contextEngine->setDeepBrowserContext(on, true);
    };
    // Needed by the services below before there is a view to own it, so it starts without a parent
    // and gets one at the end of this method.
    auto* folderAccess = new FolderAccess(env.defaults);
    // Capturing `env` by reference binds to m_environment itself, not to the local name, so the
    // closure stays valid after this method returns. The same goes for `pills` below, which refers
    // to the environment's factory.
    SettingsSystemServices system{
        .previewSounds = &m_sounds->preview,
        .notificationsAvailable = [&env] { return env.notificationCenter.isAuthorized(); },
        .defaults = &env.defaults,
        .applications = &env.desktopApplications,
        .folderAccess = folderAccess,
        .clearPlaceTrail = [this] { m_placeTrail->clear(); },
        .accessibilitySwitch = &env.accessibilitySwitch,
        .fileChooser = &env.fileChooser};
    PillSurfacesFactory& pills = env.pillSurfaces;
    auto* view = new SettingsView(
        {.model = m_model->windowModel(),
         .preferences = *m_preferences,
         .router = router,
         .language = env.language,
         .screens = [&pills] { return pills.screens(); },
         .screenChanges = pills.screenChanges(),
         .actions = std::move(actions),
         .system = std::move(system),
         .keyboard = &env.shortcutKeyboard,
         .updateModel = m_updateModel.get(),
         .openUrl = [opener = &env.urlOpener](const QUrl& url) { opener->openUrl(url); },
         .dashboardAppearance = m_dashboardAppearance.get()});
    // From here the view owns the folder access. Qt deletes a widget's children in the base
    // destructor, after the view's own members are gone, so the pointer handed over in `system`
    // stays valid for the view's whole life. Without this line the object would leak each time a
    // settings view is made.
    folderAccess->setParent(view);
    return view;
}

void AppCoordinator::makeTray()
{
    AppEnvironment& env = m_environment;
    m_statusItem = std::make_unique<StatusItemController>(*m_model, *m_preferences, env.language,
                                                          env.clock, env.windowActivation);
    m_trayFallback = std::make_unique<TrayFallback>(*m_preferences, env.trayHost, env.clock);
    // A bare `this` is enough here: m_trayFallback is declared after m_notice and m_environment,
    // so it is destroyed before either of them. The sentence is looked up when the pill comes
    // back, not when the tray is made.
    m_trayFallback->onPillBroughtBack = [this] {
        m_notice.show(QStringLiteral("Pinwell"),
                      m_environment.language.lookup(QStringLiteral(
                          "The system tray is gone, so Pinwell shows its notch again.")));
    };
}

// Defined here because the unique_ptr members need complete types to delete, and the header only
// forward-declares them; some includes above, such as CueSnapshotWriter.h, serve mainly this.
// Members go in reverse order of declaration, from m_commands to m_environment, so the services of
// the environment outlast the objects that use them.
AppCoordinator::~AppCoordinator() = default;

// Shared by the tray menu, the dashboard hot key and bringForward. It dismisses the model first
// and then takes the same way as a request from the pill itself, so both open the dashboard alike.
void AppCoordinator::openDashboard()
{
    m_model->dismiss();
    requestOpenDashboard();
}

// Unlike openDashboard this does not call dismiss on the model: the pill is collapsed through its
// surfaces, which take up hovering again later, and only then is the search shown.
void AppCoordinator::searchCues()
{
    m_pills->collapseAndResumeHoverLater();
    m_dashboard->showSearch();
}

// Follows the order of searchCues: the pill collapses first, then the dashboard is asked for the
// cue.
void AppCoordinator::openContinuation(const QUuid& cueID)
{
    m_pills->collapseAndResumeHoverLater();
    m_dashboard->showContinuation(cueID);
}

void AppCoordinator::bringForward()
{
    openDashboard();
}

// The closures hold a QPointer, which turns null once the coordinator's QObject part is destroyed.
// A callback that outlives the coordinator then does nothing instead of using a dangling `this`.
void AppCoordinator::wireWindows()
{
    QPointer<AppCoordinator> self(this);
    m_onboarding->onCompletion = [self] {
        if (self)
            self->markOnboardingComplete();
    };
    m_onboarding->onPresentationChanged = [self](bool presented) {
        if (self)
            self->handleOnboardingPresentation(presented);
    };
}

void AppCoordinator::wireContextEngine()
{
    QPointer<AppCoordinator> self(this);
    m_contextEngine->onObservationChanged = [self](const ContextObservation& observation) {
        if (self)
            self->handleObservation(observation);
    };
    m_contextEngine->onContextAvailabilityChanged = [self](bool available) {
        if (self)
            self->handleContextAvailability(available);
    };
    // This callback goes straight to the model, with a guard of its own, and passes by the
    // coordinator. Browser access therefore reaches the model even while the getting-started
    // window is presented, unlike observations and availability.
    QPointer<NotchViewModel> model(m_model.get());
    m_contextEngine->onBrowserContextAccessChanged = [model](BrowserContextAccessState state) {
        if (model)
            model->browserAccess().setBrowserContextAccess(state);
    };
}

void AppCoordinator::wireController()
{
    NotchViewModel& model = *m_model;
    // Keys held for a composer that went before it had the keyboard go where the focus went.
    connect(&model, &NotchViewModel::displayStateChanged, this, [this] {
        if (m_model->displayState() == NotchDisplayState::hidden)
            m_environment.keyboardHold.release();
    });
    // Commands naming a cue wait in m_heldCueCommands until the cues are loaded; this signal is
    // what sets them going.
    connect(&model.cues(), &CueOperations::cuesLoadedChanged, this,
            &AppCoordinator::performHeldCueCommands);
    // WindowRequests and PlaceQueries are private bases, so `this` converts to them only inside
    // the class; the model cannot be given these interfaces from outside.
    model.setWindowRequests(this);
    model.setPlaceQueries(this);
    m_placeIconCache = std::make_unique<PlaceIconCache>();
    model.previews().setPlaceIconCache(m_placeIconCache.get());
}

void AppCoordinator::wireStatusItem()
{
    QPointer<AppCoordinator> self(this);
    StatusItemController& item = *m_statusItem;
    item.onCaptureAttachment = [self](AttachmentType type) {
        if (self)
            self->captureAttachment(type);
    };
    item.onOpenDashboard = [self] {
        if (self)
            self->openDashboard();
    };
    item.onSearchCues = [self] {
        if (self)
            self->searchCues();
    };
    item.onOpenContinuation = [self](QUuid cueID) {
        if (self)
            self->openContinuation(cueID);
    };
    item.onShowHistory = [self] {
        if (self)
            self->m_model->pillWaking().showHistory();
    };
    item.onGettingStarted = [self] {
        if (self)
            self->m_onboarding->show();
    };
    item.onShowSettings = [self](PinwellSettingsSection section) {
        if (self)
            self->m_settings->show(section);
    };
}

void AppCoordinator::wireHotKeys()
{
    QPointer<AppCoordinator> self(this);
    GlobalCaptureHotKeyController& keys = *m_hotKeys;
    keys.onCapture = [self] {
        if (self)
            self->captureFromHotKey();
    };
    // The same hold is let go when the model's display state becomes hidden (see wireController),
    // so a release can come from either side.
    keys.releaseHeldKeys = [self] {
        if (self)
            self->m_environment.keyboardHold.release();
    };
    keys.onDashboard = [self] {
        if (self)
            self->openDashboard();
    };
    keys.onSearch = [self] {
        if (self)
            self->searchCues();
    };
    // Turns the stored preference round: paused becomes running and the other way about. The
    // preference is read at each press, so a pause set elsewhere is taken into account.
    keys.onPause = [self] {
        if (self)
            self->m_preferences->setIsPaused(!self->m_preferences->isPaused());
    };
}

// Runs each time the getting-started window comes or goes, which can be more than once, since the
// tray menu can open it again. The surfaces hear of the change first in both cases; after that,
// opening shuts live context down and closing brings it back.
void AppCoordinator::handleOnboardingPresentation(bool presented)
{
    m_pills->setOnboardingIsPresented(presented);
    m_pills->syncSurfaces();
    if (presented) {
        // The engine stops before the pill is put away, so it does not feed the model while that
        // happens. Should an observation still arrive, handleObservation drops it by its own
        // check.
        m_contextEngine->stop();
        m_pills->setContextInteractionAllowed(false);
        m_pills->hideUpdateNotice();
        m_model->dismiss();
        m_pills->applyPresenterSettings();
        m_pills->collapseAndResumeHoverLater();
        return;
    }
    // m_allowsLiveContext starts out false. While it is, closing the window leaves the engine
    // stopped and context interaction off, just as opening the window had set them.
    if (!m_allowsLiveContext)
        return;
    m_pills->setContextInteractionAllowed(true);
    m_pills->applyPresenterSettings();
    m_pills->presentUpdateNoticeIfPossible();
    // Asked for at every closing that gets this far, not just the first, so queueInitialLoad has
    // to cope with repeated calls.
    queueInitialLoad();
    m_contextEngine->start();
}

// An observation that comes during getting started is dropped, not kept for later: neither the
// model nor the place trail hears of it.
void AppCoordinator::handleObservation(const ContextObservation& observation)
{
    if (m_onboarding->isPresented())
        return;
    m_model->applyContextObservation(observation);
    // The trail is a choice of its own: when it is off, the model still follows the place in front
    // but nothing is recorded.
    if (m_placeTrail->isEnabled())
        m_placeTrail->record(observation);
}

// Does nothing while the getting-started window is presented, because handleOnboardingPresentation
// then decides on interaction; it sets that again itself when the window closes. The engine is not
// stopped here when context is lost, as it is the one that reports when context is available
// again.
void AppCoordinator::handleContextAvailability(bool available)
{
    if (m_onboarding->isPresented())
        return;
    // Set before either branch applies the presenter settings, the same order as in
    // handleOnboardingPresentation; keep the two methods in step.
    m_pills->setContextInteractionAllowed(available);
    if (!available) {
        m_pills->hideUpdateNotice();
        m_model->dismiss();
        m_pills->applyPresenterSettings();
    } else {
        m_pills->applyPresenterSettings();
        m_pills->presentUpdateNoticeIfPossible();
    }
}

// Empty in two cases that callers cannot tell apart: no application is in front, or the one in
// front has no known id.
std::optional<QString> AppCoordinator::frontApplicationID() const
{
    const auto front = m_environment.workspace.frontmostApplication();
    return front ? front->applicationId : std::nullopt;
}

// Called when the getting-started window reports completion, which is separate from its closing:
// handleOnboardingPresentation does not touch this key.
void AppCoordinator::markOnboardingComplete()
{
    m_environment.defaults.setBool(onboardingCompletedKey, true);
}

} // namespace pinwell
