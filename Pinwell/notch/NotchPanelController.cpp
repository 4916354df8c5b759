/*
 * Keeps one presenter per chosen display in step with the view model, the preferences and the
 * desktop, and carries what happens to a pill back into the model. Signals bound at construction
 * reach their handlers directly or, where queued, on a later turn. syncSurfaces settles which
 * displays carry a pill and hands the surface coordinator the factories for presenters and
 * contents; the state handlers then expand, peek or collapse the active pill, and
 * handlePhaseChange tells the model when a pill opened or closed. Nothing is reconciled until
 * setHasStarted(true) has been called and syncSurfaces runs again.
 */
#include "Pinwell/notch/NotchPanelController.h"

#include "Eavesly/ReduceMotion.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/NotchDisplayContent.h"
#include "Pinwell/notch/NotchExpandedContent.h"
#include "Pinwell/notch/NotchRootView.h"
#include "Pinwell/notch/PinwellCompactView.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/SystemEvents.h"
#include "Platform/Workspace.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

namespace pinwell {

// Only wires things up: m_hasStarted is still false, so a signal that arrives before the start
// makes syncSurfaces return at once.
NotchPanelController::NotchPanelController(Services services, QObject* parent)
    : QObject(parent), m_model(services.model), m_preferences(services.preferences),
      m_language(services.language), m_environment(services.environment),
      m_screens(std::move(services.screens)), m_updateNotice(services.updateNotice),
      m_views(services.views)
{
    // The notice keeps these callbacks, so they hold the controller weakly: once it is gone, the
    // first answers no and the second does nothing.
    QPointer<NotchPanelController> self(this);
    if (m_updateNotice) {
        m_updateNotice->canUseNotch = [self] { return self && self->canPresentInNotch(); };
        m_updateNotice->onChange = [self] {
            if (self)
                self->presentUpdateNoticeIfPossible();
        };
    }
    bindModel();
    // Queued, so that the pills are reconciled after the provider has finished emitting and not in
    // the middle of it.
    connect(m_environment.screens, &eavesly::ScreenProvider::screenParametersChanged, this,
            &NotchPanelController::syncSurfaces, Qt::QueuedConnection);
    followDesktop(services.workspace, services.systemEvents);
    // The filter sits on the application and so sees the events of every object in the main
    // thread, popups and pill windows among them. eventFilter therefore has to stay cheap and let
    // everything through.
    if (qApp)
        qApp->installEventFilter(this);
}

NotchPanelController::~NotchPanelController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The notice is not owned here and may call again later, so it is left with callbacks that
    // refuse the pill and capture nothing.
    if (m_updateNotice) {
        m_updateNotice->canUseNotch = [] { return false; };
        m_updateNotice->onChange = [] {};
    }
    // Withdraws only this controller: if another object has been registered since, its
    // registration stays.
    if (m_model.panelRequests() == this)
        m_model.setPanelRequests(nullptr);
}

// Runs the operation on a later turn of the event loop; Qt drops the call if the controller is
// destroyed first. Calls are not merged: two popups closing in one turn post endInteractionHold
// twice, which the hold count relies on.
void NotchPanelController::later(void (NotchPanelController::*operation)())
{
    QMetaObject::invokeMethod(this, operation, Qt::QueuedConnection);
}

