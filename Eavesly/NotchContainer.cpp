/*
 * Draws one presenter's surface as a single outline with shadows, and lays the collapsed and
 * expanded content inside it. Presenter signals and resizes lead to a retarget, which asks for a
 * new layout and sends twelve animated channels toward it. While a channel or a layer fade is
 * unsettled, a frame timer advances them by the clock. Both retargets and ticks end in
 * applyPresentation, which turns the current channel values into clip geometry, mask, layer
 * opacities and a repaint area. The outline stored there is what paintEvent fills later, so the
 * layout has to be refreshed before it is applied. Expanded content is built on demand and deleted
 * by a delayed, generation-checked timer.
 */
#include "NotchContainer.h"

#include "Eavesly/NotchHostingView.h"
#include "Eavesly/NotchPanel.h"
#include "Eavesly/NotchPresenter.h"
#include "Eavesly/NotchShape.h"
#include "Eavesly/detail/Seconds.h"

#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <cmath>

namespace eavesly {

namespace detail {

namespace {

// Sets only how often values are sampled, about 62 times a second. Progress comes from the clock
// reading, so ticks are not counted as steps.
constexpr auto frameInterval = std::chrono::milliseconds(16);

// Ignored has no ExpandFlag in Qt, so it needs its own test. Preferred does not count as filling
// and keeps its hint.
bool fills(QSizePolicy::Policy policy)
{
    return (policy & QSizePolicy::ExpandFlag) || policy == QSizePolicy::Ignored;
}

// Where content goes in a box: flexible content fills the box, fixed content keeps its
// preferred size (never more than the box) and is aligned.
QRect alignedContentRect(const QRect& box, const QWidget* content, Alignment alignment)
{
    // The maximum is applied last, so it wins over the hint and both minimums. A widget without a
    // layout reports a hint of -1 by -1, which the minimum size lifts to at least 0.
    const QSize hint = content->sizeHint()
                           .expandedTo(content->minimumSizeHint())
                           .expandedTo(content->minimumSize())
                           .boundedTo(content->maximumSize());
    const auto policy = content->sizePolicy();
    const int w =
        fills(policy.horizontalPolicy()) ? box.width() : std::min(hint.width(), box.width());
    const int h =
        fills(policy.verticalPolicy()) ? box.height() : std::min(hint.height(), box.height());
    // Centred is the starting point, and each switch overrides only its own axis. Content 60 wide
    // in a box 200 wide at 0 starts at 70.
    int x = box.x() + (box.width() - w) / 2;
    int y = box.y() + (box.height() - h) / 2;
    switch (alignment) {
    case Alignment::topLeading:
    case Alignment::leading:
    case Alignment::bottomLeading:
        x = box.x();
        break;
    case Alignment::topTrailing:
    case Alignment::trailing:
    case Alignment::bottomTrailing:
        // QRect::right() is x + width - 1, hence the added 1: for a box at 0, 200 wide, and
        // content 60 wide, 199 + 1 - 60 gives 140.
        x = box.right() + 1 - w;
        break;
    default:
        break;
    }
    switch (alignment) {
    case Alignment::topLeading:
    case Alignment::top:
    case Alignment::topTrailing:
        y = box.y();
        break;
    case Alignment::bottomLeading:
    case Alignment::bottom:
    case Alignment::bottomTrailing:
        y = box.bottom() + 1 - h;
        break;
    default:
        break;
    }
    return {x, y, std::max(w, 0), std::max(h, 0)};
}

// The content's palette: the style's foreground for text, and the colour scheme it asks for
// (none keeps the application's).
void applyForeground(QWidget* widget, const NotchStyle& style)
{
    // Starting from the widget's own palette leaves the roles that are not set below as they are.
    QPalette palette = widget->palette();
    if (style.colorScheme == ColorScheme::dark) {
        palette.setColor(QPalette::Window, QColor(30, 30, 32));
        palette.setColor(QPalette::Base, QColor(24, 24, 26));
        palette.setColor(QPalette::AlternateBase, QColor(38, 38, 41));
        palette.setColor(QPalette::Button, QColor(44, 44, 48));
        palette.setColor(QPalette::ToolTipBase, QColor(44, 44, 48));
        palette.setColor(QPalette::Mid, QColor(70, 70, 76));
    } else if (style.colorScheme == ColorScheme::light) {
        palette.setColor(QPalette::Window, QColor(246, 246, 248));
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::AlternateBase, QColor(240, 240, 243));
        palette.setColor(QPalette::Button, QColor(236, 236, 240));
        palette.setColor(QPalette::ToolTipBase, Qt::white);
        palette.setColor(QPalette::Mid, QColor(190, 190, 196));
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                      QPalette::BrightText, QPalette::ToolTipText})
        palette.setColor(role, style.foreground);
    // Half alpha replaces whatever alpha the foreground had; it is not multiplied with it.
    QColor placeholder = style.foreground;
    placeholder.setAlphaF(0.5f);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    widget->setPalette(palette);
}

// Drawn at full opacity without an effect; faded through one; hidden when fully transparent.
void setLayerOpacity(QWidget* widget, double opacity)
{
    if (!widget)
        return;
    // Hiding also takes the widget out of painting and mouse handling, which a zero-opacity effect
    // would not do.
    if (opacity <= 0.001) {
        widget->hide();
        return;
    }
    widget->show();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    // The effect is switched off rather than removed, so the next fade can reuse it while steady
    // content is painted without the detour through an effect.
    if (opacity >= 0.999) {
        if (effect)
            effect->setEnabled(false);
        return;
    }
    if (!effect) {
        // The widget takes ownership of the effect, and setting it replaces any effect of another
        // kind that the widget had.
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
    effect->setEnabled(true);
}

// Rounds the edges, not the size, so that each side lands on its nearest pixel. Left 10.4 and
// width 20.4 give edges 10 and 31, a width of 21, where rounding the width alone would give 20.
QRect pixelRect(const QRectF& r)
{
    const int left = int(std::lround(r.left()));
    const int top = int(std::lround(r.top()));
    return {left, top, int(std::lround(r.right())) - left, int(std::lround(r.bottom())) - top};
}

} // namespace

// The surface's area: its children (the two layers) are clipped to the outline.
class SurfaceClip final : public QWidget {
public:
    explicit SurfaceClip(QWidget* parent) : QWidget(parent)
    {
        // This attribute also turns off Qt's system background, so the ink that the container
        // paints beneath stays visible.
        setAttribute(Qt::WA_TranslucentBackground);
    }
};

// The expanded content below the room left for the cutout, inside the content insets.
class ExpandedLayer final : public QWidget {
public:
    // The content may be null, in which case the layer exists but lays out nothing. Otherwise the
    // layer becomes its parent and deletes it along with itself.
    ExpandedLayer(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        if (content)
            content->setParent(this);
    }

