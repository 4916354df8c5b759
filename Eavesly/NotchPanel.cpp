#include "NotchPanel.h"

#include "Eavesly/NotchHostingView.h"
#include "Eavesly/x11/X11ManagerRoundTrip.h"
#include "Eavesly/x11/X11Screens.h"
#include "Eavesly/x11/X11Window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QRegion>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/qpa/qplatformwindow_p.h>
#include <cmath>

namespace eavesly {

namespace {

constexpr Qt::WindowFlags panelFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;

} // namespace

namespace {

// How long a window manager may take to let a withdrawn window go.
constexpr std::chrono::milliseconds withdrawalLimit{300};
// How long a window manager that cannot say when it has seen a click may take to hand the
// keyboard to the clicked window.
constexpr std::chrono::milliseconds clickFocusWait{150};
// How long a window manager may take to place the window where it was asked, and how often it is
// asked again before the window places itself.
constexpr std::chrono::milliseconds placementWait{250};
constexpr int placementRequests = 2;
// How long a window manager may take to answer the panel's request for the keyboard, seen from
// when the panel let the keyboard go again.
constexpr qint64 lateFocusLimit = 1000;
// How long a compositor may take to see a window shown.
constexpr std::chrono::milliseconds compositorWait{300};
// How far past a window's edges a compositor's shadow may reach, in pixels (xcompmgr's reaches 21
// pixels past its edges by default).
constexpr int shadowReach = 64;

} // namespace

NotchPanel::NotchPanel(Rect contentRect, ScreenProvider& screens, Compositing& compositing,
                       FullScreenWindows* fullScreenWindows)
    : QWidget(nullptr, panelFlags), m_screens(screens), m_compositing(compositing),
      m_requestedFrame(contentRect), m_frame(contentRect), m_fullScreenWindows(fullScreenWindows),
      m_placementCheck(new QTimer(this)), m_keyboard(new NotchKeyboardHandover(*this)),
      m_managerRoundTrip(std::make_unique<detail::X11ManagerRoundTrip>())
{
    m_placementCheck->setSingleShot(true);
    m_placementCheck->setInterval(placementWait);
    connect(m_placementCheck, &QTimer::timeout, this, &NotchPanel::checkPlacement);
    m_keyboard->takeInputFocus = [this] {
        detail::giveInputFocus(xcb_window_t(winId()));
        // A round trip: the focus is the panel's before the keys held meanwhile are let go.
        detail::hasInputFocus(xcb_window_t(winId()));
    };
    m_keyboard->hasInputFocus = [this] { return detail::hasInputFocus(xcb_window_t(winId())); };
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NativeWindow);
    setAutoFillBackground(false);
    applyDesktopGeometry();
    prepareNativeWindow();
    applyIslandDefaults();
    connect(&m_compositing, &Compositing::activeChanged, this, [this] {
        updateBoundingRegion();
        if (m_contentView)
            m_contentView->update();
    });
    updateBoundingRegion();
    if (m_fullScreenWindows) {
        connect(m_fullScreenWindows, &FullScreenWindows::changed, this,
                &NotchPanel::followFullScreenWindows);
        // A window that no window manager stacks keeps itself above the others.
        connect(m_fullScreenWindows, &FullScreenWindows::restacked, this, [this] {
            if ((m_outOfManager || !detail::windowManagerRuns()) && !m_withdrawal && isVisible())
                detail::raiseWindow(xcb_window_t(winId()));
        });
    }
    followFullScreenWindows();
    // Learns early whether the window manager says when it has seen a click.
    m_managerRoundTrip->probe();
}

NotchPanel::~NotchPanel()
{
    releaseFocus();
}

void NotchPanel::applyIslandDefaults()
{
    m_floatingPanel = true;
    m_becomesKeyOnlyIfNeeded = false;
    m_level = statusWindowLevel;
    m_hasShadow = false;
    m_movable = false;
    m_hidesOnDeactivate = false;
    m_acceptsMouseMovedEvents = false;
    m_collectionBehavior = canJoinAllSpaces | stationary | ignoresCycle | fullScreenAuxiliary;
    setIgnoresMouseEvents(true);
}

void NotchPanel::excludeFromScreenCapture(bool exclude)
{
    // X11 has no per-window capture exclusion: the setting is kept for the host to read.
    m_sharingType = exclude ? SharingType::readOnly : SharingType::readWrite;
}

