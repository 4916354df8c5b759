#include "Pinwell/services/SoundPlaybackService.h"

#include "Pinwell/services/SoundItem.h"
#include "Pinwell/services/SynthesizedTones.h"

#include <QHash>

namespace pinwell {

namespace {

// A tone's WAV bytes, made at the first play request of that tone and kept. Main thread only.
QByteArray toneWAV(CueSavedSound sound)
{
    static QHash<CueSavedSound, QByteArray> made;
    auto found = made.constFind(sound);
    if (found == made.constEnd())
        found = made.insert(sound, synthesizedToneWAV(sound));
    return *found;
}

} // namespace

SoundPlaybackService::Pair::Pair(platform::SoundOutput& output)
    : shared(output, false), preview(output, true)
{
    shared.m_other = &preview;
    preview.m_other = &shared;
}

SoundPlaybackService::SoundPlaybackService(platform::SoundOutput& output, bool isPreview)
    : m_output(output), m_isPreview(isPreview)
{
}

bool SoundPlaybackService::isPlaying() const
{
    return m_activeSound && m_activeSound->isPlaying();
}

void SoundPlaybackService::stopActiveSound()
{
    if (auto sound = std::move(m_activeSound))
        sound->stop();
}

SoundPlaybackService::Outcome SoundPlaybackService::play(CueSavedSound sound)
{
    if (m_isPreview && m_other && m_other->isPlaying())
        return Outcome::heldBack;
    if (!m_isPreview && m_other)
        m_other->stopActiveSound();
    stopActiveSound();

    std::unique_ptr<platform::PlayableSound> next;
    if (isSynthesizedTone(sound)) {
        next = m_output.makeSound(toneWAV(sound));
    } else {
        const auto file = soundFileURL(item(sound));
        if (!file)
            return Outcome::noFile;
        next = m_output.makeSound(*file);
    }
    if (!next)
        return Outcome::unavailable;
    next->setVolume(volume);
    m_activeSound = std::move(next);
    m_activeSound->play();
    return Outcome::started;
}

} // namespace pinwell
