#include "Pinwell/storage/CueSavedSound.h"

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

const QList<CueSavedSound>& allCueSavedSounds()
{
    static const QList<CueSavedSound> all = [] {
        QList<CueSavedSound> list;
        for (int i = 0; i <= int(CueSavedSound::velvetTone); ++i)
            list.append(CueSavedSound(i));
        return list;
    }();
    return all;
}

} // namespace pinwell
