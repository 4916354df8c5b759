#include "Pinwell/services/SoundPlaybackService.h"

#include "Pinwell/services/SoundItem.h"
#include "Pinwell/services/SynthesizedTones.h"

#include <QHash>

namespace pinwell {

namespace {

// The three tones' WAV bytes, made once, at the first play request of any sound.
const QHash<CueSavedSound, QByteArray>& toneCache()
{
    static const QHash<CueSavedSound, QByteArray> cache = [] {
        QHash<CueSavedSound, QByteArray> tones;
        for (const auto sound :
             {CueSavedSound::dropletTone, CueSavedSound::bloomTone, CueSavedSound::velvetTone})
            tones.insert(sound, synthesizedToneWAV(sound));
        return tones;
    }();
    return cache;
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

    const auto& tones = toneCache();
    std::unique_ptr<platform::PlayableSound> next;
    if (isSynthesizedTone(sound)) {
        next = m_output.makeSound(tones.value(sound));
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
