#include "CueSavedSound.h"

#include <QHash>

namespace pinwell {

namespace {

struct SoundName {
    CueSavedSound sound;
    const char* raw;
};

constexpr SoundName names[] = {
    {CueSavedSound::breeze, "breeze"},
    {CueSavedSound::bubble, "bubble"},
    {CueSavedSound::submerge, "submerge"},
    {CueSavedSound::pebble, "pebble"},
    {CueSavedSound::snap, "snap"},
    {CueSavedSound::pong, "pong"},
    {CueSavedSound::crystal, "crystal"},
    {CueSavedSound::sonar, "sonar"},
    {CueSavedSound::heroine, "heroine"},
    {CueSavedSound::tip, "tip"},
    {CueSavedSound::click, "click"},
    {CueSavedSound::latch, "latch"},
    {CueSavedSound::paper, "paper"},
    {CueSavedSound::glint, "glint"},
    {CueSavedSound::bell, "bell"},
    {CueSavedSound::dew, "dew"},
    {CueSavedSound::pluck, "pluck"},
    {CueSavedSound::knock, "knock"},
    {CueSavedSound::accord, "accord"},
    {CueSavedSound::signal, "signal"},
    {CueSavedSound::toggle, "toggle"},
    {CueSavedSound::rise, "rise"},
    {CueSavedSound::lift, "lift"},
    {CueSavedSound::tap, "tap"},
    {CueSavedSound::dropletTone, "droplet-tone"},
    {CueSavedSound::bloomTone, "bloom-tone"},
    {CueSavedSound::velvetTone, "velvet-tone"},
};

} // namespace

const QList<CueSavedSound>& allCueSavedSounds()
{
    static const QList<CueSavedSound> all = [] {
        QList<CueSavedSound> list;
        for (const SoundName& name : names)
            list.append(name.sound);
        return list;
    }();
    return all;
}

QString rawValue(CueSavedSound sound)
{
    return QString::fromLatin1(names[int(sound)].raw);
}

std::optional<CueSavedSound> cueSavedSoundFromRawValue(const QString& raw)
{
    for (const SoundName& name : names) {
        if (raw == QLatin1String(name.raw))
            return name.sound;
    }
    return std::nullopt;
}

CueSavedSound cueSavedSoundFromLegacyName(const std::optional<QString>& name)
{
    if (!name)
        return CueSavedSound::bubble;
    const QString lower = name->toLower();
    if (auto sound = cueSavedSoundFromRawValue(lower))
        return *sound;
    static const QHash<QString, CueSavedSound> legacy = {
        {"pop", CueSavedSound::bubble},    {"tick", CueSavedSound::pebble},
        {"tink", CueSavedSound::pebble},   {"glass", CueSavedSound::crystal},
        {"chime", CueSavedSound::heroine}, {"ping", CueSavedSound::heroine},
        {"wood", CueSavedSound::pong},     {"bottle", CueSavedSound::pong},
        {"snap", CueSavedSound::snap},     {"blow", CueSavedSound::snap},
    };
    return legacy.value(lower, CueSavedSound::bubble);
}

} // namespace pinwell