void NotchPanelController::bindModel()
{
    auto& model = m_model;
    auto& prefs = m_preferences;
    const auto settings = [this] { applyPresenterSettings(); };
    const auto queued = Qt::QueuedConnection;

    connect(&prefs, &PinwellPreferences::notchAnimationStyleChanged, this,
            &NotchPanelController::applyMotion);
    connect(&eavesly::reduceMotionChanges(), &eavesly::ReduceMotionChanges::changed, this,
            &NotchPanelController::applyMotion, queued);
    // Direct, so that the pill follows the display state within the same turn. The wider
    // stateChanged below is queued, and its handler reads the model's current state, so after
    // several quick changes it acts on the latest one.
    connect(&model, &NotchViewModel::displayStateChanged, this,
            &NotchPanelController::handleDisplayStateChange);
    connect(&model, &NotchViewModel::stateChanged, this, &NotchPanelController::handleStateChange,
            queued);
    connect(&model, &NotchViewModel::isPeekHoveredChanged, this,
            [this] { refreshPresenterConfigurations(true); });
    // Saving and busy cues both keep the update notice out of the pill, so the end of either is a
    // moment to offer it again.
    const auto followBusy = [this] {
        applyPresenterSettings();
        presentUpdateNoticeIfPossible();
    };
    connect(&model.saving(), &SaveStatus::isSavingChanged, this, followBusy, queued);
    connect(&model.cues(), &CueOperations::busyContinuationIDsChanged, this, followBusy, queued);
    connect(&model, &NotchViewModel::currentContextChanged, this,
            &NotchPanelController::followContextDisplay);
    // These three decide whether and where there are pills and need a full sync; the preferences
    // in the next loop only re-apply settings to the pills.
    for (auto signal : {&PinwellPreferences::showNotchChanged, &PinwellPreferences::isPausedChanged,
                        &PinwellPreferences::notchDisplayModeChanged})
        connect(&prefs, signal, this, &NotchPanelController::syncSurfaces, queued);
    for (auto signal :
         {&PinwellPreferences::notchSizeChanged, &PinwellPreferences::hoverOpenDelayChanged,
          &PinwellPreferences::autoCloseDelayChanged, &PinwellPreferences::showInFullScreenChanged,
          &PinwellPreferences::notchPlacementChanged, &PinwellPreferences::autoHideNotchChanged,
          &PinwellPreferences::idleNotchSizeChanged,
          &PinwellPreferences::externalNotchSizingChanged})
        connect(&prefs, signal, this, settings, queued);

    // From here on the model's requests for peeks and focus arrive at this controller; the
    // destructor takes the registration back.
    model.setPanelRequests(this);
    for (auto signal :
         {&ComposerDrafts::showsFileShelfChanged, &ComposerDrafts::fileShelfItemCountChanged,
          &ComposerDrafts::fileDraftURLChanged})
        connect(&model.drafts(), signal, this, settings, queued);
    // Every key changes a draft: the settings follow only what they depend on.
    const auto drafts = [this] { followDraftShape(); };
    // Queued, so that the shape is read from the draft after the edit is complete. A signal added
    // to this list must have the same signature as the others, or the list has no common type.
    for (auto signal :
         {&ComposerDrafts::noteDraftChanged, &ComposerDrafts::linkDraftChanged,
          &ComposerDrafts::linkMessageDraftChanged, &ComposerDrafts::fileMessageDraftChanged})
        connect(&model.drafts(), signal, this, drafts, queued);
    connect(&model.checklist(), &ChecklistDraft::checklistDraftsChanged, this, drafts, queued);
}

// Either pointer may be null; the pills then simply get no prompts from that source.
void NotchPanelController::followDesktop(platform::Workspace* workspace,
                                         platform::SystemEvents* systemEvents)
{
    const auto wake = [this] { handleWake(); };
    if (workspace) {
        // Connected directly: an application switch only blocks peeks and schedules a retry. A
        // wake also reconciles the surfaces, which is why it waits for a later turn.
        connect(workspace, &platform::Workspace::applicationActivated, this,
                &NotchPanelController::handleApplicationActivation);
        connect(workspace, &platform::Workspace::activeSpaceChanged, this, wake,
                Qt::QueuedConnection);
    }
    if (systemEvents) {
        connect(systemEvents, &platform::SystemEvents::didWake, this, wake, Qt::QueuedConnection);
        connect(systemEvents, &platform::SystemEvents::screensDidWake, this, wake,
                Qt::QueuedConnection);
    }
}

