#include "Eavesly/NotchBars.h"
#include "Platform/fake/FakeClock.h"

#include <QAccessible>
#include <QBackingStore>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPaintEvent>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace eavesly;
using namespace std::chrono_literals;
using pinwell::platform::FakeClock;

TEST(NotchBarsStyle, waveFigures)
{
    const auto style = NotchBarsStyle::wave(5, 0.2, 1, 3, 2, 16, 1.2, 0.1, Qt::white);
    EXPECT_EQ(style.barCount(), 5);
    EXPECT_EQ(style.intrinsicWidth(), 23);
    EXPECT_TRUE(style.isAnimated());
    EXPECT_EQ(style.level(4), 0.2);
    EXPECT_EQ(style.peak(4), 1);
    EXPECT_EQ(style.level(5), 0);
    EXPECT_EQ(style.level(-1), 0);

    const auto none = NotchBarsStyle::wave(0, 0.2, 1, 3, 2, 16, 1.2, 0.1, Qt::white);
    EXPECT_EQ(none.barCount(), 0);
    EXPECT_EQ(none.intrinsicWidth(), 0);
    EXPECT_FALSE(none.isAnimated());
    ASSERT_TRUE(none.peaks.has_value());
    EXPECT_TRUE(none.peaks->empty());
}

TEST(NotchBarsStyle, steadyLevelsAreClamped)
{
    const auto style = NotchBarsStyle::steady({0.5, 1.4, -0.2}, 3, 2, 16, Qt::white);
    EXPECT_EQ(style.level(0), 0.5);
    EXPECT_EQ(style.level(1), 1);
    EXPECT_EQ(style.level(2), 0);
    EXPECT_FALSE(style.isAnimated());
    EXPECT_EQ(style.period, 0.9);
    EXPECT_EQ(style.stagger, 0.15);
}

TEST(NotchBarsStyle, shortPeaksPulseOnlyTheBarsTheyCover)
{
    auto style = NotchBarsStyle::steady({0.3, 0.3, 0.3}, 3, 2, 16, Qt::white);
    style.peaks = std::vector<double>{0.3, 0.9};
    EXPECT_EQ(style.peak(0), 0.3);
    EXPECT_EQ(style.peak(1), 0.9);
    EXPECT_EQ(style.peak(2), 0.3);
    EXPECT_TRUE(style.isAnimated());
}

TEST(NotchBars, laysOutAWaveWithStaggeredPulses)
{
    FakeClock clock;
    clock.advance(1s);
    NotchBars bars(NotchBarsStyle::wave(5, 0.2, 1, 3, 2, 16, 1.2, 0.1, Qt::white), clock);
    bars.resize(23, 16);
    bars.show();
    const auto& b = bars.bars();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].bounds, QRectF(0, 0, 3, 16));
    EXPECT_EQ(b[0].position, QPointF(1.5, 8));
    EXPECT_EQ(b[4].position, QPointF(21.5, 8));
    ASSERT_TRUE(b[4].pulse.has_value());
    EXPECT_NEAR(b[4].pulse->begin - b[0].pulse->begin, 0.4, 1e-9);
    EXPECT_EQ(b[4].pulse->halfDuration, 0.6);
    // Before its start a bar rests at its level; half a period after, it is at its peak.
    EXPECT_EQ(NotchBars::pulseScale(*b[4].pulse, 1.3), 0.2);
    EXPECT_NEAR(NotchBars::pulseScale(*b[0].pulse, 1.6), 1, 1e-9);
    EXPECT_NEAR(NotchBars::pulseScale(*b[0].pulse, 2.2), 0.2, 1e-9);
}

TEST(NotchBars, steadyBarsRestAndZeroLevelsHide)
{
    FakeClock clock;
    auto style = NotchBarsStyle::steady({0.5, 1.4, -0.2, 0}, 3, 2, 16, Qt::white);
    style.peaks = std::vector<double>{0.5, 1.4, -0.2, 0.8};
    NotchBars bars(style, clock);
    bars.resize(style.intrinsicWidth(), 16);
    bars.show();
    const auto& b = bars.bars();
    EXPECT_EQ(b[0].restingScale, 0.5);
    EXPECT_EQ(b[1].restingScale, 1);
    EXPECT_TRUE(b[2].hidden);
    EXPECT_FALSE(b[3].hidden); // grows toward its peak from almost nothing
    EXPECT_EQ(b[3].restingScale, 0.0001);
    EXPECT_FALSE(b[0].pulse.has_value());
    EXPECT_TRUE(b[3].pulse.has_value());
}

