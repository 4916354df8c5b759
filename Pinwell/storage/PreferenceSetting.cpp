/*
 * Builds the ready-made settings for Booleans and numbers, each joining a key and a default to a
 * reader and a writer over the user defaults. A reader that returns nothing makes
 * PreferenceSetting::read use the default. The lenient readers fetch the raw stored value and test
 * which type it holds before converting it.
 */
#include "Pinwell/storage/PreferenceSetting.h"

#include <cmath>

namespace pinwell::preference {

PreferenceSetting<bool> boolean(QString key, bool fallback)
{
    return {std::move(key), fallback,
            [](const platform::UserDefaults& defaults, const QString& key) {
                return defaults.boolValue(key);
            },
            [](platform::UserDefaults& defaults, const QString& key, const bool& value) {
                defaults.setBool(key, value);
            }};
}

PreferenceSetting<bool> lenientBoolean(QString key)
{
    auto setting = boolean(std::move(key), false);
    // Only the reader is replaced; the writer from boolean stays, so the next write stores a plain
    // Boolean whatever type was there before.
    setting.reader = [](const platform::UserDefaults& defaults,
                        const QString& key) -> std::optional<bool> {
        const auto value = defaults.value(key);
        if (!value)
            return std::nullopt;
        if (const bool* b = std::get_if<bool>(&*value))
            return *b;
        if (const qint64* n = std::get_if<qint64>(&*value))
            return *n != 0;
        if (const double* d = std::get_if<double>(&*value))
            return *d != 0;
        if (const QString* text = std::get_if<QString>(&*value)) {
            const QString lower = text->trimmed().toLower();
            // Text that is not a whole number converts to 0, so "no" and "2.5" read as false,
            // while " Yes " and "1" read as true.
            return lower == "true" || lower == "yes" || lower.toLongLong() != 0;
        }
        return std::nullopt;
    };
    return setting;
}

PreferenceSetting<double> number(QString key, double fallback)
{
    return {std::move(key), fallback,
            [](const platform::UserDefaults& defaults, const QString& key) {
                return defaults.doubleValue(key);
            },
            [](platform::UserDefaults& defaults, const QString& key, const double& value) {
                defaults.setDouble(key, value);
            }};
}

qint64 lenientInteger(const platform::UserDefaults& defaults, const QString& key)
{
    const auto value = defaults.value(key);
    if (!value)
        return 0;
    if (const qint64* n = std::get_if<qint64>(&*value))
        return *n;
    // Converting a double beyond the 64-bit range is undefined, so NaN, infinities and magnitudes
    // from 1e18 up give 0; otherwise the fraction is dropped, 2.9 giving 2.
    if (const double* d = std::get_if<double>(&*value))
        return std::isfinite(*d) && std::fabs(*d) < 1e18 ? qint64(*d) : 0;
    if (const bool* b = std::get_if<bool>(&*value))
        return *b ? 1 : 0;
    if (const QString* text = std::get_if<QString>(&*value))
        return text->trimmed().toLongLong();
    return 0;
}

} // namespace pinwell::preference