void NotchPanel::setIgnoresMouseEvents(bool ignores)
{
    m_ignoresMouseEvents = ignores;
    updateInputRegion();
}

void NotchPanel::setAcceptsMouseMovedEvents(bool accepts)
{
    m_acceptsMouseMovedEvents = accepts;
}

void NotchPanel::setFrame(Rect frame)
{
    m_requestedFrame = frame;
    m_frame = frame;
    applyDesktopGeometry();
    updateInputRegion();
    followFullScreenWindows();
}

void NotchPanel::followDesktopSpace()
{
    applyDesktopGeometry();
    followFullScreenWindows();
}

void NotchPanel::setCollectionBehavior(unsigned behavior)
{
    m_collectionBehavior = behavior;
    followFullScreenWindows();
}

// A full-screen window in front of the panel's display covers it: the panel rises over it when it
// is visible in full screen (a window manager would keep it below), and otherwise shows nothing
// and takes no presses while it is there (not every window manager stacks it below).
void NotchPanel::followFullScreenWindows()
{
    const bool covered =
        m_fullScreenWindows &&
        m_fullScreenWindows->inFrontAt(m_screens.desktopSpace().toDesktopPixels(m_requestedFrame));
    const bool over =
        covered && (m_collectionBehavior & fullScreenAuxiliary) && detail::windowManagerRuns();
    const bool changed = covered != m_coveredByFullScreen || over != m_overFullScreen;
    m_coveredByFullScreen = covered;
    if (over != m_overFullScreen)
        setOverFullScreen(over);
    if (!changed)
        return;
    updateBoundingRegion();
    updateInputRegion();
    emit occlusionChanged();
}

void NotchPanel::setOverFullScreen(bool over)
{
    m_overFullScreen = over;
    followManagement();
}

// The window leaves the window manager while it rises over a full-screen window, and for good once
// the manager does not do what its hints ask: place it where it was asked, leave the keyboard
// alone. Leaving takes a withdrawal first: the manager
// lets the window go and puts it back on the root window, and only then is it mapped again, now
// placed and stacked by itself. Going back is immediate: the manager takes the window again as it
// is mapped.
void NotchPanel::followManagement()
{
    const bool out = m_overFullScreen || m_managerIgnoresHints;
    if (out == m_outOfManager)
        return;
    m_outOfManager = out;
    const xcb_window_t window = xcb_window_t(winId());
    if (!isVisible()) {
        detail::setOverrideRedirect(window, out);
        return;
    }
    if (out) {
        if (m_withdrawal)
            return;
        detail::setMapsItself(windowHandle(), true);
        detail::withdrawWindow(window);
        m_withdrawal = new QTimer(this);
        m_withdrawal->setSingleShot(true);
        connect(m_withdrawal, &QTimer::timeout, this, &NotchPanel::finishWithdrawal);
        m_withdrawal->start(withdrawalLimit);
        return;
    }
    if (m_withdrawal)
        return; // finishWithdrawal maps it as it should be by then
    detail::unmapWindow(window);
    detail::setOverrideRedirect(window, false);
    detail::markAsIsland(window);
    detail::mapWindow(window);
}

void NotchPanel::finishWithdrawal()
{
    if (!m_withdrawal)
        return;
    m_withdrawal->deleteLater();
    m_withdrawal = nullptr;
    detail::setMapsItself(windowHandle(), false);
    const xcb_window_t window = xcb_window_t(winId());
    detail::setOverrideRedirect(window, m_outOfManager);
    if (!m_outOfManager)
        detail::markAsIsland(window);
    if (isVisible())
        mapAsPlaced();
}

void NotchPanel::mapAgainOutOfManager()
{
    if (isVisible() && m_outOfManager && !m_withdrawal)
        mapAsPlaced();
}

void NotchPanel::mapAsPlaced()
{
    const xcb_window_t window = xcb_window_t(winId());
    if (m_outOfManager)
        detail::placeWindow(window, requestedNativeGeometry());
    detail::mapWindow(window);
    if (m_outOfManager)
        detail::raiseWindow(window);
    m_placementCheck->start();
}

