#pragma once

#include "Platform/UserDefaults.h"

#include <QString>
#include <functional>
#include <optional>

namespace pinwell {

// Everything about one stored setting in one place: the key it is stored under, the value it has
// when nothing usable is stored, how a stored value is read (checked, clamped, or the default
// when it cannot be read) and how a value is written. Stored keys and value types are part of
// the defaults file's format: they never change.
template <typename T> struct PreferenceSetting {
    using Reader = std::function<std::optional<T>(const platform::UserDefaults&, const QString&)>;
    using Writer = std::function<void(platform::UserDefaults&, const QString&, const T&)>;

    QString key;
    T fallback;
    Reader reader;
    Writer writer;

    T read(const platform::UserDefaults& defaults) const
    {
        return reader(defaults, key).value_or(fallback);
    }
    void write(platform::UserDefaults& defaults, const T& value) const
    {
        writer(defaults, key, value);
    }
};

namespace preference {

// A Boolean stored as one; any other stored type reads as the default.
PreferenceSetting<bool> boolean(QString key, bool fallback);
// A Boolean stored as one, or read leniently from a number (not zero) or a text ("true", "yes",
// a number); false when missing.
PreferenceSetting<bool> lenientBoolean(QString key);
// A number stored as a double (an integer reads too).
PreferenceSetting<double> number(QString key, double fallback);

// A value stored as its text: `parse` reads the stored text exactly (anything it refuses reads as
// the default), `format` gives the text to store.
template <typename T>
PreferenceSetting<T> text(QString key, T fallback, std::function<std::optional<T>(QString)> parse,
                          std::function<QString(T)> format)
{
    return {std::move(key), std::move(fallback),
            [parse](const platform::UserDefaults& defaults, const QString& key) {
                return parse(defaults.stringValue(key).value_or(QString()));
            },
            [format](platform::UserDefaults& defaults, const QString& key, const T& value) {
                defaults.setString(key, format(value));
            }};
}

// A value stored as data: `decode` reads the stored bytes (a refusal reads as the default).
template <typename T>
PreferenceSetting<T> data(QString key, T fallback,
                          std::function<std::optional<T>(QByteArray)> decode,
                          std::function<QByteArray(T)> encode)
{
    return {std::move(key), std::move(fallback),
            [decode](const platform::UserDefaults& defaults, const QString& key) {
                return decode(defaults.dataValue(key).value_or(QByteArray()));
            },
            [encode](platform::UserDefaults& defaults, const QString& key, const T& value) {
                defaults.setData(key, encode(value));
            }};
}

// The store's lenient integer reading: a number, a Boolean (1 or 0) or a text holding a number;
// 0 when missing or unreadable.
qint64 lenientInteger(const platform::UserDefaults& defaults, const QString& key);

} // namespace preference

} // namespace pinwell
