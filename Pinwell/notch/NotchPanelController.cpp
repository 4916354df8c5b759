#include "Pinwell/notch/NotchPanelController.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/NotchDisplayContent.h"
#include "Pinwell/notch/NotchExpandedContent.h"
#include "Pinwell/notch/NotchRootView.h"
#include "Pinwell/notch/PinwellCompactView.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPointer>
#include <cmath>

namespace pinwell {

namespace {

eavesly::Size idleSize(IdleNotchSize size)
{
    return size == IdleNotchSize::compact ? eavesly::Size{100, 22} : eavesly::Size{190, 28};
}

eavesly::Size composerSize(NotchSize size)
{
    switch (size) {
    case NotchSize::compact:
        return {590, 174};
    case NotchSize::standard:
        return {660, 190};
    case NotchSize::spacious:
        return {740, 190};
    case NotchSize::extraWide:
        return {820, 190};
    }
    return {590, 174};
}

double measureTextWidth(const QString& text)
{
    QFont font = windowTextFont(PinwellTextStyle::navigationMedium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.15);
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

} // namespace

NotchPanelController::NotchPanelController(Services services, QObject* parent)
    : QObject(parent), m_model(services.model), m_preferences(services.preferences),
      m_language(services.language), m_updateNotice(services.updateNotice), m_views(services.views),
      m_environment(services.environment), m_screens(std::move(services.screens))
{
    auto& model = m_model;
    auto& prefs = m_preferences;
    const auto sync = [this] { syncSurfaces(); };
    const auto settings = [this] { applyPresenterSettings(); };
    connect(m_environment.screens, &eavesly::ScreenProvider::screenParametersChanged, this, sync,
            Qt::QueuedConnection);
    connect(&model, &NotchViewModel::displayStateChanged, this,
            &NotchPanelController::handleDisplayStateChange);
    connect(&model, &NotchViewModel::stateChanged, this, settings, Qt::QueuedConnection);
    connect(&model, &NotchViewModel::isPeekHoveredChanged, this,
            &NotchPanelController::refreshPresenterConfigurations);
    connect(&model, &NotchViewModel::isSavingChanged, this, settings, Qt::QueuedConnection);
    for (auto signal : {&PinwellPreferences::showNotchChanged, &PinwellPreferences::isPausedChanged,
                        &PinwellPreferences::notchDisplayModeChanged})
        connect(&prefs, signal, this, sync, Qt::QueuedConnection);
    for (auto signal :
         {&PinwellPreferences::notchSizeChanged, &PinwellPreferences::hoverOpenDelayChanged,
          &PinwellPreferences::autoCloseDelayChanged, &PinwellPreferences::showInFullScreenChanged,
          &PinwellPreferences::notchPlacementChanged, &PinwellPreferences::autoHideNotchChanged,
          &PinwellPreferences::idleNotchSizeChanged,
          &PinwellPreferences::externalNotchSizingChanged})
        connect(&prefs, signal, this, settings, Qt::QueuedConnection);
    for (auto signal :
         {&NotchViewModel::noteDraftChanged, &NotchViewModel::linkDraftChanged,
          &NotchViewModel::linkMessageDraftChanged, &NotchViewModel::checklistDraftsChanged,
          &NotchViewModel::fileMessageDraftChanged, &NotchViewModel::fileDraftURLChanged})
        connect(&model, signal, this, settings, Qt::QueuedConnection);

    if (qApp)
        qApp->installEventFilter(this);
    QPointer<NotchPanelController> self(this);
    const auto focus = [self] {
        if (self && self->activePresenter())
            self->activePresenter()->expand(eavesly::NotchExpandReason::click);
    };
    model.requestTextFocus = focus;
    model.requestInteractionFocus = focus;
    model.beginReminderInteraction = [self] {
        if (self)
            self->beginInteractionHold();
    };
    model.endReminderInteraction = [self] {
        if (self)
            self->endInteractionHold();
    };
    model.requestPassivePeek = [self] { return self && self->showPassivePeek(); };
    model.requestCaptureHintPeek = [self] { return self && self->showCaptureHintPeek(); };
}

NotchPanelController::~NotchPanelController()
{
    if (qApp)
        qApp->removeEventFilter(this);
    m_model.beginReminderInteraction = {};
    m_model.endReminderInteraction = {};
    m_model.requestTextFocus = {};
    m_model.requestInteractionFocus = {};
    m_model.requestPassivePeek = {};
    m_model.requestCaptureHintPeek = {};
}

std::vector<NotchDisplay> NotchPanelController::connectedDisplays() const
{
    return NotchDisplay::connectedDisplays(m_screens());
}

eavesly::NotchPresenter* NotchPanelController::activePresenter() const
{
    const auto& id = m_surfaces.activeID();
    return id ? m_surfaces.surface(*id) : nullptr;
}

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
    if (!visible)
        m_model.dismiss();
    const std::optional<QString> previous = m_surfaces.activeID();
    m_surfaces.reconcile(
        {connectedDisplays(), m_preferences.notchDisplayMode(), visible,
         m_model.currentContext().displayIdentifier, m_preferences.showInFullScreen()},
        [this](const NotchDisplay& d) { return makePresenter(d); },
        [this](const QString& id) { return contentsFor(id); });
    applyPresenterSettings();
    if (m_surfaces.activeID() != previous) {
        if (m_model.displayState() == NotchDisplayState::peeking)
            showPeekOnActiveSurface(m_model.state().kind() != NotchState::Kind::attached, false);
        else if (m_model.displayState() == NotchDisplayState::expanded && activePresenter())
            activePresenter()->expand(eavesly::NotchExpandReason::programmatic);
    }
    if (visible && activePresenter() && activePresenter()->isInstalled())
        m_model.refreshForCurrentContext();
}

std::unique_ptr<eavesly::NotchPresenter>
NotchPanelController::makePresenter(const NotchDisplay& display)
{
    eavesly::NotchConfiguration configuration = eavesly::NotchConfiguration::standard();
    configuration.placement = m_preferences.effectiveNotchPlacement();
    configuration.matchesPhysicalNotchWhenIdle = true;
    configuration.scalesPeekSurface = false;
    fitConfiguration(configuration, false, display.id);
    auto presenter = std::make_unique<eavesly::NotchPresenter>(
        configuration, std::nullopt, eavesly::NotchStyle::standard(), display.id, m_environment);
    presenter->setManagesOwnScreenChanges(false);
    eavesly::NotchPresenter* raw = presenter.get();
    connect(raw, &eavesly::NotchPresenter::phaseChanged, this,
            [this, raw](eavesly::NotchPhase phase) { handlePresenterPhase(raw, phase); });
    return presenter;
}

NotchSurfaceContents NotchPanelController::contentsFor(const QString& id)
{
    // Each content holds the controller weakly and shows something only while its display is
    // the active one.
    QPointer<NotchPanelController> self(this);
    NotchSurfaceContents contents;
    contents.collapsed = [self, id]() -> QWidget* {
        if (!self)
            return new QWidget;
        return new NotchDisplayContent(self->m_surfaces.active(), id, [self]() -> QWidget* {
            if (!self)
                return nullptr;
            const bool bottom =
                self->m_preferences.effectiveNotchPlacement() != eavesly::NotchPlacement::top;
            return new PinwellCompactView(self->m_model, bottom, 0);
        });
    };
    contents.expanded = [self, id]() -> QWidget* {
        if (!self)
            return new QWidget;
        return new NotchDisplayContent(self->m_surfaces.active(), id, [self]() -> QWidget* {
            if (!self)
                return nullptr;
            return new NotchExpandedContent(self->m_updateNotice, [self](QWidget* parent) {
                return new NotchRootView(self->m_language, self->m_model, self->m_views, parent);
            });
        });
    };
    return contents;
}

void NotchPanelController::fitConfiguration(eavesly::NotchConfiguration& configuration, bool active,
                                            const QString& id) const
{
    const std::vector<NotchDisplay> displays = connectedDisplays();
    auto display = std::find_if(displays.begin(), displays.end(),
                                [&](const NotchDisplay& d) { return d.id == id; });
    const ExternalNotchSizing sizing =
        m_preferences.notchSizing(id, NotchDisplay::usesMainDisplaySizing(displays, id));
    configuration.plainDisplayIdleSize = idleSize(sizing.idle);
    configuration.expandedSize = composerSize(sizing.composer);
    const double widthCap = configuration.expandedSize.width;

    double canvas = 600;
    if (display != displays.end())
        canvas = std::max(160.0, display->visibleFrame.height - 100);
    configuration.expandedCanvasHeight = std::min(canvas, 420.0);
    configuration.animatesExpandedSize = false;

    const bool attached = m_model.state().kind() == NotchState::Kind::attached;
    // No Linux display has a camera housing, laptop panels included: the title is measured on
    // every active display so that it is never clipped.
    const bool measured = display != displays.end() && active;
    if (measured) {
        const double title = measureTextWidth(m_model.localizedSleepingTitle()) + 97;
        std::optional<double> summary;
        if (const auto* a = std::get_if<NotchState::Attached>(&m_model.state().value))
            summary = measureTextWidth(LanguageStore::localized(a->summary)) + 37;
        double width = 260;
        if (title >= 260)
            width = std::min(std::max(title, summary.value_or(0)), widthCap);
        else if (summary && *summary >= 260)
            width = std::min(*summary, widthCap);
        if (attached && m_model.leaveItThereConfirmation())
            width = std::min(width + 18, widthCap);
        configuration.peekSurfaceWidth = width;
    } else {
        configuration.peekSurfaceWidth = std::nullopt;
    }
    configuration.peekHorizontalOffset = 0;
    configuration.collapsedWidth =
        eavesly::NotchCollapsedWidth::fixed(configuration.plainDisplayIdleSize.width);
    configuration.peekHeight = active && attached ? 28 : 35;
    configuration.expandedContentInsetsOverride = eavesly::EdgeInsets{
        configuration.placement != eavesly::NotchPlacement::top ? 12.0 : 0.0, 32, 12, 32};
}

void NotchPanelController::applyPresenterSettings()
{
    const bool noDraft =
        m_model.noteDraft().isEmpty() && m_model.linkDraft().isEmpty() &&
        m_model.linkMessageDraft().isEmpty() &&
        std::all_of(m_model.checklistDrafts().begin(), m_model.checklistDrafts().end(),
                    [](const QString& s) { return s.isEmpty(); }) &&
        !m_model.fileDraftURL() && m_model.fileMessageDraft().isEmpty() && !m_model.failedSave();
    for (const auto& [id, presenter] : m_surfaces.surfaces()) {
        eavesly::NotchConfiguration c = presenter->configuration();
        c.placement = m_preferences.effectiveNotchPlacement();
        c.fileDragApproachDistance = c.placement == eavesly::NotchPlacement::top ? 72 : 0;
        c.hidesIdleSurface = m_preferences.autoHideNotch() || !m_preferences.showNotch();
        c.hoverOpenDelay = m_preferences.hoverOpenDelay();
        c.expandedPointerExitDelay = m_preferences.autoCloseDelay();
        const bool shelf = m_surfaces.activeID() == id && m_model.showsFileShelf();
        c.collapsesOnPointerExit =
            noDraft && !m_explicitCapturePresented && !shelf && !m_model.isSaving();
        c.collapsesOnOutsideClick = !shelf && !m_model.isSaving();
        fitConfiguration(c, m_surfaces.activeID() == id, id);
        c.expandsOnHover = m_hoverExpansionEnabled && m_preferences.showNotch() &&
                           !m_preferences.isPaused() && m_contextInteractionAllowed &&
                           m_interactionHoldCount == 0;
        presenter->setConfiguration(c);
        presenter->setPointerDismissalSuppressed(
            m_interactionHoldCount > 0 ||
            (m_surfaces.activeID() == id && m_model.showsFileShelf()));
        presenter->setVisibleInFullScreen(m_preferences.showInFullScreen());
    }
    for (const auto& [id, presenter] : m_surfaces.surfaces())
        presenter->refreshPlacement();
}

void NotchPanelController::refreshPresenterConfigurations()
{
    for (const auto& [id, presenter] : m_surfaces.surfaces()) {
        eavesly::NotchConfiguration c = presenter->configuration();
        fitConfiguration(c, m_surfaces.activeID() == id, id);
        presenter->setConfiguration(c);
    }
}

void NotchPanelController::collapseAndResumeHoverLater()
{
    m_hoverExpansionEnabled = false;
    m_explicitCapturePresented = false;
    m_model.dismiss();
    for (const auto& [id, presenter] : m_surfaces.surfaces())
        presenter->collapse();
    applyPresenterSettings();
    if (!m_hoverResume) {
        m_hoverResume = m_environment.clock->makeTimer();
        m_hoverResume->setSingleShot(true);
        m_hoverResume->onTimeout = [this] {
            m_hoverExpansionEnabled = true;
            applyPresenterSettings();
        };
    }
    m_hoverResume->start(std::chrono::milliseconds(600));
}

void NotchPanelController::openComposer(const PinwellContext& place)
{
    if (m_preferences.isPaused() || m_onboardingIsPresented)
        return;
    m_explicitCapturePresented = true;
    syncSurfaces();
    moveToContextDisplay();
    m_model.openComposer(place, true);
    if (activePresenter())
        activePresenter()->expand(eavesly::NotchExpandReason::click);
    applyPresenterSettings();
}

void NotchPanelController::openComposerWithChecklist(const QUuid& cueID)
{
    if (m_preferences.isPaused() || m_onboardingIsPresented)
        return;
    m_explicitCapturePresented = true;
    syncSurfaces();
    m_model.openComposerWithChecklist(cueID);
    if (activePresenter())
        activePresenter()->expand(eavesly::NotchExpandReason::click);
    applyPresenterSettings();
}

void NotchPanelController::beginInteractionHold()
{
    ++m_interactionHoldCount;
    applyPresenterSettings();
}

void NotchPanelController::endInteractionHold()
{
    m_interactionHoldCount = std::max(0, m_interactionHoldCount - 1);
    applyPresenterSettings();
}

bool NotchPanelController::eventFilter(QObject* watched, QEvent* event)
{
    // The program's own popups (menus, the custom-time picker) are interaction holds. Each
    // popup counts once, and its hold ends when it hides or goes, so no hold can stick.
    const auto type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide)
        return false;
    if (type == QEvent::Show) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->windowType() == Qt::Popup && !m_openPopups.contains(widget)) {
            m_openPopups.insert(widget);
            connect(widget, &QObject::destroyed, this, [this, widget] {
                if (m_openPopups.remove(widget))
                    endInteractionHold();
            });
            beginInteractionHold();
        }
    } else if (m_openPopups.remove(watched)) {
        endInteractionHold();
    }
    return false;
}

