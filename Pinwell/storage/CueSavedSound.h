#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace pinwell {

// The sound played when a cue is saved and when a cue returns.
enum class CueSavedSound {
    breeze,
    bubble,
    submerge,
    pebble,
    snap,
    pong,
    crystal,
    sonar,
    heroine,
    tip,
    click,
    latch,
    paper,
    glint,
    bell,
    dew,
    pluck,
    knock,
    accord,
    signal,
    toggle,
    rise,
    lift,
    tap,
    dropletTone,
    bloomTone,
    velvetTone
};

// Every case, in declaration order.
const QList<CueSavedSound>& allCueSavedSounds();

QString rawValue(CueSavedSound sound);
// Exactly one of the raw values, letter case included; anything else gives nothing.
std::optional<CueSavedSound> cueSavedSoundFromRawValue(const QString& raw);
// Reads a stored name of any letter case, mapping the old system sound names; always a sound
// (bubble when nothing matches).
CueSavedSound cueSavedSoundFromLegacyName(const std::optional<QString>& name);

} // namespace pinwell
