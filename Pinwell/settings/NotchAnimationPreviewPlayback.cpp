/*
 * Moves a phase through peeking, expanded and back to collapsed, driven by one single-shot timer
 * and a fixed table of steps. play() resets the state and schedules the first step; a step applies
 * its phase, then schedules its successor or ends the run. Phase and playing state are announced
 * by signals when they change.
 */
#include "Pinwell/settings/NotchAnimationPreviewPlayback.h"

#include "Platform/Clock.h"

#include <array>
#include <chrono>

namespace pinwell {
namespace {

using namespace std::chrono_literals;

struct Step {
    std::chrono::milliseconds wait;
    // The phase the step shows; none for the last step, which only ends the run.
    std::optional<eavesly::NotchPhase> phase;
};

// Waits count from the previous step: the phase changes 120, 770 and 1670 ms after play(), and the
// run ends at 2020 ms.
constexpr std::array<Step, 4> steps{{{120ms, eavesly::NotchPhase::peeking},
                                     {650ms, eavesly::NotchPhase::expanded},
                                     {900ms, eavesly::NotchPhase::collapsed},
                                     {350ms, std::nullopt}}};

} // namespace

NotchAnimationPreviewPlayback::NotchAnimationPreviewPlayback(platform::Clock& clock,
                                                             QObject* parent)
    : QObject(parent), m_timer(clock.makeTimer())
{
    m_timer->setSingleShot(true);
    m_timer->onTimeout = [this] { runStep(); };
}

NotchAnimationPreviewPlayback::~NotchAnimationPreviewPlayback()
{
    // Halts the timer alone; stop() could also emit signals from an object being torn down.
    m_timer->stop();
}

void NotchAnimationPreviewPlayback::play()
{
    // Pressed mid-run, this snaps the phase back to collapsed and announces false before true.
    stop();
    setIsPlaying(true);
    schedule(0);
}

void NotchAnimationPreviewPlayback::stop()
{
    ++m_generation;
    m_timer->stop();
    setIsPlaying(false);
    setPhase(eavesly::NotchPhase::collapsed);
}

void NotchAnimationPreviewPlayback::schedule(int step)
{
    m_step = step;
    m_scheduledGeneration = m_generation;
    m_timer->start(steps[std::size_t(step)].wait);
}

void NotchAnimationPreviewPlayback::runStep()
{
    if (m_scheduledGeneration != m_generation)
        return;
    const Step& step = steps[std::size_t(m_step)];
    if (step.phase)
        setPhase(*step.phase);
    if (m_scheduledGeneration != m_generation)
        return; // an observer of the phase stopped or restarted the run
    if (m_step + 1 < int(steps.size()))
        schedule(m_step + 1);
    else
        setIsPlaying(false);
}

void NotchAnimationPreviewPlayback::setPhase(eavesly::NotchPhase phase)
{
    if (phase == m_phase)
        return;
    // Stored before the signal, so an observer reading phase() gets the new value.
    m_phase = phase;
    emit phaseChanged();
}

void NotchAnimationPreviewPlayback::setIsPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    emit isPlayingChanged();
}

} // namespace pinwell
