#include "Pinwell/services/CueSavedSound.h"

#include "Pinwell/services/SoundItem.h"

namespace pinwell {

CueSavedSound cueSavedSoundFromLegacyName(const QString& name)
{
    const QString lower = name.toLower();
    if (const auto sound = fromRawValue<CueSavedSound>(lower))
        return *sound;
    struct Legacy {
        QLatin1String name;
        CueSavedSound sound;
    };
    static constexpr Legacy legacy[] = {
        {QLatin1String("pop"), CueSavedSound::bubble},
        {QLatin1String("tick"), CueSavedSound::pebble},
        {QLatin1String("tink"), CueSavedSound::pebble},
        {QLatin1String("glass"), CueSavedSound::crystal},
        {QLatin1String("chime"), CueSavedSound::heroine},
        {QLatin1String("ping"), CueSavedSound::heroine},
        {QLatin1String("wood"), CueSavedSound::pong},
        {QLatin1String("bottle"), CueSavedSound::pong},
        {QLatin1String("snap"), CueSavedSound::snap},
        {QLatin1String("blow"), CueSavedSound::snap},
    };
    for (const auto& entry : legacy)
        if (lower == entry.name)
            return entry.sound;
    return CueSavedSound::bubble;
}

bool isSynthesizedTone(CueSavedSound sound)
{
    return sound == CueSavedSound::dropletTone || sound == CueSavedSound::bloomTone ||
           sound == CueSavedSound::velvetTone;
}

const SoundItem& item(CueSavedSound sound)
{
    // The catalogue holds one item per sound, in case order.
    return soundCatalogue()[qsizetype(sound)];
}

} // namespace pinwell
