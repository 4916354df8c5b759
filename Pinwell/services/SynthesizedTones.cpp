#include "Pinwell/services/SynthesizedTones.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

namespace pinwell {

namespace {

constexpr int sampleRate = 48000;
constexpr double pi = std::numbers::pi;

double droplet(double t)
{
    const double theta = 2 * pi * (420 * t + 18.88888888888889 * (1 - std::exp(-18 * t)));
    return std::exp(-12 * t) * (std::sin(theta) + 0.12 * std::sin(2 * theta));
}

double bloom(double t)
{
    const double first = std::sin(3287.6767119817187 * t) * std::exp(-9 * t);
    if (t < 0.065)
        return first;
    const double u = t - 0.065;
    const double g = std::min(u / 0.012, 1.0);
    return first + g * 0.65 * std::sin(4142.189913758142 * u) * std::exp(-10 * u);
}

double velvet(double t)
{
    const double theta = 1507.9644737231006 * t;
    return std::exp(-10 * t) *
           (std::sin(theta) + 0.18 * std::sin(2 * theta) + 0.06 * std::sin(3 * theta));
}

struct Voice {
    double seconds;
    double (*at)(double);
};

std::optional<Voice> voiceOf(CueSavedSound sound)
{
    switch (sound) {
    case CueSavedSound::dropletTone:
        return Voice{0.24, droplet};
    case CueSavedSound::bloomTone:
        return Voice{0.48, bloom};
    case CueSavedSound::velvetTone:
        return Voice{0.32, velvet};
    default:
        return std::nullopt;
    }
}

std::vector<double> rawSamples(const Voice& voice)
{
    const int n = int(voice.seconds * sampleRate);
    std::vector<double> raw(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / sampleRate;
        const double fadeIn = 0.5 - 0.5 * std::cos(pi * std::min(t / 0.008, 1.0));
        const double remaining = double(n - 1 - i) / sampleRate;
        const double fadeOut = 0.5 - 0.5 * std::cos(pi * std::min(remaining / 0.03, 1.0));
        raw[std::size_t(i)] = voice.at(t) * fadeIn * fadeOut;
    }
    return raw;
}

double gainFor(const std::vector<double>& raw)
{
    double peak = 0;
    double squares = 0;
    for (const double v : raw) {
        peak = std::max(peak, std::abs(v));
        squares += v * v;
    }
    const double rms = raw.empty() ? 0 : std::sqrt(squares / double(raw.size()));
    if (peak > 0.001) {
        const double peakGain = 0.24 / peak;
        return rms > 0.001 ? std::min(0.075 / rms, peakGain) : std::min(peakGain, 75.0);
    }
    return rms > 0.001 ? std::min(0.075 / rms, 240.0) : 75.0;
}

void appendLE32(QByteArray& bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

void appendLE16(QByteArray& bytes, quint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

} // namespace

QList<qint16> synthesizedToneSamples(CueSavedSound sound)
{
    const auto voice = voiceOf(sound);
    if (!voice)
        return {};
    const std::vector<double> raw = rawSamples(*voice);
    const double gain = gainFor(raw);
    QList<qint16> samples;
    samples.reserve(qsizetype(raw.size()));
    for (const double v : raw) {
        const long scaled = std::lround(gain * v * 32767); // halves away from zero
        samples.append(qint16(std::clamp<long>(scaled, -32768, 32767)));
    }
    return samples;
}

QByteArray synthesizedToneWAV(CueSavedSound sound)
{
    const QList<qint16> samples = synthesizedToneSamples(sound);
    return samples.isEmpty() ? QByteArray() : monoWAV(samples);
}

QByteArray monoWAV(const QList<qint16>& samples)
{
    const auto dataBytes = quint32(samples.size() * 2);
    QByteArray bytes;
    bytes.reserve(44 + qsizetype(dataBytes));
    bytes.append("RIFF", 4);
    appendLE32(bytes, 36 + dataBytes);
    bytes.append("WAVE", 4);
    bytes.append("fmt ", 4);
    appendLE32(bytes, 16);
    appendLE16(bytes, 1); // PCM
    appendLE16(bytes, 1); // channels
    appendLE32(bytes, sampleRate);
    appendLE32(bytes, sampleRate * 2); // bytes per second
    appendLE16(bytes, 2);              // bytes per frame
    appendLE16(bytes, 16);             // bits per sample
    bytes.append("data", 4);
    appendLE32(bytes, dataBytes);
    for (const qint16 sample : samples)
        appendLE16(bytes, quint16(sample));
    return bytes;
}

} // namespace pinwell
