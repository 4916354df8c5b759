#include "NotchBars.h"

#include "Eavesly/Animation.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace eavesly {

namespace {

// Pulses are slow and the bars small: at 15 frames a second a bar moves about a pixel between
// two frames, drawn with quarter-pixel antialiasing; more frames would cost without looking
// smoother.
constexpr auto frameInterval = std::chrono::milliseconds(66);
// Drawn heights are compared in quarters of a device pixel, the finest step antialiasing shows.
constexpr double heightSteps = 4;
constexpr double minimumScale = 0.0001;

double eased(NotchBarsStyle::Curve curve, double x)
{
    switch (curve) {
    case NotchBarsStyle::Curve::linear:
        return x;
    case NotchBarsStyle::Curve::easeIn:
        return Animation::easeIn(1).progress(x);
    case NotchBarsStyle::Curve::easeOut:
        return Animation::easeOut(1).progress(x);
    case NotchBarsStyle::Curve::easeInOut:
        return Animation::easeInOut(1).progress(x);
    }
    return x;
}

// The bars as assistive technology knows them: an image named by the style's label, or nothing
// at all when the style has none.
class BarsAccessible final : public QAccessibleWidget {
public:
    explicit BarsAccessible(NotchBars* bars) : QAccessibleWidget(bars, QAccessible::Graphic) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!label())
            state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return label().value_or(QString());
        return {};
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    const std::optional<QString>& label() const
    {
        return static_cast<const NotchBars*>(widget())->barsStyle().label;
    }
};

QAccessibleInterface* barsFactory(const QString&, QObject* object)
{
    if (auto* bars = qobject_cast<NotchBars*>(object))
        return new BarsAccessible(bars);
    return nullptr;
}

} // namespace

NotchBars::NotchBars(const NotchBarsStyle& style, pinwell::platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock)
{
    static const bool described = [] {
        QAccessible::installFactory(barsFactory);
        return true;
    }();
    Q_UNUSED(described);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setBarsStyle(style);
}

NotchBars::~NotchBars() = default;

void NotchBars::setBarsStyle(const NotchBarsStyle& style)
{
    if (style == m_style && m_rebuilds > 0)
        return;
    const bool countChanged = style.barCount() != m_style.barCount() || m_rebuilds == 0;
    const bool labelChanged = style.label != m_style.label;
    m_style = style;
    if (labelChanged && QAccessible::isActive()) {
        QAccessibleEvent named(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&named);
        QAccessible::State shown;
        shown.invisible = true;
        QAccessibleStateChangeEvent visibility(this, shown);
        QAccessible::updateAccessibility(&visibility);
    }
    if (countChanged)
        rebuildBars();
    layoutBars();
    updateGeometry();
    updateTimer();
    update();
}

double NotchBars::pulseScale(const Pulse& pulse, double now)
{
    const double local = now - pulse.begin;
    if (local <= 0 || !(pulse.halfDuration > 0))
        return pulse.from;
    const double cycle = std::fmod(local, 2 * pulse.halfDuration);
    const double x =
        cycle < pulse.halfDuration ? cycle / pulse.halfDuration : 2 - cycle / pulse.halfDuration;
    return pulse.from + (pulse.to - pulse.from) * eased(pulse.curve, x);
}

double NotchBars::currentScale(int index) const
{
    const auto& bar = m_bars.at(std::size_t(index));
    if (!bar.pulse)
        return bar.restingScale;
    return std::max(pulseScale(*bar.pulse, now()), minimumScale);
}

QSize NotchBars::sizeHint() const
{
    return {int(std::ceil(m_style.intrinsicWidth())), int(std::ceil(m_style.height))};
}

void NotchBars::rebuildBars()
{
    m_bars.assign(std::size_t(m_style.barCount()), Bar{});
    ++m_rebuilds;
}

void NotchBars::layoutBars()
{
    m_sprites.assign(m_bars.size(), {});
    m_patch.setArea(QRect());
    if (m_bars.empty())
        return;
    const double intrinsic = m_style.intrinsicWidth();
    double s = 1;
    if (intrinsic > 0)
        s = width() / intrinsic;
    if (m_style.height > 0)
        s = std::min(s, height() / m_style.height);
    s = std::min(s, 1.0);
    if (!(s > 0) || !std::isfinite(s))
        return;
    const double w = s * m_style.barWidth;
    const double h = s * m_style.height;
    const double r = s * m_style.cornerRadius.value_or(m_style.barWidth / 2);
    const double midX = width() / 2.0;
    const double midY = height() / 2.0;
    const double start = now();
    for (int i = 0; i < int(m_bars.size()); ++i) {
        Bar& bar = m_bars[std::size_t(i)];
        const double level = m_style.level(i);
        const double peak = m_style.peak(i);
        bar.bounds = QRectF(0, 0, w, h);
        bar.position =
            QPointF(w / 2 + (midX - s * intrinsic / 2) + i * (w + s * m_style.spacing), midY);
        bar.cornerRadius = std::min({w / 2, h / 2, r});
        bar.fill = m_style.tint;
        bar.hidden = level <= 0 && peak <= 0;
        bar.restingScale = std::max(level, minimumScale);
        bar.pulse.reset();
        if (peak != level)
            bar.pulse =
                Pulse{level, peak, m_style.period / 2, start + i * m_style.stagger, m_style.curve};
    }
    m_patch.setArea(barsRect());
}