    QWidget* content() const { return m_content; }

    // Lays out at once because new insets need not change the layer's size, and then no resize
    // event would follow.
    void configure(double topReserve, const EdgeInsets& insets, Alignment alignment)
    {
        m_topReserve = topReserve;
        m_insets = insets;
        m_alignment = alignment;
        relayout();
    }

protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }

private:
    void relayout()
    {
        if (!m_content)
            return;
        // With a layer of 400 by 300, a top reserve of 32 and insets of 12 on every side, the box
        // starts at (12, 44) and measures 376 by 244.
        QRectF box(0, 0, width(), height());
        box.adjust(m_insets.leading, m_topReserve + m_insets.top, -m_insets.trailing,
                   -m_insets.bottom);
        // Insets larger than the layer leave no valid box; the content then gets a zero-sized one
        // instead of negative dimensions.
        const QRect pixels = box.isValid() ? pixelRect(box) : QRect(0, 0, 0, 0);
        m_content->setGeometry(alignedContentRect(pixels, m_content, m_alignment));
    }

    QPointer<QWidget> m_content;
    double m_topReserve = 0;
    EdgeInsets m_insets;
    Alignment m_alignment = Alignment::top;
};

} // namespace detail

using detail::AnimatedValue;

// The presenter must not be null, and the clock and compositing objects are held by reference, so
// they must outlive this widget. Collapsed content is built here, expanded content only when it is
// mounted.
NotchContainer::NotchContainer(NotchPresenter* presenter, ContentFactory collapsed,
                               ContentFactory expanded, pinwell::platform::Clock& clock,
                               Compositing& compositing, QWidget* parent)
    : QWidget(parent), m_presenter(presenter), m_makeCollapsed(std::move(collapsed)),
      m_makeExpanded(std::move(expanded)), m_clock(clock), m_compositing(compositing)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    m_clip = new detail::SurfaceClip(this);
    if (m_makeCollapsed)
        m_collapsedContent = m_makeCollapsed();
    if (m_collapsedContent) {
        m_collapsedContent->setParent(m_clip);
        detail::applyForeground(m_collapsedContent, m_presenter->style());
    }
    // Scale and opacity get a finer second argument because their units differ: 0.01 of a width is
    // invisible, but 0.01 of scale on a surface 400 wide is 4 pixels.
    for (int i = 0; i < channelCount; ++i)
        m_channels[std::size_t(i)] =
            AnimatedValue(0, i == scaleChannel || i == opacityChannel ? 0.0005 : 0.01);
    // A container made while the presenter is already expanded starts in that state, without a
    // fade. The flag lets onPhaseChanged notice later crossings in or out of the expanded phase.
    m_wasExpanded = m_presenter->phase() == NotchPhase::expanded;
    m_collapsedOpacity.jumpTo(m_wasExpanded ? 0 : 1);
    m_expandedOpacity.jumpTo(m_wasExpanded ? 1 : 0);
    // Sets the first layout without visible motion. It needs the clip, the collapsed content and
    // the opacities above, since it ends in applyPresentation.
    retarget(Animation::linear(0));

    connect(presenter, &NotchPresenter::phaseChanged, this, &NotchContainer::onPhaseChanged);
    connect(presenter, &NotchPresenter::configurationChanged, this,
            [this](const NotchConfiguration& previous) {
                const auto& config = m_presenter->configuration();
                const std::optional<Animation>& stored = m_presenter->configurationAnimation();
                if (previous.expandedSize == config.expandedSize)
                    return retarget(stored);
                // A size the configuration animates itself moves with the content morph;
                // otherwise it moves with the animation it was stored with, or jumps.
                m_sizeAnimation = config.animatesExpandedSize
                                      ? m_presenter->motion().contentMorph
                                      : stored.value_or(Animation::linear(0));
                // The window resize that follows reaches resizeEvent, which reuses the stored
                // animation so the surface does not jump to its new size. The queued call clears
                // it once control is back in the event loop, and Qt drops that call if this widget
                // is gone by then.
                retarget(m_sizeAnimation);
                // The presenter resizes its window right after telling its observers.
                QMetaObject::invokeMethod(
                    this, [this] { m_sizeAnimation.reset(); }, Qt::QueuedConnection);
            });
    connect(presenter, &NotchPresenter::geometryChanged, this, [this] { retarget(std::nullopt); });
    // A compositor change affects only whether shadows are painted, not the layout, so a full
    // repaint is enough.
    connect(&m_compositing, &Compositing::activeChanged, this, [this] { update(); });
    connect(presenter, &NotchPresenter::motionChanged, this, [this] { retarget(std::nullopt); });
    // The style feeds both the content palettes and the layout, so both are refreshed. Expanded
    // content that is not mounted gets its palette in mountExpanded.
    connect(presenter, &NotchPresenter::styleChanged, this, [this] {
        if (m_collapsedContent)
            detail::applyForeground(m_collapsedContent, m_presenter->style());
        if (auto* content = expandedContent())
            detail::applyForeground(content, m_presenter->style());
        retarget(std::nullopt);
    });
}