std::vector<NotchDisplay> NotchPanelController::connectedDisplays() const
{
    return NotchDisplay::connectedDisplays(m_screens());
}

// Null while no display is active, so callers have to test it. The presenter belongs to
// m_surfaces, so the pointer must not be kept across a reconcile.
eavesly::NotchPresenter* NotchPanelController::activePresenter() const
{
    const auto& id = m_surfaces.activeID();
    return id ? m_surfaces.surface(*id) : nullptr;
}

// An explicit capture stands in for the showNotch preference only. With showNotch off and a
// capture open the pill is visible, but a pause or the onboarding still hides it.
bool NotchPanelController::notchVisible() const
{
    return (m_preferences.showNotch() || m_explicitCapturePresented) && !m_preferences.isPaused() &&
           !m_onboardingIsPresented;
}

void NotchPanelController::syncSurfaces()
{
    if (!m_hasStarted)
        return;
    const bool visible = notchVisible();
    // Done before the reconcile, while the active presenter is still there for the notice to
    // collapse.
    if (!visible) {
        hideUpdateNotice();
        m_model.dismiss();
    }
    // A copy, because the reconcile can change the active display and the comparison below needs
    // the earlier one.
    const std::optional<QString> previous = m_surfaces.activeID();
    m_surfaces.reconcile(
        {connectedDisplays(), m_preferences.notchDisplayMode(), visible,
         m_model.currentContext().displayIdentifier, m_preferences.showInFullScreen()},
        [this](const NotchDisplay& d) { return makePresenter(d); },
        [this](const QString& id) { return contentsFor(id); });
    applyPresenterSettings();
    // The newly active pill knows nothing of what the previous one showed, so the notice, peek or
    // expansion in progress is repeated on it. If the active display stayed the same, its pill is
    // left as it is.
    if (m_surfaces.activeID() != previous) {
        eavesly::NotchPresenter* active = activePresenter();
        if (active && noticePresented())
            active->expand(eavesly::NotchExpandReason::programmatic);
        // A peek for an attached cue is shown as not interactive, and a peek in any other state as
        // interactive. Visibility is not required here, since the model has already decided to
        // peek.
        if (m_model.displayState() == NotchDisplayState::peeking)
            showPeekOnActiveSurface(m_model.state().kind() != NotchState::Kind::attached, false);
        else if (m_model.displayState() == NotchDisplayState::expanded && active)
            active->expand(eavesly::NotchExpandReason::programmatic);
    }
    // After the reconcile, so that a cue found for the current context has an installed pill to
    // appear on.
    if (visible && activePresenter() && activePresenter()->isInstalled())
        m_model.pillWaking().refreshForCurrentContext();
    presentUpdateNoticeIfPossible();
}