TEST(NotchBars, smallerViewsShrinkTheRowAndKeepItCentred)
{
    FakeClock clock;
    NotchBars bars(NotchBarsStyle::wave(5, 0.2, 1, 3, 2, 16, 1.2, 0.1, Qt::white), clock);
    bars.resize(12, 40); // half of the intrinsic width (rounded)
    bars.show();
    const auto& b = bars.bars();
    const double s = 12 / 23.0;
    EXPECT_NEAR(b[0].bounds.width(), 3 * s, 1e-9);
    EXPECT_NEAR(b[0].cornerRadius, 1.5 * s, 1e-9);
    EXPECT_NEAR(b[0].position.x(), 1.5 * s, 1e-9);
    EXPECT_NEAR(b[4].position.x() + b[4].bounds.width() / 2, 12, 1e-9);
    EXPECT_EQ(b[0].position.y(), 20);
}

TEST(NotchBars, tintChangeRecoloursWithoutRebuilding)
{
    FakeClock clock;
    auto style = NotchBarsStyle::steady({0.5, 0.7}, 3, 2, 16, Qt::white);
    NotchBars bars(style, clock);
    bars.resize(8, 16);
    const int rebuilds = bars.rebuildCount();
    style.tint = Qt::red;
    bars.setBarsStyle(style);
    EXPECT_EQ(bars.rebuildCount(), rebuilds);
    EXPECT_EQ(bars.bars()[0].fill, QColor(Qt::red));
    style.levels.push_back(0.2);
    bars.setBarsStyle(style);
    EXPECT_EQ(bars.rebuildCount(), rebuilds + 1);
    EXPECT_EQ(bars.bars().size(), 3u);
}

// With a label the bars are announced by it; without one assistive technology does not see them,
// and they follow a label given or taken away later.
TEST(NotchBars, aLabelAnnouncesTheBarsAndWithoutOneTheyAreHidden)
{
    FakeClock clock;
    auto style = NotchBarsStyle::steady({0.5}, 3, 2, 16, Qt::white);
    NotchBars bars(style, clock);
    bars.show();
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&bars);
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->state().invisible) << "no label: hidden";
    EXPECT_TRUE(seen->text(QAccessible::Name).isEmpty());

    style.label = "Listening";
    bars.setBarsStyle(style);
    EXPECT_FALSE(seen->state().invisible);
    EXPECT_EQ(seen->role(), QAccessible::Graphic);
    EXPECT_EQ(seen->text(QAccessible::Name), QString("Listening"));
    EXPECT_EQ(seen->childCount(), 0);

    style.label.reset();
    bars.setBarsStyle(style);
    EXPECT_TRUE(seen->state().invisible);
}

TEST(NotchBars, framesRunOnlyWhileAPulsingRowIsShown)
{
    FakeClock clock;
    NotchBars bars(NotchBarsStyle::wave(3, 0.2, 1, 3, 2, 16, 1.2, 0.1, Qt::white), clock);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    bars.show();
    EXPECT_EQ(clock.activeTimerCount(), 1);
    bars.setBarsStyle(NotchBarsStyle::steady({0.2, 0.2, 0.2}, 3, 2, 16, Qt::white));
    EXPECT_EQ(clock.activeTimerCount(), 0);
    bars.setBarsStyle(NotchBarsStyle::wave(3, 0.2, 1, 3, 2, 16, 1.2, 0.1, Qt::white));
    bars.hide();
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

namespace {

// Records the paints Qt asks of a widget.
class PaintLog : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A window whose own paint shows a pattern of small squares, so that a frame painted over the
// wrong background shows.
class PatternWindow : public QWidget {
public:
    QColor colour{40, 90, 160};

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int y = 0; y < height(); y += 3)
            for (int x = 0; x < width(); x += 3)
                painter.fillRect(x, y, 3, 3, (x + y) % 2 ? colour : colour.darker(150 + x % 50));
    }
};

