#pragma once

#include "Pinwell/storage/CueSavedSound.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell {

namespace platform {
class Clock;
class Timer;
} // namespace platform

// Plays the sound the pointer rests on in the sound picker, a moment after it arrived, so that
// sweeping over the list does not fire a burst of sounds. A sound plays at most once per stay on
// its row. Main thread only.
class SoundHoverPreview {
public:
    static constexpr std::chrono::milliseconds delay{300};
    using Preview = std::function<void(CueSavedSound)>;
    using Stop = std::function<void()>;

    explicit SoundHoverPreview(platform::Clock& clock);
    ~SoundHoverPreview();

    // The pointer rests on `sound`: stops what plays and plays `sound` after the delay. Nothing
    // happens when the pointer already rests on it.
    void schedule(CueSavedSound sound, Preview preview, Stop stopPreview);
    // Drops a pending preview and forgets the hovered sound.
    void cancel();

    // The sound the pointer rests on, whether its preview is pending or has played.
    std::optional<CueSavedSound> hovered() const { return m_hovered; }
    bool isPending() const;

private:
    std::unique_ptr<platform::Timer> m_timer;
    std::optional<CueSavedSound> m_hovered;
    quint64 m_generation = 0;
};

} // namespace pinwell
