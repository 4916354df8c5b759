/*
 * Runs a single-shot timer that is armed again for each newly hovered sound, after the previous
 * one is cancelled and stopped. Each cancel raises a generation number, and a timeout plays its
 * sound only if that number and the hovered sound still match.
 */
#include "Pinwell/settings/SoundHoverPreview.h"

#include "Platform/Clock.h"

namespace pinwell {

SoundHoverPreview::SoundHoverPreview(platform::Clock& clock) : m_timer(clock.makeTimer())
{
    m_timer->setSingleShot(true);
}

SoundHoverPreview::~SoundHoverPreview() = default;

void SoundHoverPreview::schedule(CueSavedSound sound, Preview preview, Stop stopPreview)
{
    if (m_hovered == sound)
        return;
    // Must precede setting m_hovered, which cancel() clears.
    cancel();
    if (stopPreview)
        stopPreview();
    m_hovered = sound;
    m_timer->onTimeout = [this, sound, generation = m_generation, preview = std::move(preview)] {
        if (generation != m_generation || m_hovered != sound)
            return;
        if (preview)
            preview(sound);
    };
    m_timer->start(delay);
}

void SoundHoverPreview::cancel()
{
    ++m_generation;
    m_timer->stop();
    m_hovered.reset();
}

bool SoundHoverPreview::isPending() const
{
    return m_timer->isActive();
}

} // namespace pinwell
