#pragma once

#include <QByteArray>
#include <QUrl>
#include <memory>

namespace pinwell::platform {

// One sound, ready to play. Playing runs on its own; `play` returns at once.
class PlayableSound {
public:
    virtual ~PlayableSound() = default;
    virtual void setVolume(double volume) = 0; // 0 to 1
    virtual void play() = 0;                   // from the beginning
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

// The audio output of the desktop.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Whether there is an audio device to play on.
    virtual bool isAvailable() const = 0;
    // A sound from the bytes of a WAV file, or from a WAV file (a local file or a "qrc:"
    // resource); none when there is no audio device. Data that cannot be decoded plays nothing.
    virtual std::unique_ptr<PlayableSound> makeSound(const QByteArray& wav) = 0;
    virtual std::unique_ptr<PlayableSound> makeSound(const QUrl& file) = 0;
};

} // namespace pinwell::platform
