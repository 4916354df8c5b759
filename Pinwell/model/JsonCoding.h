#pragma once

#include "Pinwell/model/JsonTree.h"
#include "Pinwell/model/RawValue.h"
#include "Platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <variant>

// The stored JSON forms of the model's records: keys equal to field names, absent optionals left
// out (never null), null read as absent, unknown keys ignored, and a missing required field or a
// value of the wrong type reported as an error that names the field.
namespace pinwell {

class JsonTextWriter;

// How dates are written. The cue file uses ISO-8601 text in whole seconds; the backup archive and
// the link-preview snapshots use seconds since 2001-01-01T00:00:00Z, fractions kept (to the
// millisecond that QDateTime holds).
enum class JsonDateForm { iso8601Seconds, secondsSinceReferenceDate };

struct JsonOptions {
    JsonDateForm dates = JsonDateForm::iso8601Seconds;
};

struct DecodeError {
    enum class Kind { keyNotFound, valueNotFound, typeMismatch, dataCorrupted };

    Kind kind = Kind::dataCorrupted;
    QString path;             // the field, e.g. "payload.checklist._0[2].text"; empty at the top
    QString debugDescription; // what was wrong with it

    // The same error seen from one level further out: `key` is put in front of the path.
    DecodeError inside(const QString& key) const;
    QString message() const;
    bool operator==(const DecodeError&) const = default;
};

template <typename T> using Decoded = platform::Result<T, DecodeError>;

namespace json {
DecodeError typeMismatch(const QString& expected);
DecodeError dataCorrupted(const QString& description);
} // namespace json

// One JSON value being decoded: a Qt JSON value, or a value of a parsed JsonTree (the cue file's
// faster form). Read through the few questions decoding asks, the same for both.
class JsonInput {
public:
    JsonInput(const QJsonValue& value) : m_value(value) {}
    JsonInput(const QJsonObject& object) : m_value(QJsonValue(object)) {}
    JsonInput(const QJsonArray& array) : m_value(QJsonValue(array)) {}
    JsonInput(QJsonValueConstRef value) : m_value(QJsonValue(value)) {}
    JsonInput(QJsonValueRef value) : m_value(QJsonValue(value)) {}
    JsonInput(JsonTreeValue value) : m_value(value) {}

    bool isUndefined() const;
    bool isNull() const;
    bool isBool() const;
    bool isDouble() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    bool toBool() const;
    double toDouble() const;
    QString toString() const;
    // A number held as a whole 64-bit number, as Qt's JSON parser holds those it can.
    std::optional<qint64> wholeNumber() const;

    // The member under `key` of an object; undefined where there is none.
    JsonInput value(QStringView key) const;
    bool contains(QStringView key) const { return !value(key).isUndefined(); }
    // The elements of an array, in order.
    QList<JsonInput> elements() const;

private:
    std::variant<QJsonValue, JsonTreeValue> m_value;
};

// Decoding of one JSON value. Stored enumerations (those with raw texts) decode here; every
// primitive below and every record has an explicit specialisation, the records' in their own
// headers.
template <typename T> Decoded<T> fromJson(const JsonInput& value, const JsonOptions& = {})
{
    static_assert(HasRawValue<T>, "fromJson needs a specialisation for this type");
    if (!value.isString())
        return platform::fail(json::typeMismatch("a string"));
    std::optional<T> decoded = fromRawValue<T>(value.toString());
    if (!decoded)
        return platform::fail(json::dataCorrupted(
            QStringLiteral("Cannot initialize the value from invalid String value %1")
                .arg(value.toString())));
    return platform::ok(*decoded);
}

// A stored enumeration is written as its raw text.
template <HasRawValue E> QJsonValue toJson(E value, const JsonOptions& = {})
{
    return rawValue(value);
}

template <> Decoded<QString> fromJson<QString>(const JsonInput&, const JsonOptions&);
template <> Decoded<bool> fromJson<bool>(const JsonInput&, const JsonOptions&);
template <> Decoded<int> fromJson<int>(const JsonInput&, const JsonOptions&);
template <> Decoded<qint64> fromJson<qint64>(const JsonInput&, const JsonOptions&);
template <> Decoded<quint32> fromJson<quint32>(const JsonInput&, const JsonOptions&);
template <> Decoded<quint64> fromJson<quint64>(const JsonInput&, const JsonOptions&);
template <> Decoded<double> fromJson<double>(const JsonInput&, const JsonOptions&);
template <> Decoded<QUuid> fromJson<QUuid>(const JsonInput&, const JsonOptions&);
template <> Decoded<QDateTime> fromJson<QDateTime>(const JsonInput&, const JsonOptions&);
template <> Decoded<QByteArray> fromJson<QByteArray>(const JsonInput&, const JsonOptions&);

QJsonValue toJson(const QString& value, const JsonOptions& = {});
QJsonValue toJson(bool value, const JsonOptions& = {});
QJsonValue toJson(int value, const JsonOptions& = {});
QJsonValue toJson(qint64 value, const JsonOptions& = {});
QJsonValue toJson(quint32 value, const JsonOptions& = {});
// Above 2^63 - 1 the value can only be written as a (rounded) floating-point number.
QJsonValue toJson(quint64 value, const JsonOptions& = {});
QJsonValue toJson(double value, const JsonOptions& = {});
QJsonValue toJson(const QUuid& value, const JsonOptions& = {});
QJsonValue toJson(const QDateTime& value, const JsonOptions& = {});
QJsonValue toJson(const QByteArray& value, const JsonOptions& = {});

// True for the instants every stored date form can hold, and the only dates the program takes
// from outside: from 0001-01-01T00:00:00Z up to, not including, 10000-01-01T00:00:00Z.
bool isStorableDate(const QDateTime& date);

// UUID text: 36 characters, hyphenated hexadecimal, digits in either case.
std::optional<QUuid> parseUuid(QStringView text);
// Upper-case hyphenated text, the one form the program writes.
QString uuidText(const QUuid& uuid);

namespace json {

template <typename T> Decoded<QList<T>> listFromJson(const JsonInput& value, const JsonOptions& o)
{
    if (!value.isArray())
        return platform::fail(typeMismatch("an array"));
    const QList<JsonInput> array = value.elements();
    QList<T> out;
    out.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        Decoded<T> element = fromJson<T>(array.at(i), o);
        if (element.isError())
            return platform::fail(element.error().inside(QString("[%1]").arg(i)));
        out.append(std::move(element).value());
    }
    return platform::ok(std::move(out));
}

template <typename T> QJsonArray listToJson(const QList<T>& list, const JsonOptions& o)
{
    QJsonArray array;
    for (const T& element : list)
        array.append(toJson(element, o));
    return array;
}

} // namespace json

