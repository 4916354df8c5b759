// Layer 1 of the pill: its client hands it a style and two content builders; it draws nothing.
#pragma once

#include "Eavesly/NotchConfiguration.h"
#include "Eavesly/NotchEnvironment.h"
#include "Eavesly/NotchGeometry.h"
#include "Eavesly/NotchMotion.h"
#include "Eavesly/NotchPhase.h"
#include "Eavesly/NotchStyle.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace eavesly {

class NotchContainer;
class NotchHoverGate;
class NotchPanel;
class NotchPointerMonitor;

// Shows one surface on one display and moves it between the collapsed, peeking and expanded
// phases: hover and click open it, leaving it or clicking outside closes it, and clients expand,
// collapse and peek it. Rectangles are in the library's screen space (see Geometry.h). Main
// thread only. Property signals fire only when a value changes.
class NotchPresenter : public QObject {
    Q_OBJECT
public:
    // Builds one content widget; the presenter's container owns what it returns.
    using ContentFactory = std::function<QWidget*()>;

    NotchPresenter(NotchConfiguration configuration, std::optional<NotchMotion> motion,
                   NotchStyle style, std::optional<QString> preferredScreenID,
                   NotchEnvironment environment, QObject* parent = nullptr);
    // Uninstalls first: the panel never outlives its presenter.
    ~NotchPresenter() override;

    NotchPhase phase() const { return m_phase; }
    std::optional<NotchExpandReason> expandReason() const { return m_expandReason; }
    const NotchGeometry& geometry() const { return m_geometry; }

    const NotchConfiguration& configuration() const { return m_configuration; }
    // Stores a configuration; with an animation, the changes it brings animate with it, but a
    // change of the expanded size that the configuration itself animates keeps its content
    // morph.
    void setConfiguration(const NotchConfiguration& configuration,
                          const std::optional<Animation>& animation = std::nullopt);
    // The animation the configuration is being stored with, while observers hear of the change.
    const std::optional<Animation>& configurationAnimation() const
    {
        return m_configurationAnimation;
    }
    const NotchMotion& motion() const { return m_motion; }
    void setMotion(const NotchMotion& motion);
    const NotchStyle& style() const { return m_style; }
    void setStyle(const NotchStyle& style);
    const std::optional<QString>& preferredScreenID() const { return m_preferredScreenID; }
    void setPreferredScreenID(const std::optional<QString>& id);
    bool managesOwnScreenChanges() const { return m_managesOwnScreenChanges; }
    void setManagesOwnScreenChanges(bool manages);
    // Asked when a dragged file reaches the surface; true lets the surface expand.
    const std::function<bool()>& onFileDragEntered() const { return m_onFileDragEntered; }
    void setOnFileDragEntered(std::function<bool()> hook);

    // Veto of every expansion; absent means allowed.
    std::function<bool(NotchExpandReason)> shouldExpand;
    // Veto of the collapse by a click outside, given the click point; absent means collapse.
    std::function<bool(Point)> shouldDismissForOutsideClick;

    // Installation and placement.
    void install(ContentFactory collapsed, ContentFactory expanded);
    void uninstall();
    void refreshPlacement();
    void setVisibleInFullScreen(bool visible);
    Rect interactiveRect(Rect panelFrame) const;

    bool isInstalled() const { return m_panel != nullptr; }
    bool isPresentationVisible() const;
    std::optional<quint64> presentationWindowNumber() const;
    std::optional<Rect> currentPanelFrame() const;
    std::optional<Rect> interactiveScreenRect() const;
    std::optional<Rect> physicalIdleRect() const;
    double collapsedSurfaceWidth() const;
    double collapsedGutterWidth() const;

    // Phases.
    void expand(NotchExpandReason reason);
    void collapse();
    // The expanded surface will take the keyboard once its content is ready for it; the keys
    // typed until then are held for it (or until it collapses).
    void holdKeyboard();
    void toggle();
    void showPeek(bool interactive);
    void peek();
    void preparePeekWindow();
    void setPointerDismissalSuppressed(bool suppressed);

    // The window and the view it shows, while installed.
    NotchPanel* panel() const { return m_panel.get(); }
    NotchContainer* container() const;
    const NotchEnvironment& environment() const { return m_environment; }

signals:
    void phaseChanged(eavesly::NotchPhase phase);
    void expandReasonChanged();
    void onFileDragEnteredChanged();
    void geometryChanged();
    void configurationChanged(const eavesly::NotchConfiguration& previous);
    void motionChanged();
    void styleChanged();
    void preferredScreenIDChanged();
    void managesOwnScreenChangesChanged();
    // The surface was covered by a full-screen window, or no longer is.
    void presentationVisibilityChanged();

private:
    std::optional<Screen> resolveScreen() const;
    NotchGeometry geometryFor(const Screen& screen) const;
    Rect panelFrameFor(const Screen& screen) const;
    void assignGeometry(const NotchGeometry& geometry);
    void setPhase(NotchPhase phase);
    void setExpandReason(std::optional<NotchExpandReason> reason);
    void observeScreenChanges();
    void handleScreenParametersChange();

    void startPointerTracking();
    void handlePointerMove(Point p);
    void handlePointerClick(Point p);
    bool isInsideHitRect(Point p) const;
    bool fileDragApproaches(Point p) const;
    void openFromHover();
    void updatePointerExit(bool inside);
    void updateMousePassThrough();
    void syncInputRegion();

    NotchHoverGate& hoverGate();
    std::unique_ptr<pinwell::platform::Timer> startTask(double seconds, std::function<void()> body);

    NotchEnvironment m_environment;
    NotchPhase m_phase = NotchPhase::collapsed;
    std::optional<NotchExpandReason> m_expandReason;
    std::function<bool()> m_onFileDragEntered;
    NotchGeometry m_geometry;
    NotchConfiguration m_configuration;
    std::optional<Animation> m_configurationAnimation;
    NotchMotion m_motion;
    NotchStyle m_style;
    std::optional<QString> m_preferredScreenID;
    std::unique_ptr<NotchPanel> m_panel;
    QPointer<NotchContainer> m_container;
    std::unique_ptr<NotchPointerMonitor> m_pointerMonitor;
    std::unique_ptr<NotchHoverGate> m_hoverGate;
    std::unique_ptr<pinwell::platform::Timer> m_peekTask;
    bool m_peekIsInteractive = true;
    std::unique_ptr<pinwell::platform::Timer> m_pointerExitTask;
    bool m_pointerDismissalSuppressed = false;
    bool m_managesOwnScreenChanges = false;
    QMetaObject::Connection m_screenObserver;
    bool m_pointerHasEnteredSurface = false;
};

} // namespace eavesly