void NotchPanelController::moveToContextDisplay()
{
    if (auto id = NotchDisplay::preferredID(m_model.currentContext().displayIdentifier,
                                            m_surfaces.targets()))
        m_surfaces.activate(*id);
}

bool NotchPanelController::peeksAllowed() const
{
    return !m_onboardingIsPresented && m_preferences.showNotch() && !m_preferences.isPaused() &&
           m_preferences.contextPeeks();
}

double NotchPanelController::uptime() const
{
    return std::chrono::duration<double>(m_environment.clock->monotonic()).count();
}

bool NotchPanelController::showPassivePeek()
{
    if (!peeksAllowed())
        return false;
    moveToContextDisplay();
    refreshPresenterConfigurations();
    eavesly::NotchPresenter* presenter = activePresenter();
    bool visible = false;
    if (presenter && presenter->isInstalled()) {
        presenter->preparePeekWindow();
        visible = presenter->isPresentationVisible();
    }
    const std::optional<const eavesly::NotchPresenter*> identity =
        presenter ? std::optional<const eavesly::NotchPresenter*>(presenter) : std::nullopt;
    if (m_peekReadiness.allowsPeek(identity, visible, uptime())) {
        if (showPeekOnActiveSurface(true, true)) {
            resetPeekRetries();
            return true;
        }
        presenter->collapse();
    }
    schedulePeekRetry();
    return false;
}

