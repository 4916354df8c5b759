#pragma once

#include "Eavesly/NotchPhase.h"

#include <QObject>
#include <memory>

namespace pinwell {

namespace platform {
class Clock;
class Timer;
} // namespace platform

// One run of the animation preview: the miniature peeks after 0.12 s, expands 0.65 s later,
// collapses 0.9 s after that and is ready again 0.35 s later. Playing again starts over; stop
// ends a run and resets the miniature. A generation number drawn anew on every stop keeps a
// step of an earlier run from changing anything. Main thread only; it never touches the real
// pill or a cue.
class NotchAnimationPreviewPlayback : public QObject {
    Q_OBJECT
    Q_PROPERTY(eavesly::NotchPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
public:
    explicit NotchAnimationPreviewPlayback(platform::Clock& clock, QObject* parent = nullptr);
    ~NotchAnimationPreviewPlayback() override;

    eavesly::NotchPhase phase() const { return m_phase; }
    bool isPlaying() const { return m_isPlaying; }

    void play();
    void stop();

signals:
    void phaseChanged();
    void isPlayingChanged();

private:
    void schedule(int step);
    void runStep();
    void setPhase(eavesly::NotchPhase phase);
    void setIsPlaying(bool playing);

    std::unique_ptr<platform::Timer> m_timer;
    eavesly::NotchPhase m_phase = eavesly::NotchPhase::collapsed;
    bool m_isPlaying = false;
    quint64 m_generation = 0;
    quint64 m_scheduledGeneration = 0;
    int m_step = 0;
};

} // namespace pinwell