// What the window shows: its backing store, as it was last flushed.
QImage shown(QWidget& window)
{
    return static_cast<QImage*>(window.backingStore()->paintDevice())->copy();
}

QRect differingArea(const QImage& a, const QImage& b)
{
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

const auto pulsingRow = [](double period) {
    return NotchBarsStyle::wave(4, 0.25, 0.9, 2.5, 2.5, 12, period, 0.12, QColor(150, 220, 170));
};

} // namespace

TEST(NotchBars, aPulseRepaintsOnlyTheBarsAndOnlyWhenTheyChange)
{
    for (const double period : {1.1, 1000.0}) {
        SCOPED_TRACE(period);
        FakeClock clock;
        PatternWindow window;
        window.resize(200, 40);
        auto* bars = new NotchBars(pulsingRow(period), clock, &window);
        bars->setGeometry(0, 0, 200, 40);
        window.show();
        QCoreApplication::processEvents();
        PaintLog log;
        window.installEventFilter(&log);
        QImage before = shown(window);
        QRect changed;
        for (int frame = 0; frame < 6; ++frame) {
            clock.advance(67ms);
            QCoreApplication::processEvents();
            const QImage after = shown(window);
            changed |= differingArea(before, after);
            before = after;
        }
        // The window below is not asked to paint again for a frame.
        EXPECT_EQ(log.paints, 0);
        if (period > 100) {
            // A bar that moves less than a quarter of a pixel looks the same: nothing is painted.
            EXPECT_TRUE(changed.isEmpty());
            continue;
        }
        // Four bars of 2.5 with 2.5 between them, 12 high, centred in the 200 x 40 view.
        const QRect row(89, 13, 22, 14);
        EXPECT_FALSE(changed.isEmpty());
        EXPECT_TRUE(row.contains(changed)) << changed.x() << "," << changed.width();
    }
}

// Whatever happens below and around the bars, every frame shows exactly what the window
// rendered anew shows at that moment.
TEST(NotchBars, aFrameShowsWhatTheWholeWindowRenderedAnewShows)
{
    struct Case {
        const char* name;
        std::function<void(PatternWindow&, QWidget& row, NotchBars& bars)> change;
    };
    const std::vector<Case> cases = {
        {"nothing changes", [](PatternWindow&, QWidget&, NotchBars&) {}},
        {"the window below is recoloured",
         [](PatternWindow& window, QWidget&, NotchBars&) {
             window.colour = QColor(200, 60, 30);
             window.update();
         }},
        {"the bars move by a pixel",
         [](PatternWindow&, QWidget&, NotchBars& bars) { bars.move(bars.pos() + QPoint(1, 1)); }},
        {"the row they sit in moves",
         [](PatternWindow&, QWidget& row, NotchBars&) { row.move(row.pos() + QPoint(-7, 2)); }},
        {"the row fades",
         [](PatternWindow&, QWidget& row, NotchBars&) {
             auto* effect = new QGraphicsOpacityEffect(&row);
             effect->setOpacity(0.5);
             row.setGraphicsEffect(effect);
         }},
        {"a view is stacked over the bars",
         [](PatternWindow& window, QWidget&, NotchBars&) {
             auto* cover = new QWidget(&window);
             cover->setAutoFillBackground(true);
             cover->setGeometry(95, 0, 10, 40);
             cover->show();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        PatternWindow window;
        window.resize(200, 40);
        auto* row = new QWidget(&window);
        row->setGeometry(10, 0, 180, 40);
        auto* bars = new NotchBars(pulsingRow(1.1), clock, row);
        bars->setGeometry(60, 10, 40, 20);
        window.show();
        QCoreApplication::processEvents();
        for (int frame = 0; frame < 8; ++frame) {
            SCOPED_TRACE(frame);
            if (frame == 3)
                c.change(window, *row, *bars);
            // One frame's interval, so that the frame is painted at the moment compared.
            clock.advance(66ms);
            QCoreApplication::processEvents();
            // The window rendered anew, every view painting in full.
            const QImage rendered = window.grab().toImage().convertToFormat(shown(window).format());
            const QRect wrong = differingArea(shown(window), rendered);
            EXPECT_TRUE(wrong.isEmpty())
                << wrong.x() << "," << wrong.y() << " " << wrong.width() << "x" << wrong.height();
        }
    }
}
