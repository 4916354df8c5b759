#pragma once

#include <QLabel>
#include <chrono>
#include <memory>

namespace pinwell {

namespace platform {
class Clock;
class Timer;
} // namespace platform

// A label whose number rolls when it changes: the characters that changed slide out upwards
// and the new ones come in from below as the number grows (the other way as it shrinks), fading
// as they go, with an ease-out of 0.16 s on the given clock. Characters both texts share stay
// still. The label's text is always the new one, for screen readers too; a frame timer runs
// only while the number rolls.
class RollingTextLabel : public QLabel {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duration{160};

    explicit RollingTextLabel(platform::Clock& clock, QWidget* parent = nullptr);
    ~RollingTextLabel() override;

    // Shows `text`; `rising` says whether the number grew. Without `animated` it shows at once.
    void roll(const QString& text, bool rising, bool animated);
    bool isRolling() const;
    // How far the roll has come, eased: 0 at its start, 1 when the new text stands alone.
    double progress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Clock& m_clock;
    std::unique_ptr<platform::Timer> m_frame;
    QString m_previous;
    bool m_rising = true;
    std::chrono::nanoseconds m_start{0};
};

} // namespace pinwell