void NotchPanel::prepareNativeWindow()
{
    // Create the native window now, so its hints are in place before it is first shown.
    const xcb_window_t window = xcb_window_t(winId());
    detail::markAsIsland(window);
    // Window managers give the keyboard to a window that accepts input, or that they may ask to
    // take it: the panel does neither unless it asked for the keyboard itself.
    setAcceptsFocus(m_isFocusWindow);
    detail::dropTakeFocusProtocol(window);
    // Qt sends a base size of -1 x -1 scaled by the device pixel ratio (-2 x -2 at 2x) along
    // with its resize increment, and a window manager that honours both makes the window
    // thousands of pixels wide: the base is the empty size.
    windowHandle()->setBaseSize(QSize(0, 0));
    if (m_outOfManager)
        detail::setOverrideRedirect(window, true);
}

void NotchPanel::setAcceptsFocus(bool accepts)
{
    setAttribute(Qt::WA_X11DoNotAcceptFocus, !accepts);
    // The attribute reaches a window made before it was set only through the window's flag.
    QWindow* handle = windowHandle();
    if (!handle)
        return;
    handle->setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
    // A notification, not a dock: a tiling window manager makes a dock a bar across the screen
    // and keeps it from the windows it tiles. Qt writes the type and the Motif hints again from
    // the flags whenever they change, and forgets these then.
    if (auto* x11 = handle->nativeInterface<QNativeInterface::Private::QXcbWindow>())
        x11->setWindowType(QNativeInterface::Private::QXcbWindow::Notification);
    detail::forbidManagerActions(xcb_window_t(winId()));
}

void NotchPanel::applyDesktopGeometry()
{
    const DesktopSpace space = m_screens.desktopSpace();
    QRect pixels = space.toDesktopPixels(m_requestedFrame);
    // A window made anew on another screen is hidden until it is shown again.
    const bool wasVisible = isVisible();
    if (!space.separateScreens.empty()) {
        const int number = space.screenNumberAt(pixels);
        moveToScreen(number);
        pixels.translate(-space.offsetOf(number));
    }
    m_requestedPixels = pixels;
    if (geometry() != pixels)
        setGeometry(pixels);
    if (wasVisible && !isVisible())
        showOnTop();
    m_placementRequests = 0;
    m_placementCheck->start();
}

QRect NotchPanel::requestedNativeGeometry() const
{
    return QHighDpi::toNativeWindowGeometry(m_requestedPixels, windowHandle());
}

// Qt takes the window to be where it asked for it; a window manager may place it elsewhere, or
// take the request without moving it at all (fluxbox, once the monitors changed, no longer frames
// translucent windows and keeps them at its corner). The server says where the window is: it is
// asked again a few times, and then places itself. A busy server may not answer in time: the
// window is looked at again a little later, not taken to be where it was asked.
void NotchPanel::checkPlacement()
{
    if (!isVisible() || m_withdrawal)
        return;
    const xcb_window_t window = xcb_window_t(winId());
    const auto real = detail::rootGeometry(window);
    const QRect requested = requestedNativeGeometry();
    if (!real) {
        m_placementCheck->start();
        return;
    }
    if (*real == requested)
        return;
    if (m_placementRequests >= placementRequests) {
        if (!m_outOfManager) {
            m_managerIgnoresHints = true;
            followManagement();
        }
        return;
    }
    ++m_placementRequests;
    detail::placeWindow(window, requested);
    m_placementCheck->start();
}

void NotchPanel::moveToScreen(int screenNumber)
{
    if (detail::x11ScreenNumber(screen()) == screenNumber)
        return;
    for (auto* candidate : QGuiApplication::screens()) {
        if (detail::x11ScreenNumber(candidate) != screenNumber)
            continue;
        // A window lives on the root window of one X screen, and Qt's backing store on that
        // screen's pixmaps: both are made anew on the other screen.
        const bool created = testAttribute(Qt::WA_WState_Created);
        if (created) {
            hide();
            destroy();
        }
        setScreen(candidate);
        if (created) {
            prepareNativeWindow();
            m_frameWindow = 0;
            m_pushedBounding.reset();
            m_pushedRegion.reset();
            pushInputRegion();
        }
        // The other screen may have a compositor where this one had none, or the reverse.
        updateBoundingRegion();
        if (m_contentView)
            m_contentView->update();
        return;
    }
}

int NotchPanel::screenNumber() const
{
    QScreen* now = screen();
    if (!m_numberedScreen || m_numberedScreen != now) {
        m_numberedScreen = now;
        m_screenNumber = detail::x11ScreenNumber(now);
    }
    return m_screenNumber;
}