std::unique_ptr<eavesly::NotchPresenter>
NotchPanelController::makePresenter(const NotchDisplay& display)
{
    eavesly::NotchConfiguration c = eavesly::NotchConfiguration::standard();
    c.placement = m_preferences.effectiveNotchPlacement();
    c.matchesPhysicalNotchWhenIdle = true;
    c.scalesPeekSurface = false;
    c.collapsedWidth = eavesly::NotchCollapsedWidth::wrapCutout(30);
    c.collapsedHitPadding = 8;
    c.shadowInsetHorizontal = 0;
    c.shadowInsetBottom = 0;
    c.expandedTopCornerRadius = 16;
    c.expandedBottomCornerRadius = 16;
    c.expandedContentInsetsOverride = eavesly::EdgeInsets{0, 32, 12, 32};
    c.expandedTopReserve = eavesly::NotchExpandedTopReserve::cutoutOnly();
    c.hoverOpenDelay = m_preferences.hoverOpenDelay();
    c.hoverCancelGrace = 0.1;
    c.collapsesOnPointerExit = true;
    c.expandedPointerExitDelay = m_preferences.autoCloseDelay();
    c.collapsesOnOutsideClick = true;
    c.hapticOnHoverOpen = false;
    c.pointerSampleInterval = 0.05;
    c.fileDragApproachDistance = c.placement == eavesly::NotchPlacement::top ? 72 : 0;
    // Comes after the fields above because it may change them. The pill is fitted as inactive and
    // without housing for now; syncSurfaces applies the presenter settings as soon as the
    // reconcile is through.
    fitConfiguration(c, false, false, display.id);

    eavesly::NotchStyle style;
    style.ink = Qt::black;
    style.shadowColor = Qt::transparent;
    style.shadowRadius = 0;
    style.shadowOffsetY = 0;
    style.foreground = QColor::fromRgbF(0.95f, 0.95f, 0.95f);
    style.colorScheme = eavesly::ColorScheme::dark;

    auto presenter = std::make_unique<eavesly::NotchPresenter>(c, currentMotion(), style,
                                                               std::nullopt, m_environment);
    // The controller follows the screens: it places every pill, and removes the pill of a
    // display that went, so that no pill moves onto another display by itself.
    presenter->setManagesOwnScreenChanges(true);
    // Ties the pill to its own display, which the later lookups by display.id depend on.
    presenter->setPreferredScreenID(display.id);
    eavesly::NotchPresenter* raw = presenter.get();
    QPointer<NotchPanelController> self(this);
    // The hooks are kept by the presenter and outlast this function, so they hold controller and
    // presenter weakly and carry their own copy of the display.
    QPointer<eavesly::NotchPresenter> weak(raw);
    presenter->setOnFileDragEntered(
        [self, display] { return self && self->openFileComposerForDrag(display); });
    presenter->shouldExpand = [self, weak, display](eavesly::NotchExpandReason reason) {
        return self && self->allowsExpansion(display, weak.data(), reason);
    };
    // With the controller gone the answer is yes, the reverse of the hook above: a pill that
    // nobody steers may still close but not open.
    presenter->shouldDismissForOutsideClick = [self, display](eavesly::Point click) {
        return !self || self->allowsOutsideClickDismissal(display, click);
    };
    presenter->setPointerDismissalSuppressed(pointerDismissalSuppressed(display.id));
    // A pill that a full-screen window covered can be seen again: a cue refused then peeks now.
    connect(raw, &eavesly::NotchPresenter::presentationVisibilityChanged, this, [this, weak] {
        // Without a window number there is nothing to compare with the active pill, so the change
        // is ignored.
        if (weak && weak->presentationWindowNumber())
            handleOcclusionChange(*weak->presentationWindowNumber());
    });
    // Phase changes are handled on a later turn, once the change that caused them is complete:
    // a pill collapsed on the way to a peek is by then peeking and left alone.
    connect(
        raw, &eavesly::NotchPresenter::phaseChanged, this,
        [this, weak](eavesly::NotchPhase phase) {
            // The pill can be destroyed between the signal and this turn; weak is then null and
            // the change is dropped.
            if (weak)
                handlePhaseChange(weak, phase);
        },
        Qt::QueuedConnection);
    return presenter;
}

NotchSurfaceContents NotchPanelController::contentsFor(const QString& id)
{
    // A pill builds its contents once: each is a live widget that shows something only while
    // its display is the active one, and holds the controller weakly.
    QPointer<NotchPanelController> self(this);
    NotchSurfaceContents contents;
    // The outer factory returns a widget in every case, an empty one once the controller is gone,
    // while the inner one returns null then. The widget has no parent yet, so whoever calls the
    // factory must take ownership.
    contents.collapsed = [self, id]() -> QWidget* {
        if (!self)
            return new QWidget;
        return new NotchDisplayContent(self->m_surfaces.active(), id, [self, id]() -> QWidget* {
            if (!self)
                return nullptr;
            auto* view = new PinwellCompactView(self->m_language, self->m_model, false, 0);
            view->setApplicationIcons(self->m_views.applicationIcons);
            // The layout depends on the display's placement and housing, so it is worked out for
            // this pill's id and not for the active one.
            self->applyCompactLayout(view, id);
            return view;
        });
    };
    contents.expanded = [self, id]() -> QWidget* {
        if (!self)
            return new QWidget;
        return new NotchDisplayContent(self->m_surfaces.active(), id, [self] {
            return self ? self->makeExpandedContent() : nullptr;
        });
    };
    return contents;
}

