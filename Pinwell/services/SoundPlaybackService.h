#pragma once

#include "Pinwell/storage/CueSavedSound.h"
#include "Platform/SoundOutput.h"

#include <memory>

namespace pinwell {

// A player of cue sounds. Two exist together: the event player, for the sounds of cue events,
// and the preview player, for the settings' previews. A preview never cuts into an event sound,
// and an event sound silences a running preview.
//
// Main thread only.
class SoundPlaybackService {
public:
    enum class Outcome {
        started,    // the sound is playing
        heldBack,   // a preview waited for an event sound that is still playing
        noFile,     // the sound's file is not among the program's resources
        unavailable // there is no audio device to play on
    };

    static constexpr double volume = 0.72;

    Outcome play(CueSavedSound sound);
    bool isPlaying() const;
    // Silences the sound this player plays, if any, and forgets it.
    void stop() { stopActiveSound(); }

    // Two players on one output, wired to each other.
    struct Pair;

    SoundPlaybackService(const SoundPlaybackService&) = delete;
    SoundPlaybackService& operator=(const SoundPlaybackService&) = delete;

private:
    SoundPlaybackService(platform::SoundOutput& output, bool isPreview);
    void stopActiveSound();

    platform::SoundOutput& m_output;
    bool m_isPreview;
    SoundPlaybackService* m_other = nullptr;
    std::unique_ptr<platform::PlayableSound> m_activeSound;
};

struct SoundPlaybackService::Pair {
    explicit Pair(platform::SoundOutput& output);
    SoundPlaybackService shared;
    SoundPlaybackService preview;
};

} // namespace pinwell
