#pragma once

#include "Platform/Clock.h"

#include <QHash>
#include <QObject>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>

namespace pinwell {

// How far each card has moved from its rest look to its hover look (0 to 1), eased in and out
// over 0.16 s, or at once while the desktop asks for less motion. It runs a frame timer only
// while a card moves: settled cards cost nothing.
class CueHoverMotion : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duration{160};
    static constexpr std::chrono::milliseconds frame{16};

    CueHoverMotion(platform::Clock& clock, std::function<bool()> reduceMotion,
                   QObject* parent = nullptr);
    ~CueHoverMotion() override;

    void setHovered(const QUuid& card, bool hovered);
    // Eased: 0 at rest, 1 in the hover look.
    double progress(const QUuid& card) const;
    bool isMoving() const;

signals:
    // Once a frame for every card that moves, and once when it settles.
    void changed(const QUuid& card);

private:
    struct Motion {
        double from = 0;
        double to = 0;
        std::chrono::nanoseconds start{0};
    };
    double linear(const Motion& motion) const;
    void tick();

    platform::Clock& m_clock;
    std::function<bool()> m_reduceMotion;
    QHash<QUuid, Motion> m_motions;
    std::unique_ptr<platform::Timer> m_frame;
};

} // namespace pinwell
