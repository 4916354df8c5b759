#pragma once

#include "Pinwell/model/JsonCoding.h"
#include "Platform/JsonDocumentText.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QStringView>
#include <QVarLengthArray>
#include <optional>
#include <type_traits>

// JSON text written directly in the forms QJsonDocument gives, without building a QJsonObject:
// strings and dates for any writer, and whole records in the indented form.
namespace pinwell {

// Room for `count` more bytes at the end of `out`; answers where they start.
char* growJsonText(QByteArray& out, qsizetype count);

// A JSON string as Qt writes it: UTF-8, with quotes, backslashes, control characters and unpaired
// surrogates escaped; and U+FEFF escaped too, where Qt writes its bytes (see jsonDocumentText).
void appendJsonString(QByteArray& out, QStringView text);

using platform::jsonDocumentText;

// "2026-03-01T12:00:00Z": ISO 8601 in UTC, whole seconds, as the cue file stores dates. Writes
// the 20 characters at `cursor`; false, writing nothing, for an invalid date or one outside the
// years 1 to 9999.
bool writeIsoSecondsDate(char* cursor, const QDateTime& date);
// The same date quoted as a JSON string; false, appending nothing, where it can't be written.
bool appendJsonDate(QByteArray& out, const QDateTime& date);

// Writes one record as QJsonDocument's indented form would show the object that `toJson` builds
// for it: members sorted by key, one a line, each level four spaces further in. The record's
// fields are described once, for JsonWriter and this writer alike. A value Qt would write in a
// form of its own (a fractional number, a date outside the years 1 to 9999) makes the text
// failed: the caller then takes the QJsonObject path.
class JsonTextWriter {
public:
    // `level`: how many levels in the object's braces stand.
    JsonTextWriter(int level, const JsonOptions& options) : m_level(level), m_options(options)
    {
        m_text.reserve(512);
    }

    const JsonOptions& options() const { return m_options; }
    bool failed() const { return m_failed; }

    template <typename T> void put(QAnyStringView key, const T& value)
    {
        const qsizetype start = beginMember(key);
        appendValue(value, m_level + 1);
        endMember(start);
    }
    template <typename T> void put(QAnyStringView key, const std::optional<T>& value)
    {
        if (value)
            put(key, *value);
    }
    template <typename T> void putList(QAnyStringView key, const QList<T>& list)
    {
        const qsizetype start = beginMember(key);
        appendList(list, m_level + 1);
        endMember(start);
    }
    template <typename T> void putList(QAnyStringView key, const std::optional<QList<T>>& list)
    {
        if (list)
            putList(key, *list);
    }
    // A member whose object `fill` writes through the writer it is given.
    template <typename Fill> void putObject(QAnyStringView key, Fill fill)
    {
        const qsizetype start = beginMember(key);
        appendObject(fill, m_level + 1);
        endMember(start);
    }

    // Appends the object's text, from its opening brace to its closing one; false when failed.
    bool finishInto(QByteArray& out) const;

private:
    struct Member {
        qsizetype keyStart = 0;
        qsizetype keySize = 0;
        qsizetype valueStart = 0;
        qsizetype valueSize = 0;
    };

    qsizetype beginMember(QAnyStringView key);
    void endMember(qsizetype valueStart);

    template <typename Fill> void appendObject(Fill fill, int level)
    {
        JsonTextWriter inner(level, m_options);
        fill(inner);
        if (!inner.finishInto(m_text))
            m_failed = true;
    }

    template <typename T> void appendList(const QList<T>& list, int level)
    {
        m_text += "[\n";
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                m_text += ",\n";
            appendIndent(level + 1);
            appendValue(list.at(i), level + 1);
        }
        if (!list.isEmpty())
            m_text += '\n';
        appendIndent(level);
        m_text += ']';
    }

    template <typename T> void appendValue(const T& value, int level)
    {
        if constexpr (HasRawValue<T>)
            appendJsonString(m_text, rawValue(value));
        else if constexpr (std::is_same_v<T, bool>)
            m_text += value ? "true" : "false";
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, qint64> ||
                           std::is_same_v<T, quint32>)
            m_text += QByteArray::number(qint64(value));
        else if constexpr (std::is_same_v<T, quint64> || std::is_same_v<T, double> ||
                           std::is_same_v<T, QString> || std::is_same_v<T, QUuid> ||
                           std::is_same_v<T, QDateTime> || std::is_same_v<T, QByteArray>)
            appendPlain(value);
        else
            appendObject([&value](JsonTextWriter& inner) { writeJson(value, inner); }, level);
    }

    void appendPlain(quint64 value);
    void appendPlain(double value);
    void appendPlain(const QString& value);
    void appendPlain(const QUuid& value);
    void appendPlain(const QDateTime& value);
    void appendPlain(const QByteArray& value);
    void appendIndent(int level);

    int m_level;
    JsonOptions m_options;
    bool m_failed = false;
    QByteArray m_text; // the members' keys and values, in the order put
    QVarLengthArray<Member, 16> m_members;
};

} // namespace pinwell
