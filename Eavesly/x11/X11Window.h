#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

class QWindow;

namespace eavesly::detail {

// Window-manager hints of a notch panel: above other windows, on every workspace, in neither
// the task bar nor the pager. Set before the window is first shown.
void markAsIsland(xcb_window_t window);

// Writes the window's opacity (_NET_WM_WINDOW_OPACITY) as fully opaque, which changes nothing of
// how it looks. xcompmgr takes a window that it saw placed before it was shown for an opaque one
// and gives it a shadow the size of the whole window; a change of this property makes it look at
// the window again (a window manager passes it on to its frame).
void declareOpaque(xcb_window_t window);

// Makes the window one pixel row shorter and gives it back `height` (pixels), through the window
// manager when it manages the window: its top-level window (the manager's frame) is configured
// anew. xcompmgr keeps the shadow it made for a translucent window that was configured before it
// saw the window shown, until that window's size changes again.
void nudgeHeight(xcb_window_t window, int height);

// Asks whoever draws the root window of `window` (a compositor) to draw `area` of it anew (root
// coordinates, pixels), as the server asks when part of the screen is uncovered. When xcompmgr
// drops such a shadow it redraws only the window's own rectangle, and the part of the shadow
// outside it stays on the screen until something else changes there.
void redrawRootArea(xcb_window_t window, const QRect& area);

// Motif hints that ask a window manager for no decoration and none of its own actions on the
// window: it neither moves, resizes, minimises, maximises nor closes it.
void forbidManagerActions(xcb_window_t window);

// Takes WM_TAKE_FOCUS out of the window's protocols: a window manager then never asks the window
// to take the keyboard, and gives it the keyboard only when its WM_HINTS accept input.
void dropTakeFocusProtocol(xcb_window_t window);

// Where the window is on its root window and how large it is, as the X server has it now (a
// window manager may have placed it elsewhere than asked); none when it cannot be read.
std::optional<QRect> rootGeometry(xcb_window_t window);
// Asks for the window at `geometry` (root coordinates, pixels). A window manager takes the request
// for a window it manages; a window it leaves alone goes there at once.
void placeWindow(xcb_window_t window, const QRect& geometry);

// Whether a window manager runs on the display.
bool windowManagerRuns();
// The running window manager's check window (_NET_SUPPORTING_WM_CHECK); none when no manager
// runs.
xcb_window_t windowManagerCheckWindow(xcb_connection_t* connection);
// Hands a mapped window back from its window manager (ICCCM's withdrawal): unmapped, then the
// manager lets it go and puts it back on the root window.
void withdrawWindow(xcb_window_t window);
// Marks `window` as mapping itself while it leaves its window manager, so that nothing else of
// the program maps it again meanwhile.
void setMapsItself(QWindow* window, bool mapsItself);
// Whether window managers leave the window alone (override-redirect): it then stacks itself.
// Takes effect when the window is next mapped.
void setOverrideRedirect(xcb_window_t window, bool bypass);
void mapWindow(xcb_window_t window);
void unmapWindow(xcb_window_t window);
// Puts the window above every sibling; only a window that window managers leave alone is
// placed directly.
void raiseWindow(xcb_window_t window);
// Gives `window` the keyboard directly, as window managers do for the windows they manage.
void giveInputFocus(xcb_window_t window);

// Sets the window's drawn shape (X Shape, bounding kind) to these rectangles in its own pixel
// coordinates; none restores the whole window rectangle. Without a compositor the server draws
// every pixel inside the bounding shape opaquely, so the shape must be the surface itself.
void setBoundingRegion(xcb_window_t window, const std::optional<std::vector<QRect>>& rectangles);

// Sets the window's input region (X Shape, input kind) to these rectangles in its own pixel
// coordinates: pointer events anywhere else pass to the windows below. No rectangles: the window
// takes no pointer input at all. The drawn (bounding) shape is not touched.
void setInputRegion(xcb_window_t window, const std::vector<QRect>& rectangles);

// The window a window manager put `window` into (the top-level ancestor, a child of the root
// window) and where `window` sits inside it; none while `window` is a top-level window itself.
struct ManagerFrame {
    xcb_window_t window = XCB_WINDOW_NONE;
    QPoint offset;
    bool operator==(const ManagerFrame&) const = default;
};
std::optional<ManagerFrame> managerFrameOf(xcb_window_t window);
// Gives a window manager's frame the input region of the window inside it (rectangles in that
// window's pixels). Some managers (fluxbox, IceWM) never copy a client's input shape to their
// frame, which then takes every press over the whole window.
void setFrameInputRegion(const ManagerFrame& frame, const std::vector<QRect>& rectangles);

// The window that has the keyboard focus now, as the window manager sees it when there is one
// (the active window), else as the X server does.
xcb_window_t currentFocusOwner();
// Gives the keyboard focus back to `window` (none: to whatever is under the pointer): through the
// window manager when one runs and `throughWindowManager`, else directly (the focus was taken
// past the manager).
void restoreFocus(xcb_window_t window, bool throughWindowManager = true);
// Whether `event` (an xcb event of Qt's connection) is a pointer button press, core or XInput2.
bool isButtonPress(const void* event);
// Whether `event` (an xcb event of Qt's connection) says that the keyboard focus came to `window`
// from another window (not from within it, nor the pointer's focus).
bool isFocusIn(const void* event, xcb_window_t window);
// The size `event` (an xcb event of Qt's connection) gives `window`, when it tells of its new
// configuration; none for any other event.
std::optional<QSize> configuredSize(const void* event, xcb_window_t window);
// Whether `event` (an xcb event of Qt's connection) says that `window` was mapped.
bool isMapNotify(const void* event, xcb_window_t window);
// Whether `event` (an xcb event of Qt's connection) says that `window` was unmapped.
bool isUnmapNotify(const void* event, xcb_window_t window);
// Whether `event` (an xcb event of Qt's connection) asks `window` to draw a part of itself again,
// which the server asks only of a window that shows (it and every window it is in are mapped).
bool isExpose(const void* event, xcb_window_t window);
// Whether a client sent the event (SendEvent), rather than the server reporting what happened:
// window managers send a window a configuration of their own along with the server's.
bool isSentByClient(const void* event);
// Whether `event` (an xcb event of Qt's connection) says that `window` got another parent, and
// whether that parent is the root window.
bool isReparentNotify(const void* event, xcb_window_t window);
bool isReparentedToRoot(const void* event, xcb_window_t window);

// Whether the X server's input focus is `window` or one of its children.
bool hasInputFocus(xcb_window_t window);

} // namespace eavesly::detail