bool NotchPanel::isComposited() const
{
    return m_compositing.isActiveOn(screenNumber());
}

QRect NotchPanel::desktopGeometry() const
{
    const DesktopSpace space = m_screens.desktopSpace();
    if (space.separateScreens.empty())
        return geometry();
    return geometry().translated(space.offsetOf(screenNumber()));
}

void NotchPanel::followRealGeometry()
{
    const QRect requested = m_screens.desktopSpace().toDesktopPixels(m_requestedFrame);
    const QRect real = desktopGeometry();
    if (real == requested) {
        m_frame = m_requestedFrame;
        return;
    }
    // Moved by someone else: hit tests follow the window where it is until it is back.
    m_frame = m_screens.desktopSpace().fromDesktop(QRectF(real));
    if (!m_placementCheck->isActive())
        m_placementCheck->start();
}

void NotchPanel::showOnTop()
{
    show();
    raise();
}

void NotchPanel::showOnTopWithFocus()
{
    showOnTop();
    makeFocusWindow();
}

void NotchPanel::makeFocusWindow()
{
    if (!m_isFocusWindow) {
        const auto previous = detail::currentFocusOwner();
        if (previous != xcb_window_t(winId()))
            m_focusBeforeFocusWindow = previous;
        else if (m_focusBeforePress != xcb_window_t(winId()))
            m_focusBeforeFocusWindow =
                m_focusBeforePress; // a press on the pill activated it already
    }
    m_isFocusWindow = true;
    setAcceptsFocus(true);
    activateWindow();
    // No window manager hands the keyboard to a window it does not manage.
    if (m_outOfManager)
        detail::giveInputFocus(xcb_window_t(winId()));
    m_keyboard->begin();
}

void NotchPanel::setKeyboardServices(pinwell::platform::KeyboardHold* hold,
                                     pinwell::platform::Clock* clock)
{
    m_keyboard->setServices(hold, clock);
}

void NotchPanel::releaseFocus()
{
    m_keyboard->end();
    if (!m_isFocusWindow)
        return;
    m_isFocusWindow = false;
    setAcceptsFocus(false);
    m_sinceRelease.start();
    returnFocus();
}

// The keyboard goes back to the window the person was in.
void NotchPanel::returnFocus()
{
    if (!m_isFocusWindow && detail::hasInputFocus(xcb_window_t(winId())))
        detail::restoreFocus(xcb_window_t(m_focusBeforeFocusWindow), !m_outOfManager);
}

// The panel got the keyboard though it did not ask for it. Shortly after it let the keyboard go,
// that is a window manager's late answer to the panel's own request. Any other time the manager
// does not heed the panel's hints (i3 gives the keyboard to the window the pointer crosses): the
// panel leaves it, and the manager gives the keyboard back to the window it was in before.
void NotchPanel::handleStrayFocus()
{
    if (m_isFocusWindow || !detail::hasInputFocus(xcb_window_t(winId())))
        return;
    const bool lateAnswer = m_sinceRelease.isValid() && m_sinceRelease.elapsed() < lateFocusLimit;
    if (lateAnswer || m_outOfManager || !detail::windowManagerRuns()) {
        returnFocus();
        return;
    }
    m_managerIgnoresHints = true;
    followManagement();
}

// The window manager hands the keyboard to the window that was clicked, once it has seen the
// press: giving it back to the window before would undo that. It is given back only when nothing
// took it by the time the manager has seen the press (a click on the bare desktop), which on a
// busy machine may be long after the program saw it.
void NotchPanel::releaseFocusToClick()
{
    m_keyboard->end();
    if (!m_isFocusWindow)
        return;
    m_isFocusWindow = false;
    setAcceptsFocus(false);
    m_sinceRelease.start();
    const unsigned long previous = m_focusBeforeFocusWindow;
    const QPointer<NotchPanel> self(this);
    const bool asked = m_managerRoundTrip->start([self, previous] {
        if (self)
            QMetaObject::invokeMethod(
                self, [self, previous] { self->returnFocusAfterClick(previous); },
                Qt::QueuedConnection);
    });
    if (!asked)
        QTimer::singleShot(clickFocusWait, this,
                           [this, previous] { returnFocusAfterClick(previous); });
}

void NotchPanel::returnFocusAfterClick(unsigned long previous)
{
    if (!m_isFocusWindow && detail::hasInputFocus(xcb_window_t(winId())))
        detail::restoreFocus(xcb_window_t(previous), !m_outOfManager);
}