bool NotchPanelController::showCaptureHintPeek()
{
    if (!peeksAllowed() || !m_contextInteractionAllowed)
        return false;
    moveToContextDisplay();
    refreshPresenterConfigurations();
    return showPeekOnActiveSurface(true, false);
}

bool NotchPanelController::showPeekOnActiveSurface(bool interactive, bool requireVisible)
{
    eavesly::NotchPresenter* presenter = activePresenter();
    if (!presenter || !presenter->isInstalled())
        return false;
    if (presenter->phase() == eavesly::NotchPhase::peeking &&
        (!requireVisible || presenter->isPresentationVisible()))
        return true;
    presenter->showPeek(interactive);
    if (presenter->phase() != eavesly::NotchPhase::peeking)
        return false;
    return !requireVisible || presenter->isPresentationVisible();
}

void NotchPanelController::schedulePeekRetry()
{
    if ((m_peekRetry && m_peekRetry->isActive()) || m_peekRetriesRemaining < 1 || !m_hasStarted ||
        !peeksAllowed() || m_model.displayState() == NotchDisplayState::expanded)
        return;
    --m_peekRetriesRemaining;
    if (!m_peekRetry) {
        m_peekRetry = m_environment.clock->makeTimer();
        m_peekRetry->setSingleShot(true);
        m_peekRetry->onTimeout = [this] { m_model.refreshForCurrentContext(); };
    }
    const auto delay = std::chrono::duration<double>(m_peekReadiness.retryDelay(uptime()));
    m_peekRetry->start(std::chrono::ceil<std::chrono::milliseconds>(delay));
}