NotchContainer::~NotchContainer() = default;

QWidget* NotchContainer::expandedContent() const
{
    return m_expandedLayer ? m_expandedLayer->content() : nullptr;
}

double NotchContainer::now() const
{
    return detail::toSeconds(m_clock.monotonic());
}

// Computed afresh from the presenter's state and this widget's size. Nothing is stored here;
// retarget keeps the result in m_layout.
detail::SurfaceLayout NotchContainer::targetLayout() const
{
    detail::SurfaceInputs in;
    in.canvas = {double(width()), double(height())};
    in.phase = m_presenter->phase();
    in.geometry = m_presenter->geometry();
    in.configuration = m_presenter->configuration();
    in.motion = m_presenter->motion();
    in.style = m_presenter->style();
    in.collapsedSurfaceWidth = m_presenter->collapsedSurfaceWidth();
    in.physicalIdleRect = m_presenter->physicalIdleRect();
    return detail::layoutSurface(in);
}

// The values are listed by position, so their order must match the fields of SurfaceFrame.
detail::SurfaceFrame NotchContainer::presentedFrame() const
{
    auto v = [this](Channel c) { return m_channels[std::size_t(c)].value(); };
    return {v(widthChannel),         v(heightChannel),         v(topRadiusChannel),
            v(bottomRadiusChannel),  v(contactRadiusChannel),  v(contactOffsetYChannel),
            v(ambientRadiusChannel), v(ambientOffsetYChannel), v(scaleChannel),
            v(opacityChannel),       v(offsetXChannel),        v(offsetYChannel)};
}

