// Layer 2: the presenter hands it the hosting view; it draws the borderless window above the rest.
#pragma once

#include "Eavesly/Compositing.h"
#include "Eavesly/FullScreenWindows.h"
#include "Eavesly/Geometry.h"
#include "Eavesly/NotchHostingView.h"
#include "Eavesly/NotchKeyboardHandover.h"
#include "Eavesly/ScreenProvider.h"

#include <QElapsedTimer>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace eavesly {

namespace detail {
class X11ManagerRoundTrip;
}

// The borderless floating window that carries one surface above ordinary windows on every
// workspace. Its frame is kept in the library's screen space. While it ignores mouse events it
// takes no pointer input, except on the drawn surface when asked to; otherwise only its
// interactive rectangle does, so clicks anywhere else (the shadow room included) reach the
// windows below. Without a compositor the window is cut to the drawn surface, so none of its
// transparent pixels shows as black. A window manager cannot move it; if something moves it
// anyway, it goes back, and until then its frame is where the window really is. Window managers
// stack a full-screen window above it: while one is in front on its display, the panel either
// leaves the window manager and raises itself above it (when it is visible in full screen) or
// stays covered, and then is not visible.
class NotchPanel : public QWidget {
    Q_OBJECT
public:
    enum CollectionBehavior : unsigned {
        canJoinAllSpaces = 0x1,
        stationary = 0x10,
        ignoresCycle = 0x40,
        fullScreenAuxiliary = 0x100,
    };
    enum class SharingType { none = 0, readOnly = 1, readWrite = 2 };
    static constexpr int statusWindowLevel = 25;

    NotchPanel(Rect contentRect, ScreenProvider& screens, Compositing& compositing,
               FullScreenWindows* fullScreenWindows = nullptr);
    ~NotchPanel() override;

    void applyIslandDefaults();
    void excludeFromScreenCapture(bool exclude);

    bool canBecomeKey() const { return true; }
    bool canBecomeMain() const { return false; }

    bool isFloatingPanel() const { return m_floatingPanel; }
    bool becomesKeyOnlyIfNeeded() const { return m_becomesKeyOnlyIfNeeded; }
    int level() const { return m_level; }
    bool hasShadow() const { return m_hasShadow; }
    bool isMovable() const { return m_movable; }
    bool hidesOnDeactivate() const { return m_hidesOnDeactivate; }
    SharingType sharingType() const { return m_sharingType; }
    unsigned collectionBehavior() const { return m_collectionBehavior; }
    void setCollectionBehavior(unsigned behavior);

    bool ignoresMouseEvents() const { return m_ignoresMouseEvents; }
    void setIgnoresMouseEvents(bool ignores);
    bool acceptsMouseMovedEvents() const { return m_acceptsMouseMovedEvents; }
    void setAcceptsMouseMovedEvents(bool accepts);

    Rect frame() const { return m_frame; }
    void setFrame(Rect frame);
    // Places the window again after the displays changed: the library's space starts at the main
    // display, so the same frame lies elsewhere on the desktop once the main display moved.
    void followDesktopSpace();

    void showOnTop();
    void showOnTopWithFocus();
    void makeFocusWindow();
    void releaseFocus();
    // Lets the keyboard go because of a click elsewhere, which gives it to what was clicked.
    void releaseFocusToClick();
    void hideAndReleaseFocus();
    bool isFocusWindow() const { return m_isFocusWindow; }
    bool isOnActiveSpace() const;
    // Shown and not covered by a full-screen window.
    bool isOcclusionVisible() const;
    // Raised over the full-screen window in front of its display, out of the window manager's
    // hands.
    bool isOverFullScreen() const { return m_overFullScreen; }
    // Covered by a full-screen window and staying below it.
    bool isUnderFullScreen() const { return m_coveredByFullScreen && !m_overFullScreen; }
    quint64 windowNumber() const;

    // The keys typed while the panel waits for the keyboard are held by `hold` and reach the
    // panel once it has the keyboard; `clock` times how long the window manager may take.
    void setKeyboardServices(pinwell::platform::KeyboardHold* hold,
                             pinwell::platform::Clock* clock);
    // The panel will take the keyboard once its content is ready: what is typed meanwhile waits.
    void holdKeyboard() { m_keyboard->reserve(); }

    NotchHostingView* contentView() const { return m_contentView; }
    void setContentView(NotchHostingView* view);

    // Recomputes the region that takes pointer input (after a change of the phase, the frame or
    // the interactive rectangle) and hands it to the window system when it changed. The region
    // is in the panel's view coordinates; empty while the panel ignores mouse events.
    void updateInputRegion();
    std::vector<QRect> inputRegion() const { return m_inputRegion; }

