// Layer 4: the presenter hands it two content builders; it draws the surface and its shadows.
#pragma once

#include "Eavesly/Compositing.h"
#include "Eavesly/NotchPhase.h"
#include "Eavesly/detail/AnimatedValue.h"
#include "Eavesly/detail/ShadowCache.h"
#include "Eavesly/detail/SurfaceLayout.h"
#include "Platform/Clock.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace eavesly {

class NotchPresenter;

namespace detail {
class SurfaceClip;
class ExpandedLayer;
} // namespace detail

// Draws a presenter's surface (its outline filled with the style's ink, and its two shadow
// layers) and lays the collapsed and expanded content into it. Size, outline, shadow, scale,
// opacity and position animate together with the presenter's motion whenever its phase changes;
// a frame timer runs only while something moves. The expanded content is built when the
// surface expands and dropped a while after it collapses.
class NotchContainer : public QWidget {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget*()>;

    NotchContainer(NotchPresenter* presenter, ContentFactory collapsed, ContentFactory expanded,
                   pinwell::platform::Clock& clock, Compositing& compositing,
                   QWidget* parent = nullptr);
    ~NotchContainer() override;

    NotchPresenter* presenter() const { return m_presenter; }

    bool isExpandedMounted() const { return m_expandedMounted; }
    quint64 mountGeneration() const { return m_mountGeneration; }
    QWidget* collapsedContent() const { return m_collapsedContent; }
    QWidget* expandedContent() const;

    // The layout figures the presenter's state asks for now, and what is drawn at this moment.
    detail::SurfaceLayout targetLayout() const;
    detail::SurfaceFrame presentedFrame() const;
    double collapsedLayerOpacity() const { return m_collapsedOpacity.value(); }
    double expandedLayerOpacity() const { return m_expandedOpacity.value(); }
    bool isAnimating() const { return m_frameTimer != nullptr; }
    // The surface's rectangle and outline as drawn now, in view coordinates.
    QRectF surfaceRect() const;
    QPainterPath surfacePath() const;

    // The part of the view the surface and its shadows cover now (all a frame repaints).
    QRect paintedBounds() const;

    // Drops the cached shadow masks (benchmarks measure a frame without them).
    void clearShadowCache() { m_shadows.clear(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum Channel {
        widthChannel,
        heightChannel,
        topRadiusChannel,
        bottomRadiusChannel,
        contactRadiusChannel,
        contactOffsetYChannel,
        ambientRadiusChannel,
        ambientOffsetYChannel,
        scaleChannel,
        opacityChannel,
        offsetXChannel,
        offsetYChannel,
        channelCount
    };

    void onPhaseChanged(NotchPhase phase);
    void onConfigurationChanged();
    // Moves every channel toward the current layout: with `animation`, or, without one, by
    // letting running animations follow the new target and moving settled channels at once.
    void retarget(const std::optional<Animation>& animation);
    void fadeLayers(bool expanded);
    void updateExpandedMount(bool initial);
    void mountExpanded();
    void unmountExpanded();
    void startFrames();
    void tick();
    void applyPresentation();
    void reportOutline();
    bool drawsShadows() const;
    // The part of the surface that its ink covers whole, away from every edge and corner.
    QRectF solidInterior() const;
    // Whether the surface's ink covers `area` whole, a pixel from its antialiased edge.
    bool coveredWhole(const QRect& area) const;
    // The drawn outline made at another size (before the surface's scale), same top-left.
    QPainterPath outlineAt(QSizeF size) const;
    double now() const;

    NotchPresenter* m_presenter;
    ContentFactory m_makeCollapsed;
    ContentFactory m_makeExpanded;
    pinwell::platform::Clock& m_clock;
    Compositing& m_compositing;
    std::array<detail::AnimatedValue, channelCount> m_channels;
    detail::AnimatedValue m_collapsedOpacity{1, 0.001};
    detail::AnimatedValue m_expandedOpacity{0, 0.001};
    detail::SurfaceLayout m_layout;
    bool m_expandedMounted = false;
    quint64 m_mountGeneration = 0;
    bool m_appeared = false;
    bool m_wasExpanded = false;
    // The animation of an expanded-size change, also used by the window resize that follows it.
    std::optional<Animation> m_sizeAnimation;
    detail::SurfaceClip* m_clip = nullptr;
    QPointer<QWidget> m_collapsedContent;
    QPointer<detail::ExpandedLayer> m_expandedLayer;
    std::unique_ptr<pinwell::platform::Timer> m_frameTimer;
    std::unique_ptr<pinwell::platform::Timer> m_unmountTimer;
    detail::ShadowCache m_shadows;
    QRect m_paintedBounds;
    // The outline of the last frame, drawn again by repaints that only content asks for.
    QPainterPath m_drawnPath;
    // The last area asked about the outline and the answer, until the outline changes: content
    // that animates in place (the pulsing bars) asks for the same area on every frame.
    mutable std::optional<std::pair<QRect, bool>> m_coverage;
};

} // namespace eavesly