bool NotchPanel::nativeEvent(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    // Qt hands a window a press before it acts on it, and it activates the window it lands on:
    // who had the keyboard is known only now.
    if (!m_isFocusWindow && detail::isButtonPress(message))
        m_focusBeforePress = detail::currentFocusOwner();
    const xcb_window_t window = xcb_window_t(winId());
    showToCompositor(message);
    // A window manager may make the window another size than asked (one that misread its size
    // hints made it 65534 pixels square). Qt is not told: nothing is laid out, painted or
    // allocated for a size the program never asked for, and the window is asked back to its own.
    if (const auto size = detail::configuredSize(message, window);
        size && *size != requestedNativeGeometry().size()) {
        if (!m_placementCheck->isActive())
            m_placementCheck->start();
        return true;
    }
    if (!m_isFocusWindow && detail::isFocusIn(message, window))
        QMetaObject::invokeMethod(this, &NotchPanel::handleStrayFocus, Qt::QueuedConnection);
    // A window manager frames the panel when it maps it, and openbox gives the frame the
    // panel's input shape only from the shape's next change: until then the frame would take
    // every click in the click-through room around the surface. Setting it again tells it.
    if (m_withdrawal && detail::isReparentedToRoot(message, window))
        QMetaObject::invokeMethod(this, &NotchPanel::finishWithdrawal, Qt::QueuedConnection);
    // A manager slower than the withdrawal's limit (fluxbox on a busy server) lets the window go
    // only after it was mapped again outside of it, and unmaps it as it does: it is shown again.
    if (m_outOfManager && !m_withdrawal && detail::isUnmapNotify(message, window))
        QMetaObject::invokeMethod(this, &NotchPanel::mapAgainOutOfManager, Qt::QueuedConnection);
    if (detail::isReparentNotify(message, window) || detail::isMapNotify(message, window)) {
        followManagerFrame();
        m_placementCheck->start();
    }
    return false;
}

// A compositor may keep a shadow under the window's frame that it made before it saw the frame
// shown (xcompmgr does, for a frame the window manager sized before mapping it). A property
// change tells it again, but only once it watches the frame; a change of the frame's size always
// reaches it after the map. The window is first exposed once its frame is mapped too: the
// server then sends the compositor the resize after the map. Once the frame has its size back,
// the compositor has dropped the shadow, and the room the shadow took is drawn anew.
void NotchPanel::showToCompositor(const void* message)
{
    const xcb_window_t window = xcb_window_t(winId());
    if (detail::isMapNotify(message, window)) {
        detail::declareOpaque(window);
        QTimer::singleShot(compositorWait, this,
                           [this] { detail::declareOpaque(xcb_window_t(winId())); });
        // Without a compositor there is no shadow to drop, and fluxbox draws its frame's bottom
        // row, which the window's shape no longer covers, after the window grows back.
        m_compositorNudge =
            isComposited() ? CompositorNudge::awaitingExpose : CompositorNudge::none;
    } else if (m_compositorNudge == CompositorNudge::awaitingExpose &&
               detail::isExpose(message, window)) {
        m_compositorNudge = CompositorNudge::awaitingResize;
        detail::nudgeHeight(window, requestedNativeGeometry().height());
    } else if (m_compositorNudge == CompositorNudge::awaitingResize &&
               !detail::isSentByClient(message) &&
               detail::configuredSize(message, window) == requestedNativeGeometry().size()) {
        // The toolkit drops a configuration that a later one of the same window follows: the
        // shorter one may never be seen here.
        m_compositorNudge = CompositorNudge::none;
        if (isComposited())
            detail::redrawRootArea(
                window, detail::rootGeometry(window)
                            .value_or(requestedNativeGeometry())
                            .adjusted(-shadowReach, -shadowReach, shadowReach, shadowReach));
    }
}

void NotchPanel::followManagerFrame()
{
    const auto frame = detail::managerFrameOf(xcb_window_t(winId()));
    m_frameWindow = frame ? frame->window : 0;
    m_frameOffset = frame ? frame->offset : QPoint();
    m_pushedRegion.reset();
    pushInputRegion();
}

void NotchPanel::hideAndReleaseFocus()
{
    releaseFocus();
    hide();
}