void NotchContainer::retarget(const std::optional<Animation>& animation)
{
    // The whole layout is replaced at once, so reserve, available size and attachment flags switch
    // immediately; only the frame's numbers glide through the channels.
    m_layout = targetLayout();
    const auto& f = m_layout.frame;
    // The order must match the Channel enum, because the loop below pairs targets and channels by
    // index.
    const std::array<double, channelCount> targets = {
        f.width,         f.height,         f.topRadius,     f.bottomRadius,
        f.contactRadius, f.contactOffsetY, f.ambientRadius, f.ambientOffsetY,
        f.scale,         f.opacity,        f.offsetX,       f.offsetY};
    // One clock reading for all channels keeps size, radii, shadows and position in step.
    const double t = now();
    // Without an animation, a width on its way to 400 whose target becomes 420 goes on toward 420
    // with the animation it already has, while a settled width is set to 420 directly.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        auto& channel = m_channels[i];
        if (animation)
            channel.animateTo(targets[i], *animation, t);
        else if (channel.isSettled())
            channel.jumpTo(targets[i]);
        else
            channel.animateTo(targets[i], channel.animation(), t);
    }
    if (m_expandedLayer)
        m_expandedLayer->configure(m_layout.topReserve, m_layout.contentInsets,
                                   m_presenter->configuration().expandedContentAlignment);
    // The timer may be stopped or not needed here, so the presentation is applied directly as
    // well; otherwise a change made only of jumps would not be drawn.
    startFrames();
    applyPresentation();
}

// The retarget comes first because mountExpanded configures its layer from m_layout. Layers fade
// only when the expanded phase is entered or left, not between two other phases.
void NotchContainer::onPhaseChanged(NotchPhase phase)
{
    retarget(m_presenter->motion().animation(phase));
    const bool expanded = phase == NotchPhase::expanded;
    if (expanded != m_wasExpanded) {
        m_wasExpanded = expanded;
        fadeLayers(expanded);
    }
    updateExpandedMount(false);
}

// Each fade asks the motion for its own direction, true for the layer that appears. Mouse input
// switches at once, so clicks during the cross-fade go to the incoming layer and not to the
// outgoing one.
void NotchContainer::fadeLayers(bool expanded)
{
    const auto& motion = m_presenter->motion();
    const double t = now();
    m_collapsedOpacity.animateTo(expanded ? 0 : 1, motion.contentFade(!expanded), t);
    m_expandedOpacity.animateTo(expanded ? 1 : 0, motion.contentFade(expanded), t);
    if (m_collapsedContent)
        m_collapsedContent->setAttribute(Qt::WA_TransparentForMouseEvents, expanded);
    if (m_expandedLayer)
        m_expandedLayer->setAttribute(Qt::WA_TransparentForMouseEvents, !expanded);
    startFrames();
    applyPresentation();
}