    // The surface's outline as drawn now, in the panel's view coordinates; its content view
    // reports it on every frame.
    void setSurfaceOutline(const QPainterPath& outline);
    // Whether the drawn surface takes presses while the panel ignores mouse events (the visible
    // collapsed surface does; a hidden one and a passive peek do not).
    void setSurfaceTakesPresses(bool takes);
    // Whether a compositor blends the window with what lies below it (on its X screen).
    bool isComposited() const;
    // The window's drawn shape: none while a compositor blends it (the whole window), else the
    // surface's outline in whole pixels.
    std::optional<std::vector<QRect>> boundingRegion() const
    {
        return m_pushedBounding.value_or(std::nullopt);
    }

signals:
    // A full-screen window came in front of the panel or went, or the panel rose over it.
    void occlusionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // A window manager may offer to close or minimise the panel (not every one heeds the hints
    // that ask it not to): the panel neither closes nor stays minimised.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::vector<QRect> computeInputRegion() const;
    void pushInputRegion();
    void followManagerFrame();
    void showToCompositor(const void* message);
    void returnFocus();
    // Gives the keyboard back to `previous` when the panel still has it though its release was
    // due to a click elsewhere.
    void returnFocusAfterClick(unsigned long previous);
    void handleStrayFocus();
    void followFullScreenWindows();
    void setOverFullScreen(bool over);
    void followManagement();
    void checkPlacement();
    // Where the window was asked to be, in the X server's pixels.
    QRect requestedNativeGeometry() const;
    void finishWithdrawal();
    void mapAgainOutOfManager();
    // Maps the window; one outside the manager at its requested place and on top.
    void mapAsPlaced();
    void updateBoundingRegion();
    std::vector<QRect> toWindowPixels(const std::vector<QRect>& rects) const;
    void prepareNativeWindow();
    // Whether window managers may give the window the keyboard (WM_HINTS input).
    void setAcceptsFocus(bool accepts);
    void applyDesktopGeometry();
    void moveToScreen(int screenNumber);
    // The window's rectangle in the desktop's coordinates (on separate X screens, its own
    // screen's are shifted).
    QRect desktopGeometry() const;
    void followRealGeometry();
    // The X screen the window is on, asked of the toolkit once per screen: repaints ask often.
    int screenNumber() const;

    ScreenProvider& m_screens;
    Compositing& m_compositing;
    Rect m_requestedFrame;
    Rect m_frame;
    mutable QPointer<QScreen> m_numberedScreen;
    mutable int m_screenNumber = 0;
    QPainterPath m_surfaceOutline;
    bool m_surfaceTakesPresses = false;
    std::optional<std::optional<std::vector<QRect>>> m_pushedBounding;
    bool m_floatingPanel = false;
    bool m_becomesKeyOnlyIfNeeded = true;
    int m_level = 0;
    bool m_hasShadow = true;
    bool m_movable = true;
    bool m_hidesOnDeactivate = true;
    bool m_ignoresMouseEvents = false;
    bool m_acceptsMouseMovedEvents = true;
    unsigned m_collectionBehavior = 0;
    SharingType m_sharingType = SharingType::readWrite;
    bool m_isFocusWindow = false;
    unsigned long m_focusBeforeFocusWindow = 0;
    unsigned long m_focusBeforePress = 0;
    std::vector<QRect> m_inputRegion;
    std::optional<std::vector<QRect>> m_pushedRegion;
    // The window manager's frame around the window (none: not framed) and where the window sits
    // in it.
    unsigned long m_frameWindow = 0;
    QPoint m_frameOffset;
    // Where the window is in showing itself anew to a compositor after a map.
    enum class CompositorNudge { none, awaitingExpose, awaitingResize };
    CompositorNudge m_compositorNudge = CompositorNudge::none;
    QPointer<FullScreenWindows> m_fullScreenWindows;
    bool m_coveredByFullScreen = false;
    bool m_overFullScreen = false;
    // The window manager did not place the window where it was asked, or gave it the keyboard
    // unasked.
    bool m_managerIgnoresHints = false;
    // Since the panel last let the keyboard go.
    QElapsedTimer m_sinceRelease;
    // Override-redirect: placed and stacked by itself (over a full-screen window, or refused).
    bool m_outOfManager = false;
    // Where the window was last asked to be, in its X screen's coordinates.
    QRect m_requestedPixels;
    QTimer* m_placementCheck;
    int m_placementRequests = 0;
    // Withdrawn from the window manager, until it has let the window go.
    QTimer* m_withdrawal = nullptr;
    QPointer<NotchHostingView> m_contentView;
    NotchKeyboardHandover* m_keyboard;
    // Tells when the window manager has seen a click that let the keyboard go.
    std::unique_ptr<detail::X11ManagerRoundTrip> m_managerRoundTrip;
};

} // namespace eavesly