bool NotchPanel::isOnActiveSpace() const
{
    // The panel is on every workspace.
    return true;
}

bool NotchPanel::isOcclusionVisible() const
{
    return windowHandle() && windowHandle()->isExposed() && !isUnderFullScreen() && !m_withdrawal;
}

quint64 NotchPanel::windowNumber() const
{
    return quint64(winId());
}

void NotchPanel::setContentView(NotchHostingView* view)
{
    m_contentView = view;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    updateInputRegion();
}

void NotchPanel::resizeEvent(QResizeEvent*)
{
    if (m_contentView)
        m_contentView->setGeometry(rect());
    followRealGeometry();
    updateInputRegion();
}

void NotchPanel::moveEvent(QMoveEvent*)
{
    followRealGeometry();
}

void NotchPanel::closeEvent(QCloseEvent* event)
{
    // The program itself may close the panel (as it quits); the window system may not.
    if (event->spontaneous())
        event->ignore();
}

void NotchPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            showOnTop();
        },
        Qt::QueuedConnection);
}

void NotchPanel::setSurfaceOutline(const QPainterPath& outline)
{
    if (outline == m_surfaceOutline)
        return;
    m_surfaceOutline = outline;
    updateBoundingRegion();
    if (m_ignoresMouseEvents && m_surfaceTakesPresses)
        updateInputRegion();
}

void NotchPanel::setSurfaceTakesPresses(bool takes)
{
    if (takes == m_surfaceTakesPresses)
        return;
    m_surfaceTakesPresses = takes;
    updateInputRegion();
}

void NotchPanel::updateBoundingRegion()
{
    std::optional<std::vector<QRect>> bounding;
    if (isUnderFullScreen()) {
        bounding.emplace(); // nothing of it shows, whichever window the manager stacks higher
    } else if (!isComposited()) {
        const QRegion region(m_surfaceOutline.toFillPolygon().toPolygon(), Qt::WindingFill);
        bounding.emplace(region.begin(), region.end());
        bounding = toWindowPixels(*bounding);
    }
    if (m_pushedBounding == bounding)
        return;
    m_pushedBounding = bounding;
    detail::setBoundingRegion(xcb_window_t(winId()), bounding);
}

std::vector<QRect> NotchPanel::computeInputRegion() const
{
    if (isUnderFullScreen())
        return {};
    if (m_ignoresMouseEvents) {
        if (!m_surfaceTakesPresses || m_surfaceOutline.isEmpty())
            return {};
        return {m_surfaceOutline.boundingRect().toAlignedRect().intersected(rect())};
    }
    if (!m_contentView || !m_contentView->contentRectProvider)
        return {};
    const auto rect = m_contentView->contentRectProvider();
    if (!rect)
        return {};
    const QRectF view = DesktopSpace::toView(*rect, m_frame.height);
    const double left = std::floor(view.left());
    const double top = std::floor(view.top());
    const QRect pixels(int(left), int(top), int(std::ceil(view.right()) - left),
                       int(std::ceil(view.bottom()) - top));
    return {pixels.intersected(QRect(QPoint(0, 0), size()))};
}

void NotchPanel::updateInputRegion()
{
    m_inputRegion = computeInputRegion();
    pushInputRegion();
}

void NotchPanel::pushInputRegion()
{
    if (m_pushedRegion == m_inputRegion)
        return;
    m_pushedRegion = m_inputRegion;
    const std::vector<QRect> pixels = toWindowPixels(m_inputRegion);
    detail::setInputRegion(xcb_window_t(winId()), pixels);
    // Not every window manager's frame follows the panel's input shape (fluxbox and IceWM never
    // do): the frame is given it too, or it would take the presses meant for the windows below.
    if (m_frameWindow)
        detail::setFrameInputRegion({xcb_window_t(m_frameWindow), m_frameOffset}, pixels);
}

std::vector<QRect> NotchPanel::toWindowPixels(const std::vector<QRect>& rects) const
{
    const double ratio = windowHandle() ? windowHandle()->devicePixelRatio() : 1;
    if (ratio == 1)
        return rects;
    std::vector<QRect> pixels;
    for (const auto& r : rects)
        pixels.push_back(QRect(int(std::floor(r.x() * ratio)), int(std::floor(r.y() * ratio)),
                               int(std::ceil(r.width() * ratio)),
                               int(std::ceil(r.height() * ratio))));
    return pixels;
}

} // namespace eavesly