void NotchPanelController::resetPeekRetries()
{
    if (m_peekRetry)
        m_peekRetry->stop();
    m_peekRetriesRemaining = 3;
}

void NotchPanelController::handleWake()
{
    handleApplicationActivation();
    syncSurfaces();
}

void NotchPanelController::handleApplicationActivation()
{
    m_peekReadiness.blockFrom(uptime());
    m_peekRetriesRemaining = 3;
    schedulePeekRetry();
}

void NotchPanelController::handleDisplayStateChange()
{
    const NotchDisplayState state = m_model.displayState();
    if (state == NotchDisplayState::peeking)
        return;
    m_peekReadiness.forgetSurface();
    resetPeekRetries();
    if (state == NotchDisplayState::expanded) {
        if (auto* presenter = activePresenter();
            presenter && presenter->phase() != eavesly::NotchPhase::expanded)
            presenter->expand(eavesly::NotchExpandReason::programmatic);
        return;
    }
    for (const auto& [id, presenter] : m_surfaces.surfaces())
        if (presenter->phase() != eavesly::NotchPhase::collapsed)
            presenter->collapse();
    if (std::exchange(m_explicitCapturePresented, false) && !notchVisible())
        QMetaObject::invokeMethod(this, &NotchPanelController::syncSurfaces, Qt::QueuedConnection);
}

void NotchPanelController::handlePresenterPhase(eavesly::NotchPresenter* presenter,
                                                eavesly::NotchPhase phase)
{
    if (presenter != activePresenter())
        return;
    // The pill closed on its own (pointer left, outside click, the peek ran out): the model
    // rests too.
    if (phase == eavesly::NotchPhase::collapsed &&
        m_model.displayState() != NotchDisplayState::hidden)
        m_model.dismiss();
}

} // namespace pinwell
