#pragma once

#include "Pinwell/model/RawValue.h"

#include <QList>
#include <QString>

namespace pinwell {

// The sounds a cue event can play: 24 recorded sounds and three tones made at run time.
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
    velvetTone,
};

template <> struct EnumTexts<CueSavedSound> {
    static constexpr std::array<std::u16string_view, 27> texts{
        u"breeze",       u"bubble",     u"submerge",   u"pebble", u"snap",  u"pong",
        u"crystal",      u"sonar",      u"heroine",    u"tip",    u"click", u"latch",
        u"paper",        u"glint",      u"bell",       u"dew",    u"pluck", u"knock",
        u"accord",       u"signal",     u"toggle",     u"rise",   u"lift",  u"tap",
        u"droplet-tone", u"bloom-tone", u"velvet-tone"};
};

// The moment a sound is chosen for: a cue was left, or a cue woke on return.
enum class CueSoundMoment { leave, returning };

// Reads a sound name stored by any version: a raw value in any letter case, or one of the
// earlier names ("pop", "glass", "chime", ...); anything else gives `bubble`.
CueSavedSound cueSavedSoundFromLegacyName(const QString& name);

// True for the three sounds made at run time.
bool isSynthesizedTone(CueSavedSound sound);

// Every case, in declaration order.
const QList<CueSavedSound>& allCueSavedSounds();

} // namespace pinwell
