#pragma once

#include "Eavesly/NotchBarsStyle.h"
#include "Eavesly/detail/WindowPatch.h"
#include "Platform/Clock.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace eavesly {

// Activity bars for a surface's content. A still row is painted once; a pulsing row repaints
// the bars' own rectangle on a frame timer, only while it is shown and only when a bar's drawn
// height changes. Bars are drawn at heights in steps of a quarter of a device pixel, each from
// an image made once for its height, and a frame goes straight to the window over the
// background the window itself last painted there.
class NotchBars : public QWidget {
    Q_OBJECT
public:
    NotchBars(const NotchBarsStyle& style, pinwell::platform::Clock& clock,
              QWidget* parent = nullptr);
    ~NotchBars() override;

    const NotchBarsStyle& barsStyle() const { return m_style; }
    // Applying an equal style does nothing; a new bar count rebuilds the bars.
    void setBarsStyle(const NotchBarsStyle& style);

    // One bar between the level and the peak, back and forth, starting at `begin` (seconds on
    // the clock's monotonic time); before it the bar rests at its level.
    struct Pulse {
        double from = 0;
        double to = 0;
        double halfDuration = 0;
        double begin = 0;
        NotchBarsStyle::Curve curve = NotchBarsStyle::Curve::easeInOut;
    };
    struct Bar {
        QRectF bounds;    // (0, 0, w, h)
        QPointF position; // centre of the bar in the view
        double cornerRadius = 0;
        QColor fill;
        double restingScale = 1; // vertical scale at rest: the level, at least 0.0001
        bool hidden = false;
        std::optional<Pulse> pulse;
    };
    const std::vector<Bar>& bars() const { return m_bars; }
    int rebuildCount() const { return m_rebuilds; }

    // The vertical scale of a pulsing bar at `now`.
    static double pulseScale(const Pulse& pulse, double now);
    // The vertical scale bar `index` shows now.
    double currentScale(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildBars();
    void layoutBars();
    void updateTimer();
    void repaintChangedBars();
    void paintBars(QPainter& painter);
    std::vector<long> drawnHeights() const;
    QRect barsRect() const;
    double now() const;

    // A bar at one drawn height, cut at the whole pixels it touches.
    struct Sprite {
        QPoint origin;
        QImage image;
    };
    const Sprite& sprite(int index, long height);
    // The bars' sprites at these drawn heights.
    std::vector<detail::WindowPatch::Piece> pieces(const std::vector<long>& heights);

    pinwell::platform::Clock& m_clock;
    NotchBarsStyle m_style;
    std::vector<Bar> m_bars;
    int m_rebuilds = 0;
    std::unique_ptr<pinwell::platform::Timer> m_frameTimer;
    std::vector<long> m_paintedHeights;
    double m_pixelRatio = 1;                       // of the last paint
    std::vector<std::map<long, Sprite>> m_sprites; // for each bar, by drawn height
    detail::WindowPatch m_patch{*this};
};

} // namespace eavesly