QWidget* NotchPanelController::makeExpandedContent()
{
    QPointer<NotchPanelController> self(this);
    // The notice may be null. The root view is passed as a factory, so that this widget creates it
    // under a parent of its choosing.
    return new NotchExpandedContent(
        m_language, m_updateNotice, [self](QWidget* parent) -> QWidget* {
            if (!self)
                return new QWidget(parent);
            return new NotchRootView(self->m_language, self->m_model, self->m_views, parent);
        });
}

void NotchPanelController::handleDisplayStateChange()
{
    const NotchDisplayState state = m_model.displayState();
    // Must come first: it collapses the active pill when a notice is rendered, and would otherwise
    // undo the peek or expansion made below.
    if (state != NotchDisplayState::hidden)
        deferUpdateNoticeForCueExpansion();
    if (state == NotchDisplayState::peeking) {
        showPeekOnActiveSurface(m_model.state().kind() != NotchState::Kind::attached, false);
    } else {
        // The peek is over, so a pending retry is stopped and the next peek starts again with a
        // full count.
        m_peekReadiness.forgetSurface();
        resetPeekRetries();
        if (state == NotchDisplayState::expanded) {
            // A pill the person already opened keeps the reason it opened for.
            if (auto* presenter = activePresenter();
                presenter && presenter->phase() != eavesly::NotchPhase::expanded)
                presenter->expand(eavesly::NotchExpandReason::programmatic);
        } else {
            // Goes through every pill and not just the active one, since a pill on another display
            // may have been left open.
            for (const auto& [id, presenter] : m_surfaces.surfaces())
                if (presenter->phase() != eavesly::NotchPhase::collapsed)
                    presenter->collapse();
            // The capture ends when the model hides. If showNotch is off, the sync posted next
            // finds notchVisible false and the pills can go. It is posted and not called because
            // syncSurfaces itself dismisses the model, which can lead straight back here.
            m_explicitCapturePresented = false;
            later(&NotchPanelController::syncSurfaces);
        }
    }
    later(&NotchPanelController::presentUpdateNoticeIfPossible);
}

void NotchPanelController::handleStateChange()
{

    applyPresenterSettings();
    refreshPresenterConfigurations(true);
    eavesly::NotchPresenter* active = activePresenter();
    // A presented notice keeps the pill open although the model is asleep, so it is excluded here.
    if (m_model.state().kind() == NotchState::Kind::sleeping &&
        m_model.displayState() == NotchDisplayState::hidden && !noticePresented()) {
        if (active)
            active->collapse();
    } else if (m_model.displayState() == NotchDisplayState::expanded && active &&
               active->phase() != eavesly::NotchPhase::expanded) {
        active->expand(eavesly::NotchExpandReason::programmatic);
    }
    // After the expansion above, so that the keyboard is held by a pill that has already been told
    // to open.
    holdKeysForComposer();
    presentUpdateNoticeIfPossible();
}

void NotchPanelController::holdKeysForComposer()
{
    const NotchState& state = m_model.state();
    const auto* attaching = std::get_if<NotchState::Attaching>(&state.value);
    // Attaching counts as typing except for a file: a link attachment holds the keys, a file
    // attachment does not. The pointer is null in every other state, hence the test before it is
    // read.
    const bool typing = state.kind() == NotchState::Kind::enteringNote ||
                        (attaching && attaching->type != AttachmentType::file);
    eavesly::NotchPresenter* active = activePresenter();
    if (typing && m_model.displayState() == NotchDisplayState::expanded && active)
        active->holdKeyboard();
}

