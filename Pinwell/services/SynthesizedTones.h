#pragma once

#include "Pinwell/storage/CueSavedSound.h"

#include <QByteArray>
#include <QList>

namespace pinwell {

// The three sounds made at run time: 48 kHz mono 16-bit PCM, each a short voice with a 8 ms
// fade-in and a 30 ms fade-out, levelled to a quiet loudness and a peak of 0.24 of full scale.

// The samples of a tone; empty for any other sound.
QList<qint16> synthesizedToneSamples(CueSavedSound sound);

// The tone as the bytes of a WAV file; empty for any other sound.
QByteArray synthesizedToneWAV(CueSavedSound sound);

// The bytes of a 48 kHz mono 16-bit PCM WAV file holding `samples`.
QByteArray monoWAV(const QList<qint16>& samples);

} // namespace pinwell