void NotchContainer::updateExpandedMount(bool initial)
{
    // Each update takes a new number, which the timer below remembers. If a collapse gets 5 and
    // the surface expands again as 6 before the timeout, the timer finds 5 is no longer current
    // and keeps the content.
    const quint64 generation = ++m_mountGeneration;
    if (m_presenter->phase() == NotchPhase::expanded) {
        mountExpanded();
        return;
    }
    // On the first show there is no fade-out to wait for.
    if (initial) {
        unmountExpanded();
        return;
    }
    // Kept long enough for the fade-out and the collapse; a newer update makes it do nothing.
    m_unmountTimer = m_clock.makeTimer();
    m_unmountTimer->setSingleShot(true);
    m_unmountTimer->onTimeout = [this, generation] {
        if (m_mountGeneration == generation && m_presenter->phase() != NotchPhase::expanded)
            unmountExpanded();
        m_unmountTimer.reset();
    };
    m_unmountTimer->start(detail::toMilliseconds(m_presenter->motion().expandedUnmountDelay));
}

void NotchContainer::mountExpanded()
{
    // Returning early keeps content that is still waiting for its delayed unmount, so a quick
    // collapse and expansion does not rebuild it or lose its state.
    if (m_expandedMounted)
        return;
    m_expandedMounted = true;
    QWidget* content = m_makeExpanded ? m_makeExpanded() : nullptr;
    if (content)
        detail::applyForeground(content, m_presenter->style());
    m_expandedLayer = new detail::ExpandedLayer(content, m_clip);
    // The retarget that preceded this had no layer to configure, so the stored layout is handed
    // over here.
    m_expandedLayer->configure(m_layout.topReserve, m_layout.contentInsets,
                               m_presenter->configuration().expandedContentAlignment);
    m_expandedLayer->setAttribute(Qt::WA_TransparentForMouseEvents,
                                  m_presenter->phase() != NotchPhase::expanded);
    // Gives the new layer its geometry and opacity and shows it; Qt does not show a child that is
    // added to an already visible parent.
    applyPresentation();
    if (auto* host = qobject_cast<NotchHostingView*>(parentWidget()))
        host->adjustScrollViews();
}

// Deleting the layer deletes the content with it. The QPointer then reads null, which makes
// retarget and applyPresentation skip the layer.
void NotchContainer::unmountExpanded()
{
    m_expandedMounted = false;
    delete m_expandedLayer;
}

// Starts or stops the frame timer to suit the current values. A timer that already runs is left
// alone, so frequent retargets do not keep postponing the next frame. Its existence is also what
// isAnimating reports.
void NotchContainer::startFrames()
{
    bool moving = !m_collapsedOpacity.isSettled() || !m_expandedOpacity.isSettled();
    for (const auto& channel : m_channels)
        moving = moving || !channel.isSettled();
    if (!moving) {
        m_frameTimer.reset();
        return;
    }
    if (m_frameTimer)
        return;
    m_frameTimer = m_clock.makeTimer();
    m_frameTimer->onTimeout = [this] { tick(); };
    m_frameTimer->start(detail::frameInterval);
}

void NotchContainer::tick()
{
    const double t = now();
    for (auto& channel : m_channels)
        channel.advance(t);
    m_collapsedOpacity.advance(t);
    m_expandedOpacity.advance(t);
    // Applied before startFrames may stop the timer, so the final settled values are drawn too.
    applyPresentation();
    startFrames();
}

// Scales about the horizontal centre, with the top edge fixed, or the bottom edge if
// scaleFromBottom is set. In a view 600 wide, a frame of 400 at scale 0.5 and no offset starts at
// 200 and is 200 wide. A height of 100 then spans 0 to 50, or 50 to 100 from the bottom.
QRectF NotchContainer::surfaceRect() const
{
    const auto f = presentedFrame();
    const double x0 = (width() - f.width) / 2 + f.offsetX;
    const double w = f.width * f.scale;
    const double h = f.height * f.scale;
    const double top = m_layout.scaleFromBottom ? f.offsetY + f.height - h : f.offsetY;
    return {x0 + f.width / 2 - w / 2, top, w, h};
}

QPainterPath NotchContainer::surfacePath() const
{
    const auto f = presentedFrame();
    return outlineAt(QSizeF(f.width, f.height));
}