void NotchPanelController::followContextDisplay()
{
    // The pill follows the context only while nothing is open. One that is expanded, for instance
    // by the notice, stays on its display; with no active pill at all the move goes ahead.
    eavesly::NotchPresenter* active = activePresenter();
    if (m_model.displayState() == NotchDisplayState::hidden &&
        (!active || active->phase() != eavesly::NotchPhase::expanded))
        moveToContextDisplay();
}

void NotchPanelController::handlePhaseChange(eavesly::NotchPresenter* presenter,
                                             eavesly::NotchPhase phase)
{
    // Reports from a pill that is no longer the active one are dropped too, since its closing must
    // not dismiss what another display shows.
    if (presenter != activePresenter() || presenter->phase() != phase)
        return;
    // While a notice is rendered, opening and closing concern the notice and not the model.
    // hideUpdateNotice clears the presented flag before it collapses the pill, so that collapse is
    // not taken for the person dismissing the notice.
    if (noticeRendered()) {
        if (phase == eavesly::NotchPhase::collapsed && m_updateNotice->isPresented())
            m_updateNotice->dismiss();
        return;
    }
    // A pill the person opened (hover, click) opens the model's content; one that closed on its
    // own (pointer left, outside click, the peek ran out) puts the model to rest.
    if (phase == eavesly::NotchPhase::collapsed &&
        m_model.displayState() != NotchDisplayState::hidden)
        m_model.dismiss();
    else if (phase == eavesly::NotchPhase::expanded) {
        m_model.pillWaking().expandFromPeek();
        holdKeysForComposer();
    }
}

void NotchPanelController::moveToContextDisplay()
{
    activateDisplayOf(m_model.currentContext().displayIdentifier);
}

void NotchPanelController::activateDisplayOf(const std::optional<QString>& displayKey)
{
    // If no connected target suits the key, the active display stays as it was.
    if (auto id = NotchDisplay::preferredID(displayKey, m_surfaces.targets()))
        m_surfaces.activate(*id);
}

bool NotchPanelController::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::Expose) {
        // Any window of the program can arrive here; handleOcclusionChange compares the number and
        // ignores all but the active pill's window.
        if (auto* window = qobject_cast<QWindow*>(watched))
            handleOcclusionChange(quint64(window->winId()));
        return false;
    }
    if (type != QEvent::Show && type != QEvent::Hide)
        return false;
    // The program's own popups (menus, the custom-time picker) are interaction holds. Each
    // popup counts once, and its hold ends when it hides or goes, so no hold can stick. It ends
    // one turn later: the pointer's press that chose an item reaches the pills after the popup
    // has closed, and must still count as a press inside the hold, not as a click outside.
    if (type == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->windowType() == Qt::Popup && !m_openPopups.contains(widget)) {
            m_openPopups.insert(widget);
            // Covers a popup destroyed without a Hide. By then the widget is only a key into the
            // set and must not be called. Each showing adds another connection, but the first
            // removal wins and the rest find nothing, so a hold is released once.
            connect(widget, &QObject::destroyed, this, [this, widget] {
                if (m_openPopups.remove(widget))
                    later(&NotchPanelController::endInteractionHold);
            });
            // Begins at once, unlike the release, so that the pill is already held when the
            // pointer moves onto the popup.
            beginInteractionHold();
        }
    } else if (m_openPopups.remove(watched)) {
        later(&NotchPanelController::endInteractionHold);
    }
    return false;
}

// Seconds as a fraction, 1500 milliseconds giving 1.5. The clock is monotonic, so setting the
// system time does not shift the peek block or its retries.
double NotchPanelController::uptime() const
{
    return std::chrono::duration<double>(m_environment.clock->monotonic()).count();
}

} // namespace pinwell
