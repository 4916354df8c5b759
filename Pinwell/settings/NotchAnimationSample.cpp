/*
 * Draws a small black notch hanging from the top of a strip and animates it between the shapes of
 * the phases. show() turns a phase into six target numbers and hands each to its own animated
 * channel; a frame timer then advances the channels by the clock and repaints until all have
 * settled. Painting reads the channels' present values, so a new phase can arrive in the middle of
 * an animation.
 */
#include "Pinwell/settings/NotchAnimationSample.h"

#include "Eavesly/NotchShape.h"
#include "Pinwell/notch/NotchAnimationMotion.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Platform/Clock.h"

#include <QPainter>
#include <chrono>

namespace pinwell {

using eavesly::NotchPhase;

namespace {

// About 62 frames a second (1000 / 16).
constexpr std::chrono::milliseconds frameInterval{16};

} // namespace

// Peeking takes its scale from the motion; the other phases use fixed numbers, which is why the
// constructor can pass an empty motion for collapsed.
NotchAnimationSample::Geometry NotchAnimationSample::geometry(NotchPhase phase,
                                                              const eavesly::NotchMotion& motion)
{
    switch (phase) {
    case NotchPhase::collapsed:
        return {102, 18, 4, 9, 1, 0};
    case NotchPhase::peeking:
        return {120, 36, 4, 9, motion.peekScale, 0};
    case NotchPhase::expanded:
        return {228, 76, 12, 12, 1, 1};
    }
    // Reached by a value outside the enumerators, which is drawn as collapsed.
    return {102, 18, 4, 9, 1, 0};
}

NotchAnimationSample::NotchAnimationSample(platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_frames(clock.makeTimer())
{
    setObjectName(QStringLiteral("NotchAnimationSample"));
    setFixedHeight(100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const Geometry rest = geometry(NotchPhase::collapsed, {});
    // Must keep the order of the Channel enum, because the loop below fills the channels by index.
    const std::array<double, channelCount> values{rest.width,     rest.height,
                                                  rest.topRadius, rest.bottomRadius,
                                                  rest.scale,     rest.contentOpacity};
    for (int i = 0; i < channelCount; ++i)
        m_channels[std::size_t(i)] = eavesly::detail::AnimatedValue(values[std::size_t(i)], 0.01);
    m_frames->onTimeout = [this] { advance(); };
}

NotchAnimationSample::~NotchAnimationSample()
{
    m_frames->stop();
}

double NotchAnimationSample::now() const
{
    return std::chrono::duration<double>(m_clock.monotonic()).count();
}

void NotchAnimationSample::show(NotchAnimationStyle style, NotchPhase phase, bool reduceMotion)
{
    // The qualified name is needed: the new local already hides the function of the same name
    // within its own initializer.
    const eavesly::NotchMotion motion = pinwell::motion(style, reduceMotion);
    const Geometry to = geometry(phase, motion);
    // The curve is chosen by the phase being entered, not the one being left, so expanded to
    // collapsed runs with the collapse curve.
    const eavesly::Animation shape = phase == NotchPhase::collapsed ? motion.collapse
                                     : phase == NotchPhase::peeking ? motion.peek
                                                                    : motion.expand;
    // The bars fade in after a delay when expanding and start fading out at once for any other
    // phase, apart from the outline's curve.
    const eavesly::Animation content =
        phase == NotchPhase::expanded ? eavesly::Animation::easeOut(motion.contentRevealDuration)
                                            .delayed(motion.contentRevealDelay)
                                      : eavesly::Animation::easeIn(motion.contentHideDuration);
    // One reading of the clock for all six channels, so that they start together.
    const double t = now();
    m_phase = phase;
    m_channels[width].animateTo(to.width, shape, t);
    m_channels[height].animateTo(to.height, shape, t);
    m_channels[topRadius].animateTo(to.topRadius, shape, t);
    m_channels[bottomRadius].animateTo(to.bottomRadius, shape, t);
    m_channels[scale].animateTo(to.scale, shape, t);
    m_channels[contentOpacity].animateTo(to.contentOpacity, content, t);
    // A timer already running from an earlier phase is left to go on, not restarted.
    if (isAnimating() && !m_frames->isActive())
        m_frames->start(frameInterval);
    update();
}

NotchAnimationSample::Geometry NotchAnimationSample::current() const
{
    return {m_channels[width].value(),     m_channels[height].value(),
            m_channels[topRadius].value(), m_channels[bottomRadius].value(),
            m_channels[scale].value(),     m_channels[contentOpacity].value()};
}

NotchAnimationSample::Geometry NotchAnimationSample::target() const
{
    return {m_channels[width].target(),     m_channels[height].target(),
            m_channels[topRadius].target(), m_channels[bottomRadius].target(),
            m_channels[scale].target(),     m_channels[contentOpacity].target()};
}

bool NotchAnimationSample::isAnimating() const
{
    return std::any_of(m_channels.begin(), m_channels.end(),
                       [](const auto& channel) { return !channel.isSettled(); });
}

void NotchAnimationSample::advance()
{
    const double t = now();
    for (auto& channel : m_channels)
        channel.advance(t);
    // Checked after the channels have moved, so the settled position still gets its repaint below
    // before the ticks end.
    if (!isAnimating())
        m_frames->stop();
    update();
}

void NotchAnimationSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    painter.setClipPath(controls::continuousRoundedRect(frame, 8));
    painter.fillRect(frame, PinwellPalette::grey(0.071));
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 4), Qt::black);

    const Geometry now = current();
    const double centre = frame.center().x();
    // With the origin at the middle of the top edge, scaling keeps the notch centred and attached
    // to that edge.
    painter.translate(centre, frame.top());
    painter.scale(now.scale, now.scale);
    const QRectF notch(-now.width / 2, 0, now.width, now.height);
    const QPainterPath outline = eavesly::NotchShape{now.topRadius, now.bottomRadius}.path(notch);
    painter.fillPath(outline, Qt::black);
    if (now.contentOpacity <= 0)
        return;
    // Intersecting keeps the strip's rounded clip and cuts the bars to the notch. While the notch
    // is still 18 high, the bars at 31 and 43 stay out of sight.
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.setOpacity(std::clamp(now.contentOpacity, 0.0, 1.0));
    // The content sits in a 228 x 76 area centred over the notch, 31 below its top.
    const QRectF area(-114, 0, 228, 76);
    // Half of the 122-wide bar: it runs from -61 to 61, and the shorter bar shares its left edge
    // and ends at 25.
    const qreal leading = area.center().x() - 61;
    controls::fillPath(painter,
                       controls::continuousRoundedRect(QRectF(leading, area.top() + 31, 122, 4), 2),
                       PinwellPalette::white(0.75));
    controls::fillPath(painter,
                       controls::continuousRoundedRect(QRectF(leading, area.top() + 43, 86, 4), 2),
                       PinwellPalette::white(0.28));
}

} // namespace pinwell
