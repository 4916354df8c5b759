#pragma once

#include "Platform/SoundOutput.h"

#include <memory>
#include <vector>

namespace pinwell::platform {

// An audio output in memory. Every sound it makes is recorded; a sound "plays" from `play`
// until `stop` or until a test calls `finish`.
class FakeSoundOutput final : public SoundOutput {
public:
    struct Record {
        QByteArray wav; // the data of a sound made from data
        QUrl file;      // the file of a sound made from a file
        double volume = 1;
        bool playing = false;
        int plays = 0;
        int stops = 0;
        bool destroyed = false;
    };

    bool isAvailable() const override { return available; }
    std::unique_ptr<PlayableSound> makeSound(const QByteArray& wav) override;
    std::unique_ptr<PlayableSound> makeSound(const QUrl& file) override;

    // Ends the playing of every sound, as when they reach their end.
    void finishAll();

    bool available = true;
    std::vector<std::shared_ptr<Record>> made; // in the order made
};

} // namespace pinwell::platform
