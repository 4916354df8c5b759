#include "NotchPanel.h"

#include "Eavesly/NotchHostingView.h"
#include "Eavesly/x11/X11Window.h"

#include <QWindow>
#include <cmath>

namespace eavesly {

namespace {

constexpr Qt::WindowFlags panelFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;

} // namespace

NotchPanel::NotchPanel(Rect contentRect, ScreenProvider& screens)
    : QWidget(nullptr, panelFlags), m_screens(screens), m_frame(contentRect)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_NativeWindow);
    setAutoFillBackground(false);
    applyDesktopGeometry();
    // Create the native window now, so its hints are in place before it is first shown.
    detail::markAsIsland(xcb_window_t(winId()));
    applyIslandDefaults();
}

NotchPanel::~NotchPanel()
{
    resignKey();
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
    m_frame = frame;
    applyDesktopGeometry();
    updateInputRegion();
}

void NotchPanel::applyDesktopGeometry()
{
    const QRect pixels = m_screens.desktopSpace().toDesktopPixels(m_frame);
    if (geometry() != pixels)
        setGeometry(pixels);
}

void NotchPanel::orderFrontRegardless()
{
    show();
    raise();
}

void NotchPanel::makeKeyAndOrderFront()
{
    orderFrontRegardless();
    makeKeyWindow();
}

void NotchPanel::makeKeyWindow()
{
    if (!m_isKey) {
        const auto previous = detail::currentFocusOwner();
        if (previous != xcb_window_t(winId()))
            m_focusBeforeKey = previous;
    }
    m_isKey = true;
    setAttribute(Qt::WA_X11DoNotAcceptFocus, false);
    activateWindow();
}

void NotchPanel::resignKey()
{
    if (!m_isKey)
        return;
    m_isKey = false;
    setAttribute(Qt::WA_X11DoNotAcceptFocus, true);
    if (detail::hasInputFocus(xcb_window_t(winId())))
        detail::restoreFocus(xcb_window_t(m_focusBeforeKey));
    m_focusBeforeKey = 0;
}

void NotchPanel::orderOut()
{
    resignKey();
    hide();
}

bool NotchPanel::isOnActiveSpace() const
{
    // The panel is on every workspace.
    return true;
}

bool NotchPanel::isOcclusionVisible() const
{
    return windowHandle() && windowHandle()->isExposed();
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
    updateInputRegion();
}

std::vector<QRect> NotchPanel::computeInputRegion() const
{
    if (m_ignoresMouseEvents || !m_contentView || !m_contentView->contentRectProvider)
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
    const double ratio = windowHandle() ? windowHandle()->devicePixelRatio() : 1;
    std::vector<QRect> pixels;
    for (const auto& r : m_inputRegion)
        pixels.push_back(QRect(int(std::floor(r.x() * ratio)), int(std::floor(r.y() * ratio)),
                               int(std::ceil(r.width() * ratio)),
                               int(std::ceil(r.height() * ratio))));
    detail::setInputRegion(xcb_window_t(winId()), pixels);
}

} // namespace eavesly