QPainterPath NotchContainer::outlineAt(QSizeF size) const
{
    const auto f = presentedFrame();
    const QRectF rect = surfaceRect();
    const PlacementSurfaceShape shape{f.topRadius, f.bottomRadius, m_layout.detached,
                                      m_layout.bottomAttached};
    const QPainterPath path = shape.path(QRectF(QPointF(0, 0), size));
    // Points are scaled first and moved second, so the shape's origin lands on the top-left of
    // surfaceRect and the radii shrink with the scale.
    return QTransform().translate(rect.x(), rect.y()).scale(f.scale, f.scale).map(path);
}

void NotchContainer::applyPresentation()
{
    const auto f = presentedFrame();
    const QRect clip = detail::pixelRect(surfaceRect());
    if (m_clip->geometry() != clip)
        m_clip->setGeometry(clip);
    // The mask is in the clip's own coordinates, so the whole-pixel position of the clip is
    // subtracted from the view's path.
    QRegion mask(surfacePath().translated(-clip.topLeft()).toFillPolygon().toPolygon());
    // Qt treats an empty mask as no mask at all, which would leave the layers unclipped when the
    // surface has no area. One pixel keeps the clipping on.
    if (mask.isEmpty())
        mask = QRegion(0, 0, 1, 1);
    if (m_clip->mask() != mask)
        m_clip->setMask(mask);
    detail::setLayerOpacity(m_clip, f.opacity);
    if (m_collapsedContent) {
        m_collapsedContent->setGeometry(
            detail::alignedContentRect(m_clip->rect(), m_collapsedContent, Alignment::center));
        detail::setLayerOpacity(m_collapsedContent, m_collapsedOpacity.value());
    }
    if (m_expandedLayer) {
        // The layer takes the layout's available size, not the animated one, so content is
        // revealed by the clip rather than laid out again on each frame. With a clip 200 wide and
        // a layer of 400, x is -100, which keeps it centred.
        const int w = int(std::lround(m_layout.availableWidth));
        const int h = int(std::lround(m_layout.availableHeight));
        m_expandedLayer->setGeometry((clip.width() - w) / 2, 0, w, h);
        detail::setLayerOpacity(m_expandedLayer, m_expandedOpacity.value());
    }
    // The stored outline must be renewed before reportOutline, which sends it on, and the coverage
    // answer is dropped because it belonged to the previous outline.
    m_drawnPath = surfacePath();
    m_coverage.reset();
    reportOutline();
    // Only what this frame changes: where the surface and its shadows were and where they are.
    const QRect painted = paintedBounds();
    // Including the previous bounds erases what a shrinking or moving surface leaves behind.
    update(m_paintedBounds.united(painted));
    m_paintedBounds = painted;
}

QRectF NotchContainer::solidInterior() const
{
    // The outline's corners (the ears at the attached edge and the rounded corners) lie within
    // both radii of the sides; between them the surface covers its whole height. A pixel more
    // on every side leaves out the antialiased edges.
    const auto f = presentedFrame();
    // At scale 1 with radii 10 and 20 the inset is 30, so with the extra pixel a surface 400 wide
    // has a solid middle of 338.
    const double inset = f.scale * (std::max(f.topRadius, 0.0) + std::max(f.bottomRadius, 0.0));
    return surfaceRect().adjusted(inset + 1, 1, -inset - 1, -1);
}

// Tries the cheap rectangle test first and asks the path only when that fails. Just one area is
// remembered, so a different one replaces it.
bool NotchContainer::coveredWhole(const QRect& area) const
{
    if (solidInterior().contains(QRectF(area)))
        return true;
    if (!m_coverage || m_coverage->first != area)
        m_coverage.emplace(area, m_drawnPath.contains(QRectF(area).adjusted(-1, -1, 1, 1)));
    return m_coverage->second;
}

bool NotchContainer::drawsShadows() const
{
    // Inside a NotchPanel the panel's own answer decides; the shared compositing state is used
    // only in other windows.
    if (const auto* panel = qobject_cast<const NotchPanel*>(window()))
        return panel->isComposited();
    return m_compositing.isActive();
}