// Reads the fields of one JSON object, keeping the first error. Once an error is kept, later
// reads do nothing.
class JsonReader {
public:
    JsonReader(const JsonInput& value, const JsonOptions& options);

    const JsonOptions& options() const { return m_options; }
    bool failed() const { return m_error.has_value(); }
    void setError(DecodeError error);

    template <typename T> void required(const QString& key, T& out)
    {
        const JsonInput v = lookup(key);
        if (failed())
            return;
        if (v.isUndefined())
            return setError({DecodeError::Kind::keyNotFound, key, "No value associated with key."});
        if (v.isNull())
            return setError({DecodeError::Kind::valueNotFound, key,
                             "Expected a value but found null instead."});
        take(key, fromJson<T>(v, m_options), out);
    }

    template <typename T> void optional(const QString& key, std::optional<T>& out)
    {
        const JsonInput v = lookup(key);
        if (failed() || v.isUndefined() || v.isNull()) {
            out.reset();
            return;
        }
        T value;
        if (take(key, fromJson<T>(v, m_options), value))
            out = std::move(value);
    }

    template <typename T> void requiredList(const QString& key, QList<T>& out)
    {
        const JsonInput v = lookup(key);
        if (failed())
            return;
        if (v.isUndefined())
            return setError({DecodeError::Kind::keyNotFound, key, "No value associated with key."});
        if (v.isNull())
            return setError({DecodeError::Kind::valueNotFound, key,
                             "Expected a value but found null instead."});
        take(key, json::listFromJson<T>(v, m_options), out);
    }

    template <typename T> void optionalList(const QString& key, std::optional<QList<T>>& out)
    {
        const JsonInput v = lookup(key);
        if (failed() || v.isUndefined() || v.isNull()) {
            out.reset();
            return;
        }
        QList<T> value;
        if (take(key, json::listFromJson<T>(v, m_options), value))
            out = std::move(value);
    }

    template <typename T> Decoded<T> finish(T&& value)
    {
        if (m_error)
            return platform::fail(*m_error);
        return platform::ok(std::forward<T>(value));
    }

private:
    JsonInput lookup(const QString& key) const;

    template <typename T, typename U> bool take(const QString& key, Decoded<T>&& result, U& out)
    {
        if (result.isError()) {
            setError(result.error().inside(key));
            return false;
        }
        out = std::move(result).value();
        return true;
    }

    JsonInput m_object;
    JsonOptions m_options;
    std::optional<DecodeError> m_error;
};

// Builds one JSON object; absent optionals are left out.
class JsonWriter {
public:
    explicit JsonWriter(const JsonOptions& options) : m_options(options) {}

    template <typename T> void put(const QString& key, const T& value)
    {
        m_object.insert(key, toJson(value, m_options));
    }
    template <typename T> void put(const QString& key, const std::optional<T>& value)
    {
        if (value)
            m_object.insert(key, toJson(*value, m_options));
    }
    template <typename T> void putList(const QString& key, const QList<T>& value)
    {
        m_object.insert(key, json::listToJson(value, m_options));
    }
    template <typename T> void putList(const QString& key, const std::optional<QList<T>>& value)
    {
        if (value)
            m_object.insert(key, json::listToJson(*value, m_options));
    }

    // A member whose object `fill` writes through the writer it is given.
    template <typename Fill> void putObject(const QString& key, Fill fill)
    {
        JsonWriter inner(m_options);
        fill(inner);
        m_object.insert(key, inner.m_object);
    }

    const QJsonObject& object() const { return m_object; }

private:
    JsonOptions m_options;
    QJsonObject m_object;
};

} // namespace pinwell
