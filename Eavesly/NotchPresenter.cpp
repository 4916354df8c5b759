#include "NotchPresenter.h"

#include "Eavesly/NotchContainer.h"
#include "Eavesly/NotchFileDragApproach.h"
#include "Eavesly/NotchHostingView.h"
#include "Eavesly/NotchHoverGate.h"
#include "Eavesly/NotchPanel.h"
#include "Eavesly/NotchPointerMonitor.h"
#include "Eavesly/detail/Seconds.h"

#include <cmath>

namespace eavesly {

namespace {

constexpr double defaultHoverOpenDelay = 0.15;
constexpr double defaultHoverCancelGrace = 0.1;

NotchGeometry initialGeometry(const ScreenProvider& screens, const std::optional<QString>& id)
{
    const auto screen = notch_preferred(screens.screenList(), id);
    return screen ? NotchGeometry(*screen) : NotchGeometry();
}

} // namespace

NotchPresenter::NotchPresenter(NotchConfiguration configuration, std::optional<NotchMotion> motion,
                               NotchStyle style, std::optional<QString> preferredScreenID,
                               NotchEnvironment environment, QObject* parent)
    : QObject(parent), m_environment(environment),
      m_geometry(initialGeometry(*environment.screens, preferredScreenID)),
      m_configuration(std::move(configuration)),
      m_motion(motion ? *motion : NotchMotion::resolved(NotchMotion::standard())),
      m_style(std::move(style)), m_preferredScreenID(std::move(preferredScreenID)),
      m_pointerMonitor(std::make_unique<NotchPointerMonitor>(
          *environment.pointerEvents, *environment.pointer, *environment.clock))
{
}

NotchPresenter::~NotchPresenter()
{
    uninstall();
}

// MARK: Properties

void NotchPresenter::setConfiguration(const NotchConfiguration& configuration,
                                      const std::optional<Animation>& animation)
{
    const NotchConfiguration previous = m_configuration;
    if (configuration != previous) {
        m_configuration = configuration;
        m_configurationAnimation = animation;
        emit configurationChanged(previous);
        m_configurationAnimation.reset();
    }
    if (m_panel && previous.expandedCanvasHeight.has_value() !=
                       configuration.expandedCanvasHeight.has_value()) {
        // The sample interval depends on the canvas.
        m_pointerMonitor->stop();
        startPointerTracking();
    }
    if (!configuration.collapsesOnPointerExit)
        m_pointerExitTask.reset();
    hoverGate().openDelay = configuration.hoverOpenDelay;
    hoverGate().cancelGrace = configuration.hoverCancelGrace;
    const double c = m_geometry.collapsedHeight;
    if (previous.placement != configuration.placement ||
        previous.plainDisplayIdleSize != configuration.plainDisplayIdleSize ||
        previous.windowSize(c, m_style) != configuration.windowSize(c, m_style))
        refreshPlacement();
    if (configuration.expandedCanvasHeight && m_panel)
        updateMousePassThrough();
    syncInputRegion();
}

void NotchPresenter::setMotion(const NotchMotion& motion)
{
    if (motion == m_motion)
        return;
    m_motion = motion;
    emit motionChanged();
}

void NotchPresenter::setStyle(const NotchStyle& style)
{
    const NotchStyle previous = m_style;
    if (style != previous) {
        m_style = style;
        emit styleChanged();
    }
    const double c = m_geometry.collapsedHeight;
    if (m_configuration.windowSize(c, previous) != m_configuration.windowSize(c, style))
        refreshPlacement();
    syncInputRegion();
}

void NotchPresenter::setPreferredScreenID(const std::optional<QString>& id)
{
    if (id == m_preferredScreenID)
        return;
    m_preferredScreenID = id;
    emit preferredScreenIDChanged();
    refreshPlacement();
}

void NotchPresenter::setManagesOwnScreenChanges(bool manages)
{
    if (manages == m_managesOwnScreenChanges)
        return;
    m_managesOwnScreenChanges = manages;
    emit managesOwnScreenChangesChanged();
}

void NotchPresenter::setOnFileDragEntered(std::function<bool()> hook)
{
    m_onFileDragEntered = std::move(hook);
    emit onFileDragEnteredChanged();
}

void NotchPresenter::assignGeometry(const NotchGeometry& geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    emit geometryChanged();
}

void NotchPresenter::setPhase(NotchPhase phase)
{
    if (phase != m_phase) {
        m_phase = phase;
        emit phaseChanged(phase);
    }
    syncInputRegion();
}

void NotchPresenter::setExpandReason(std::optional<NotchExpandReason> reason)
{
    if (reason == m_expandReason)
        return;
    m_expandReason = reason;
    emit expandReasonChanged();
}

// MARK: Installation and placement

std::optional<Screen> NotchPresenter::resolveScreen() const
{
    const ScreenList list = m_environment.screens->screenList();
    if (m_managesOwnScreenChanges && m_preferredScreenID) {
        for (const auto& screen : list.screens)
            if (notch_stableID(screen) == *m_preferredScreenID)
                return screen;
        return std::nullopt;
    }
    return notch_preferred(list, m_preferredScreenID);
}

NotchGeometry NotchPresenter::geometryFor(const Screen& screen) const
{
    NotchGeometry measured(screen);
    if (m_configuration.placement == NotchPlacement::top && measured.hasPhysicalNotch)
        return measured;
    const Size idle = m_configuration.plainDisplayIdleSize;
    return NotchGeometry(screen.frame, idle.height, idle.width, false);
}

Rect NotchPresenter::panelFrameFor(const Screen& screen) const
{
    const Size size = m_configuration.windowSize(m_geometry.collapsedHeight, m_style);
    const Rect f = windowFrame(m_configuration.placement, screen.frame, screen.visibleFrame, size);
    double x = f.minX();
    if (m_configuration.matchesPhysicalNotchWhenIdle &&
        m_configuration.placement == NotchPlacement::top && m_geometry.physicalNotchRect) {
        x = m_geometry.physicalNotchRect->midX() - f.width / 2;
        x = std::max(x, screen.frame.minX());
        x = std::min(x, screen.frame.maxX() - f.width);
    }
    return {x, f.minY(), f.width, f.height};
}

void NotchPresenter::refreshPlacement()
{
    if (!m_panel)
        return;
    const auto screen = resolveScreen();
    if (!screen)
        return;
    assignGeometry(geometryFor(*screen));
    const Rect frame = panelFrameFor(*screen);
    if (m_panel->frame() != frame)
        m_panel->setFrame(frame);
    else
        m_panel->followDesktopSpace();
    syncInputRegion();
}

void NotchPresenter::install(ContentFactory collapsed, ContentFactory expanded)
{
    if (m_panel)
        return;
    const auto screen = resolveScreen();
    if (!screen)
        return;
    assignGeometry(geometryFor(*screen));
    auto* container = new NotchContainer(this, std::move(collapsed), std::move(expanded),
                                         *m_environment.clock, *m_environment.compositing);
    auto* hosting = new NotchHostingView(container);
    hosting->contentRectProvider = [self =
                                        QPointer<NotchPresenter>(this)]() -> std::optional<Rect> {
        if (!self || !self->m_panel)
            return std::nullopt;
        const Rect frame = self->m_panel->frame();
        return self->interactiveRect(Rect(0, 0, frame.width, frame.height));
    };
    m_panel =
        std::make_unique<NotchPanel>(panelFrameFor(*screen), *m_environment.screens,
                                     *m_environment.compositing, m_environment.fullScreenWindows);
    connect(m_panel.get(), &NotchPanel::occlusionChanged, this,
            &NotchPresenter::presentationVisibilityChanged);
    m_panel->setKeyboardServices(m_environment.keyboardHold, m_environment.clock);
    m_container = container;
    m_panel->setContentView(hosting);
    syncInputRegion();
    m_panel->showOnTop();
    startPointerTracking();
    if (!m_managesOwnScreenChanges)
        observeScreenChanges();
}

void NotchPresenter::uninstall()
{
    if (m_peekTask)
        m_peekTask->stop();
    if (m_pointerExitTask)
        m_pointerExitTask->stop();
    hoverGate().cancelImmediately();
    m_pointerMonitor->stop();
    if (m_screenObserver) {
        disconnect(m_screenObserver);
        m_screenObserver = {};
    }
    if (m_panel) {
        m_panel->hideAndReleaseFocus();
        m_panel.reset();
    }
}

void NotchPresenter::observeScreenChanges()
{
    if (m_screenObserver)
        return;
    m_screenObserver = connect(m_environment.screens, &ScreenProvider::screenParametersChanged,
                               this, &NotchPresenter::handleScreenParametersChange);
}

void NotchPresenter::handleScreenParametersChange()
{
    if (m_preferredScreenID) {
        const auto screens = m_environment.screens->screenList().screens;
        const bool present = std::any_of(screens.begin(), screens.end(), [&](const Screen& s) {
            return notch_stableID(s) == *m_preferredScreenID;
        });
        if (!present) {
            setPreferredScreenID(std::nullopt);
            return;
        }
    }
    refreshPlacement();
}

void NotchPresenter::setVisibleInFullScreen(bool visible)
{
    if (!m_panel)
        return;
    unsigned behavior = m_panel->collectionBehavior();
    if (visible)
        behavior |= NotchPanel::fullScreenAuxiliary;
    else
        behavior &= ~unsigned(NotchPanel::fullScreenAuxiliary);
    m_panel->setCollectionBehavior(behavior);
}

NotchContainer* NotchPresenter::container() const
{
    return m_container;
}

bool NotchPresenter::isPresentationVisible() const
{
    return m_panel && m_panel->isVisible() && m_panel->isOnActiveSpace() &&
           m_panel->isOcclusionVisible();
}

std::optional<quint64> NotchPresenter::presentationWindowNumber() const
{
    if (!m_panel)
        return std::nullopt;
    return m_panel->windowNumber();
}

std::optional<Rect> NotchPresenter::currentPanelFrame() const
{
    if (!m_panel)
        return std::nullopt;
    return m_panel->frame();
}

std::optional<Rect> NotchPresenter::interactiveScreenRect() const
{
    if (!m_panel)
        return std::nullopt;
    return interactiveRect(m_panel->frame());
}

std::optional<Rect> NotchPresenter::physicalIdleRect() const
{
    if (m_phase == NotchPhase::collapsed && m_configuration.matchesPhysicalNotchWhenIdle &&
        m_configuration.placement == NotchPlacement::top && m_geometry.hasPhysicalNotch)
        return m_geometry.physicalNotchRect;
    return std::nullopt;
}

double NotchPresenter::collapsedSurfaceWidth() const
{
    const auto& peekWidth = m_configuration.peekSurfaceWidth;
    if (m_phase == NotchPhase::peeking && peekWidth && std::isfinite(*peekWidth) && *peekWidth > 0)
        return *peekWidth;
    if (const auto idle = physicalIdleRect())
        return idle->width;
    const auto& rule = m_configuration.collapsedWidth;
    if (rule.kind == NotchCollapsedWidth::Kind::wrapCutout)
        return m_geometry.notchWidth + 2 * rule.value;
    return rule.value < 0 || std::isnan(rule.value) ? 0 : rule.value;
}

double NotchPresenter::collapsedGutterWidth() const
{
    const auto& rule = m_configuration.collapsedWidth;
    if (rule.kind == NotchCollapsedWidth::Kind::wrapCutout)
        return rule.value;
    const double gutter = (std::max(rule.value, 0.0) - m_geometry.notchWidth) / 2;
    return gutter < 0 || std::isnan(gutter) ? 0 : gutter;
}

Rect NotchPresenter::interactiveRect(Rect f) const
{
    Rect r;
    if (m_phase == NotchPhase::expanded) {
        r = m_configuration.contentRect(f, m_style);
    } else {
        const double w = collapsedSurfaceWidth() + 2 * m_configuration.collapsedHitPadding;
        double h = m_geometry.collapsedHeight + m_configuration.peekHeight;
        if (m_phase == NotchPhase::collapsed) {
            const auto idle = physicalIdleRect();
            h = idle ? idle->height : m_geometry.collapsedHeight;
        }
        r = Rect(f.midX() - w / 2, f.maxY() - h, w, h);
    }
    r = anchoredHitRect(m_configuration.placement, r, f);
    if (m_phase == NotchPhase::peeking)
        r = r.translated(m_configuration.peekHorizontalOffset, 0);
    return r;
}

void NotchPresenter::syncInputRegion()
{
    if (!m_panel)
        return;
    // The visible collapsed surface takes its own presses, so they never reach the window
    // hidden under it; everything else of an idle panel lets them through.
    m_panel->setSurfaceTakesPresses(m_phase == NotchPhase::collapsed &&
                                    !m_configuration.hidesIdleSurface);
    m_panel->updateInputRegion();
}

// MARK: Phases

void NotchPresenter::expand(NotchExpandReason reason)
{
    if (shouldExpand && !shouldExpand(reason))
        return;
    if (m_peekTask)
        m_peekTask->stop();
    hoverGate().cancelImmediately();
    const NotchPhase previous = m_phase;
    setExpandReason(reason);
    setPhase(NotchPhase::expanded);
    if (previous != NotchPhase::expanded)
        m_pointerHasEnteredSurface = false;
    if (!m_panel)
        return;
    m_panel->setIgnoresMouseEvents(false);
    m_panel->setAcceptsMouseMovedEvents(true);
    if (reason == NotchExpandReason::click)
        m_panel->showOnTopWithFocus();
    else
        m_panel->showOnTop();
}

void NotchPresenter::holdKeyboard()
{
    if (m_panel && m_phase == NotchPhase::expanded)
        m_panel->holdKeyboard();
}

void NotchPresenter::collapse()
{
    if (m_peekTask)
        m_peekTask->stop();
    if (m_pointerExitTask)
        m_pointerExitTask->stop();
    setExpandReason(std::nullopt);
    setPhase(NotchPhase::collapsed);
    m_pointerHasEnteredSurface = false;
    m_peekIsInteractive = true;
    if (!m_panel)
        return;
    m_panel->setIgnoresMouseEvents(true);
    m_panel->setAcceptsMouseMovedEvents(false);
    m_panel->releaseFocus();
}

void NotchPresenter::toggle()
{
    if (m_phase == NotchPhase::expanded)
        collapse();
    else
        expand(NotchExpandReason::click);
}

void NotchPresenter::showPeek(bool interactive)
{
    if (m_peekTask)
        m_peekTask->stop();
    m_pointerExitTask.reset();
    hoverGate().cancelImmediately();
    m_peekIsInteractive = interactive;
    setPhase(NotchPhase::peeking);
    if (!m_panel)
        return;
    m_panel->setIgnoresMouseEvents(!interactive);
    m_panel->setAcceptsMouseMovedEvents(interactive);
    m_panel->releaseFocus();
    m_panel->showOnTop();
}

void NotchPresenter::peek()
{
    if (m_phase != NotchPhase::collapsed)
        return;
    showPeek(true);
    m_peekTask = startTask(m_motion.peekDuration, [this] {
        if (m_phase != NotchPhase::peeking)
            return;
        setPhase(NotchPhase::collapsed);
        // Over a canvas the collapsed pill lets presses through again, not the peek's area.
        updateMousePassThrough();
    });
}

void NotchPresenter::preparePeekWindow()
{
    if (m_panel &&
        !(m_panel->isVisible() && m_panel->isOnActiveSpace() && m_panel->isOcclusionVisible()))
        m_panel->showOnTop();
}

void NotchPresenter::setPointerDismissalSuppressed(bool suppressed)
{
    // When a menu or popover over the surface closes, the pointer is often where its item was,
    // off the surface: the surface stays until the pointer has been on it again, as after a
    // command opened it.
    if (m_pointerDismissalSuppressed && !suppressed)
        m_pointerHasEnteredSurface = false;
    m_pointerDismissalSuppressed = suppressed;
    if (suppressed) {
        m_pointerExitTask.reset();
        hoverGate().cancelImmediately();
    }
}

// MARK: Pointer handling

NotchHoverGate& NotchPresenter::hoverGate()
{
    if (!m_hoverGate)
        m_hoverGate = std::make_unique<NotchHoverGate>(
            defaultHoverOpenDelay, defaultHoverCancelGrace, *m_environment.clock);
    return *m_hoverGate;
}

std::unique_ptr<pinwell::platform::Timer> NotchPresenter::startTask(double seconds,
                                                                    std::function<void()> body)
{
    auto timer = m_environment.clock->makeTimer();
    timer->setSingleShot(true);
    timer->onTimeout = std::move(body);
    timer->start(detail::toMilliseconds(seconds));
    return timer;
}

void NotchPresenter::startPointerTracking()
{
    hoverGate().openDelay = m_configuration.hoverOpenDelay;
    hoverGate().cancelGrace = m_configuration.hoverCancelGrace;
    const QPointer<NotchPresenter> self(this);
    hoverGate().onOpen = [self] {
        if (self)
            self->openFromHover();
    };
    const double interval =
        m_configuration.expandedCanvasHeight ? 0 : m_configuration.pointerSampleInterval;
    m_pointerMonitor->start(
        interval,
        [self](Point p) {
            if (self)
                self->handlePointerMove(p);
        },
        [self](Point p) {
            if (self)
                self->handlePointerClick(p);
        });
}

bool NotchPresenter::isInsideHitRect(Point p) const
{
    return m_panel && NotchGeometry::contains(interactiveRect(m_panel->frame()), p);
}

bool NotchPresenter::fileDragApproaches(Point p) const
{
    const Rect zone = NotchFileDragApproach::rect(interactiveRect(m_panel->frame()),
                                                  m_configuration.fileDragApproachDistance);
    return NotchGeometry::contains(zone, p) && m_phase != NotchPhase::expanded &&
           m_configuration.expandsOnHover && m_environment.pointer->isLeftButtonDown() &&
           m_environment.pointer->dragOffersFileURL() && m_onFileDragEntered &&
           m_onFileDragEntered();
}

void NotchPresenter::handlePointerMove(Point p)
{
    if (!m_panel)
        return;
    const bool inside = isInsideHitRect(p);
    if (fileDragApproaches(p)) {
        expand(NotchExpandReason::programmatic);
        return;
    }
    switch (m_phase) {
    case NotchPhase::collapsed:
        // A surface under a full-screen window is not there for the pointer to find.
        if (m_configuration.expandsOnHover) {
            if (inside && !m_panel->isUnderFullScreen())
                hoverGate().pointerEntered();
            else
                hoverGate().pointerExited();
        }
        break;
    case NotchPhase::expanded:
        if (m_configuration.collapsesOnPointerExit)
            updatePointerExit(inside);
        break;
    case NotchPhase::peeking:
        break; // a peek never opens by hovering
    }
}

void NotchPresenter::openFromHover()
{
    if (m_phase != NotchPhase::collapsed)
        return;
    // Linux pointers have no haptic actuator, so `hapticOnHoverOpen` has nothing to play.
    expand(NotchExpandReason::hover);
    m_pointerHasEnteredSurface = true;
    // On a busy machine the delay can end after a quick pass has already left the surface, and
    // a pointer at rest sends no further move to close it: judge where the pointer is now.
    if (m_phase == NotchPhase::expanded && !isInsideHitRect(m_environment.pointer->location()))
        updatePointerExit(false);
}

void NotchPresenter::updatePointerExit(bool inside)
{
    if (!m_configuration.collapsesOnPointerExit || m_pointerDismissalSuppressed)
        return;
    if (inside) {
        m_pointerExitTask.reset();
        m_pointerHasEnteredSurface = true;
        return;
    }
    // A surface opened by a command stays open until the pointer has been on it; a wait
    // already under way (or one only cancelled) is not restarted.
    if (!m_pointerHasEnteredSurface || m_pointerExitTask)
        return;
    const double delay = m_configuration.expandedPointerExitDelay;
    if (!(delay > 0)) {
        collapse();
        return;
    }
    m_pointerExitTask = startTask(delay, [this] {
        m_pointerExitTask.reset();
        collapse();
    });
}

void NotchPresenter::updateMousePassThrough()
{
    if (!m_configuration.expandedCanvasHeight || !m_panel)
        return;
    // The panel's input shape is the hit rectangle, so the canvas around the surface is
    // click-through by itself and an active surface takes the pointer wherever the pointer is.
    // Waiting for the pointer to come inside first would let its arrival, and a quick first
    // click, reach the window beneath (whose window manager then hands that window the keyboard).
    const bool active =
        m_phase == NotchPhase::expanded || (m_phase == NotchPhase::peeking && m_peekIsInteractive);
    const bool ignores = !active;
    if (m_panel->ignoresMouseEvents() != ignores)
        m_panel->setIgnoresMouseEvents(ignores);
}

void NotchPresenter::handlePointerClick(Point p)
{
    if (m_pointerDismissalSuppressed || !m_panel)
        return;
    const bool inside = isInsideHitRect(p);
    switch (m_phase) {
    case NotchPhase::collapsed:
    case NotchPhase::peeking:
        if (inside && (m_phase == NotchPhase::collapsed || m_peekIsInteractive) &&
            !m_panel->isUnderFullScreen()) {
            hoverGate().cancelImmediately();
            expand(NotchExpandReason::click);
            m_pointerHasEnteredSurface = true;
        }
        break;
    case NotchPhase::expanded:
        if (!m_configuration.collapsesOnOutsideClick || inside)
            return;
        if (shouldDismissForOutsideClick && !shouldDismissForOutsideClick(p))
            return;
        // The panel's input region is exactly the surface, so a press outside it was never
        // taken by the panel: it has already reached the window below and needs no replay.
        m_panel->releaseFocusToClick();
        collapse();
        break;
    }
}

} // namespace eavesly
