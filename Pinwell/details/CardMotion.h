#pragma once

#include "Eavesly/Animation.h"
#include "Eavesly/detail/AnimatedValue.h"
#include "Platform/Clock.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>

namespace pinwell {

// How far each card has moved from its rest look to another look (0 at rest, 1 there), following
// one animation: the hover look eases in and out, a press follows a spring that keeps its speed
// when the card is let go halfway. At once while the desktop asks for less motion. One frame
// timer serves every card and runs only while a card moves: settled cards cost nothing.
class CardMotion : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds frame{16};
    // The hover look of a card's picture: ease in and out over 0.16 s.
    static eavesly::Animation hover() { return eavesly::Animation::easeInOut(0.16); }

    CardMotion(platform::Clock& clock, std::function<bool()> reduceMotion,
               eavesly::Animation animation, QObject* parent = nullptr);
    ~CardMotion() override;

    // Sends the card towards its other look (`active`) or back to rest.
    void setActive(const QUuid& card, bool active);
    double progress(const QUuid& card) const;
    bool isMoving() const;

signals:
    // Once a frame for every card that moves, and once when it settles.
    void changed(const QUuid& card);

private:
    double now() const;
    void tick();

    platform::Clock& m_clock;
    std::function<bool()> m_reduceMotion;
    eavesly::Animation m_animation;
    // Cards away from rest; a card back at rest is dropped. Advanced when read, so a paint
    // between two frames shows where the card is now.
    mutable QHash<QUuid, eavesly::detail::AnimatedValue> m_values;
    QSet<QUuid> m_moving;
    std::unique_ptr<platform::Timer> m_frame;
};

} // namespace pinwell