QRect NotchContainer::paintedBounds() const
{
    const auto f = presentedFrame();
    // An invisible surface has empty bounds, so the update in applyPresentation then covers only
    // the area it occupied before.
    if (f.opacity <= 0.001 || f.width <= 0 || f.height <= 0)
        return {};
    const QRectF surface = surfaceRect();
    QRectF bounds = surface;
    if (drawsShadows()) {
        for (const auto& [radius, offsetY] : {std::pair{f.ambientRadius, f.ambientOffsetY},
                                              std::pair{f.contactRadius, f.contactOffsetY}}) {
            // The reach of ShadowCache's blur around the outline.
            const double margin = std::ceil(3 * std::max(radius, 0.0) / 2) + 2;
            // A radius of 20 gives a margin of 32 on every side, moved vertically by the shadow's
            // offset.
            bounds |= surface.adjusted(-margin, -margin, margin, margin).translated(0, offsetY);
        }
    }
    return bounds.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
}

void NotchContainer::reportOutline()
{
    auto* panel = qobject_cast<NotchPanel*>(window());
    if (!panel)
        return;
    const auto f = presentedFrame();
    if (f.opacity <= 0.001 || f.width <= 0 || f.height <= 0) {
        // An empty outline tells the panel that no surface is drawn.
        panel->setSurfaceOutline({});
        return;
    }
    panel->setSurfaceOutline(m_drawnPath.translated(mapTo(panel, QPoint(0, 0))));
}

void NotchContainer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    const auto f = presentedFrame();
    if (f.opacity <= 0.001 || f.width <= 0 || f.height <= 0)
        return;
    const auto& style = m_presenter->style();
    // A repaint inside the opaque surface (the pulsing bars ask for them) has no edge to draw.
    if (f.opacity >= 0.999 && style.ink.alpha() == 255 &&
        coveredWhole(event->region().boundingRect())) {
        // Shadows can be left out here because opaque ink would cover them over this whole area.
        painter.fillRect(event->region().boundingRect(), style.ink);
        return;
    }
    const QPainterPath& path = m_drawnPath;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(f.opacity);
    // Without a compositor the window is cut to the surface: a shadow could not show.
    if (!drawsShadows()) {
        painter.fillPath(path, style.ink);
        return;
    }
    // Whatever its size, the outline has the same corners: the ears reach twice the top radius
    // into it (the top radius is at most a quarter of a side), the rounded corners the bottom
    // radius more.
    const double corners =
        f.scale * (2 * std::max(f.topRadius, 0.0) + std::max(f.bottomRadius, 0.0)) + 1;
    // The callback receives a size after scaling, while outlineAt expects one before it: at scale
    // 0.5 a requested 100 becomes 200.
    const detail::ShadowCache::Stretchable stretchable{
        [this, scale = f.scale](QSizeF size) { return outlineAt(size / scale); },
        QSizeF(corners, corners)};
    // A scale near zero would blow up that division, so such a surface is painted without the
    // stretchable form.
    const auto* stretch = f.scale > 0.01 ? &stretchable : nullptr;
    // A shadow with almost no blur and no offset would lie under the ink, so it is skipped. The
    // ambient shadow goes first, the contact shadow over it and the ink last.
    if (f.ambientRadius > 0.5 || std::abs(f.ambientOffsetY) > 0.5)
        m_shadows.paint(painter, path, style.ambientShadow().color, f.ambientRadius,
                        f.ambientOffsetY, stretch);
    if (f.contactRadius > 0.5 || std::abs(f.contactOffsetY) > 0.5)
        m_shadows.paint(painter, path, style.contactShadow().color, f.contactRadius,
                        f.contactOffsetY, stretch);
    painter.fillPath(path, style.ink);
}

void NotchContainer::resizeEvent(QResizeEvent*)
{
    // The view's size is an input to the layout. Outside an expanded-size change the stored
    // animation is empty, so settled channels jump and running ones follow.
    retarget(m_sizeAnimation);
}

void NotchContainer::showEvent(QShowEvent*)
{
    // Show events recur each time the widget is shown again; only the first decides the initial
    // mount, and phase changes handle it from then on.
    if (m_appeared)
        return;
    m_appeared = true;
    updateExpandedMount(true);
}

} // namespace eavesly
