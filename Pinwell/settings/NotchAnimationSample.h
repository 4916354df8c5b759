#pragma once

#include "Eavesly/NotchMotion.h"
#include "Eavesly/NotchPhase.h"
#include "Eavesly/detail/AnimatedValue.h"
#include "Pinwell/model/NotchAnimationStyle.h"

#include <QWidget>
#include <array>
#include <memory>

namespace pinwell {

namespace platform {
class Clock;
class Timer;
} // namespace platform

// The miniature pill of the animation preview: a 100-pixel-high strip of the display's top edge
// with a black notch that takes the size, corners and scale of its phase, and two bars of
// content shown only while expanded. Every phase change animates with the style's motion
// (reduced motion when asked), frame by frame on the clock.
class NotchAnimationSample : public QWidget {
    Q_OBJECT
public:
    // The notch's outline in a phase, before any animation.
    struct Geometry {
        double width;
        double height;
        double topRadius;
        double bottomRadius;
        double scale;
        double contentOpacity;
    };
    static Geometry geometry(eavesly::NotchPhase phase, const eavesly::NotchMotion& motion);

    NotchAnimationSample(platform::Clock& clock, QWidget* parent = nullptr);
    ~NotchAnimationSample() override;

    // Animates to `phase` with the motion of `style` (reduced when `reduceMotion`).
    void show(NotchAnimationStyle style, eavesly::NotchPhase phase, bool reduceMotion);
    eavesly::NotchPhase phase() const { return m_phase; }
    // Where the notch is drawn now, and where it is heading.
    Geometry current() const;
    Geometry target() const;
    bool isAnimating() const;

    QSize sizeHint() const override { return {228, 100}; }
    QSize minimumSizeHint() const override { return {228, 100}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum Channel { width, height, topRadius, bottomRadius, scale, contentOpacity, channelCount };
    double now() const;
    void advance();

    platform::Clock& m_clock;
    std::unique_ptr<platform::Timer> m_frames;
    std::array<eavesly::detail::AnimatedValue, channelCount> m_channels;
    eavesly::NotchPhase m_phase = eavesly::NotchPhase::collapsed;
};

} // namespace pinwell