void NotchBars::updateTimer()
{
    const bool wanted = isVisible() && m_style.isAnimated() && !m_bars.empty();
    if (!wanted) {
        m_frameTimer.reset();
        return;
    }
    if (!m_frameTimer) {
        m_frameTimer = m_clock.makeTimer();
        m_frameTimer->onTimeout = [this] { repaintChangedBars(); };
    }
    if (!m_frameTimer->isActive())
        m_frameTimer->start(frameInterval);
}

std::vector<long> NotchBars::drawnHeights() const
{
    std::vector<long> heights;
    for (int i = 0; i < int(m_bars.size()); ++i)
        heights.push_back(std::lround(m_bars[std::size_t(i)].bounds.height() * currentScale(i) *
                                      m_pixelRatio * heightSteps));
    return heights;
}

QRect NotchBars::barsRect() const
{
    QRectF area;
    for (const Bar& bar : m_bars) {
        const double w = bar.bounds.width();
        const double h = bar.bounds.height();
        area |= QRectF(bar.position.x() - w / 2, bar.position.y() - h / 2, w, h);
    }
    return area.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(rect());
}

void NotchBars::repaintChangedBars()
{
    // Only the bars' own rectangle, and only when a bar would look different.
    std::vector<long> heights = drawnHeights();
    if (heights == m_paintedHeights)
        return;
    if (m_patch.paintToWindow(pieces(heights)))
        m_paintedHeights = std::move(heights);
    else
        update(m_patch.area());
}

double NotchBars::now() const
{
    return std::chrono::duration<double>(m_clock.monotonic()).count();
}

void NotchBars::paintEvent(QPaintEvent* event)
{
    // Asking for the ratio walks up to the screen: once a paint, not on every frame tick.
    m_pixelRatio = devicePixelRatioF();
    m_paintedHeights = drawnHeights();
    QPainter painter(this);
    m_patch.keepBackground(painter, event->region());
    if (!m_patch.isReady() || !m_patch.paintComposed(painter, pieces(m_paintedHeights)))
        paintBars(painter);
}

const NotchBars::Sprite& NotchBars::sprite(int index, long height)
{
    auto& sprites = m_sprites[std::size_t(index)];
    if (auto found = sprites.find(height); found != sprites.end())
        return found->second;
    const Bar& bar = m_bars[std::size_t(index)];
    const double h = double(height) / heightSteps;
    const double w = bar.bounds.width();
    const QRectF outline(bar.position.x() - w / 2, bar.position.y() - h / 2, w, h);
    const double radius = std::min({bar.cornerRadius, w / 2, h / 2});
    // A pixel of room on every side for the antialiased edge.
    const QRect pixels = outline.toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar.fill);
    painter.translate(-pixels.topLeft());
    painter.drawRoundedRect(outline, radius, radius);
    return sprites.emplace(height, Sprite{pixels.topLeft(), std::move(image)}).first->second;
}

std::vector<detail::WindowPatch::Piece> NotchBars::pieces(const std::vector<long>& heights)
{
    std::vector<detail::WindowPatch::Piece> placed;
    for (int i = 0; i < int(m_bars.size()); ++i) {
        const long height = heights[std::size_t(i)];
        if (m_bars[std::size_t(i)].hidden || height <= 0)
            continue;
        const Sprite& s = sprite(i, height);
        placed.push_back({s.origin, &s.image});
    }
    return placed;
}

void NotchBars::paintBars(QPainter& painter)
{
    // Sprites are made in device pixels: they serve a paint that only moves by whole pixels.
    const bool wholePixels = detail::movesByWholePixels(painter.deviceTransform());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < int(m_bars.size()); ++i) {
        const Bar& bar = m_bars[std::size_t(i)];
        const long height = m_paintedHeights[std::size_t(i)];
        if (bar.hidden || height <= 0)
            continue;
        if (wholePixels) {
            const Sprite& s = sprite(i, height);
            painter.drawImage(s.origin, s.image);
            continue;
        }
        const double h = double(height) / (heightSteps * m_pixelRatio);
        const double w = bar.bounds.width();
        const QRectF rect(bar.position.x() - w / 2, bar.position.y() - h / 2, w, h);
        const double radius = std::min({bar.cornerRadius, w / 2, h / 2});
        painter.setBrush(bar.fill);
        painter.drawRoundedRect(rect, radius, radius);
    }
}

void NotchBars::resizeEvent(QResizeEvent*)
{
    layoutBars();
}

void NotchBars::showEvent(QShowEvent*)
{
    layoutBars();
    updateTimer();
}

void NotchBars::hideEvent(QHideEvent*)
{
    m_patch.forget();
    updateTimer();
}

} // namespace eavesly
