#include "Pinwell/model/JsonCoding.h"

#include "Pinwell/model/JsonText.h"

#include <QTimeZone>
#include <chrono>
#include <cmath>

namespace pinwell {
namespace {

namespace chrono = std::chrono;
using platform::fail;
using platform::ok;

// 2001-01-01T00:00:00Z in milliseconds since 1970.
constexpr qint64 referenceDateMsecs = 978307200000LL;
// Dates further out than this (about 285,000 years) are refused rather than overflowed.
constexpr double maxAbsSeconds = 9.0e12;
// 0001-01-01T00:00:00Z and 10000-01-01T00:00:00Z in milliseconds since 1970.
constexpr qint64 firstStorableMsecs = -62'135'596'800'000LL;
constexpr qint64 endOfStorableMsecs = 253'402'300'800'000LL;

bool isHex(QChar c)
{
    char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

int digits(QStringView s, qsizetype at, qsizetype count)
{
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i)
        n = n * 10 + (s[i].unicode() - '0');
    return n;
}

bool allDigits(QStringView s, qsizetype at, qsizetype count)
{
    if (at + count > s.size())
        return false;
    for (qsizetype i = at; i < at + count; ++i)
        if (!isDigit(s[i]))
            return false;
    return true;
}

// The internet date-time form: 2024-05-01T10:00:00Z, optionally with a fraction of a second and
// with an offset such as +02:00 instead of Z. A leap second is read as the second before it.
std::optional<QDateTime> parseIsoDate(QStringView s)
{
    if (s.size() < 20 || !allDigits(s, 0, 4) || s[4] != u'-' || !allDigits(s, 5, 2) ||
        s[7] != u'-' || !allDigits(s, 8, 2) || s[10] != u'T' || !allDigits(s, 11, 2) ||
        s[13] != u':' || !allDigits(s, 14, 2) || s[16] != u':' || !allDigits(s, 17, 2))
        return std::nullopt;
    const int year = digits(s, 0, 4);
    const chrono::year_month_day date{chrono::year(year), chrono::month(unsigned(digits(s, 5, 2))),
                                      chrono::day(unsigned(digits(s, 8, 2)))};
    const int hour = digits(s, 11, 2);
    const int minute = digits(s, 14, 2);
    int second = digits(s, 17, 2);
    if (second == 60)
        second = 59;
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    qsizetype at = 19;
    int msec = 0;
    if (at < s.size() && s[at] == u'.') {
        qsizetype start = ++at;
        while (at < s.size() && isDigit(s[at]))
            ++at;
        if (at == start)
            return std::nullopt;
        for (qsizetype i = start; i < start + 3; ++i)
            msec = msec * 10 + (i < at ? s[i].unicode() - u'0' : 0);
    }
    int offsetSeconds = 0;
    QStringView zone = s.sliced(at);
    if (zone == u"Z") {
        offsetSeconds = 0;
    } else if (zone.size() == 6 && (zone[0] == u'+' || zone[0] == u'-') && allDigits(zone, 1, 2) &&
               zone[3] == u':' && allDigits(zone, 4, 2)) {
        offsetSeconds = (digits(zone, 1, 2) * 3600 + digits(zone, 4, 2) * 60);
        if (zone[0] == u'-')
            offsetSeconds = -offsetSeconds;
    } else {
        return std::nullopt;
    }
    const qint64 msecs = (chrono::sys_days(date) + chrono::hours(hour) + chrono::minutes(minute) +
                          chrono::seconds(second - offsetSeconds) + chrono::milliseconds(msec))
                             .time_since_epoch()
                             .count();
    // An offset can carry 0001-01-01 or 9999-12-31 over the edge of what can be written back.
    if (msecs < firstStorableMsecs || msecs >= endOfStorableMsecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

} // namespace

DecodeError DecodeError::inside(const QString& key) const
{
    DecodeError outer = *this;
    if (path.isEmpty())
        outer.path = key;
    else if (path.startsWith(u'['))
        outer.path = key + path;
    else
        outer.path = key + u'.' + path;
    return outer;
}

QString DecodeError::message() const
{
    const QString field = path.isEmpty() ? QStringLiteral("the top-level value") : path;
    switch (kind) {
    case Kind::keyNotFound:
        return QStringLiteral("The required field \"%1\" is missing.").arg(field);
    case Kind::valueNotFound:
        return QStringLiteral("The required field \"%1\" is null.").arg(field);
    case Kind::typeMismatch:
        return QStringLiteral("The field \"%1\" has the wrong type: %2")
            .arg(field, debugDescription);
    case Kind::dataCorrupted:
        break;
    }
    return QStringLiteral("The field \"%1\" holds an invalid value: %2")
        .arg(field, debugDescription);
}

bool isStorableDate(const QDateTime& date)
{
    if (!date.isValid())
        return false;
    const qint64 msecs = date.toMSecsSinceEpoch();
    return msecs >= firstStorableMsecs && msecs < endOfStorableMsecs;
}

std::optional<QUuid> parseUuid(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != u'-' : !isHex(text[i]))
            return std::nullopt;
    }
    QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return uuid;
}

QString uuidText(const QUuid& uuid)
{
    // The digits are ASCII: raised in place, not through the full Unicode case mapping.
    QString text = uuid.toString(QUuid::WithoutBraces);
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'f')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

namespace json {

DecodeError typeMismatch(const QString& expected)
{
    return {DecodeError::Kind::typeMismatch, {}, QStringLiteral("Expected %1.").arg(expected)};
}

DecodeError dataCorrupted(const QString& description)
{
    return {DecodeError::Kind::dataCorrupted, {}, description};
}

} // namespace json

template <> Decoded<QString> fromJson<QString>(const JsonInput& v, const JsonOptions&)
{
    if (!v.isString())
        return fail(json::typeMismatch("a string"));
    return ok(v.toString());
}

template <> Decoded<bool> fromJson<bool>(const JsonInput& v, const JsonOptions&)
{
    if (!v.isBool())
        return fail(json::typeMismatch("a boolean"));
    return ok(v.toBool());
}

template <> Decoded<qint64> fromJson<qint64>(const JsonInput& v, const JsonOptions&)
{
    if (!v.isDouble())
        return fail(json::typeMismatch("a whole number"));
    if (const std::optional<qint64> whole = v.wholeNumber())
        return ok(*whole);
    return fail(json::dataCorrupted(
        QStringLiteral("The number %1 does not fit a whole number.").arg(v.toDouble())));
}

template <> Decoded<int> fromJson<int>(const JsonInput& v, const JsonOptions& o)
{
    Decoded<qint64> wide = fromJson<qint64>(v, o);
    if (wide.isError())
        return fail(wide.error());
    if (wide.value() < std::numeric_limits<int>::min() ||
        wide.value() > std::numeric_limits<int>::max())
        return fail(json::dataCorrupted(
            QStringLiteral("The number %1 does not fit a 32-bit whole number.").arg(wide.value())));
    return ok(int(wide.value()));
}

template <> Decoded<quint32> fromJson<quint32>(const JsonInput& v, const JsonOptions& o)
{
    Decoded<qint64> wide = fromJson<qint64>(v, o);
    if (wide.isError())
        return fail(wide.error());
    if (wide.value() < 0 || wide.value() > qint64(std::numeric_limits<quint32>::max()))
        return fail(json::dataCorrupted(
            QStringLiteral("The number %1 does not fit an unsigned 32-bit number.")
                .arg(wide.value())));
    return ok(quint32(wide.value()));
}

template <> Decoded<quint64> fromJson<quint64>(const JsonInput& v, const JsonOptions&)
{
    if (!v.isDouble())
        return fail(json::typeMismatch("a whole number"));
    if (const std::optional<qint64> whole = v.wholeNumber()) {
        if (*whole < 0)
            return fail(
                json::dataCorrupted(QStringLiteral("The number %1 is negative.").arg(*whole)));
        return ok(quint64(*whole));
    }
    // Numbers above 2^63 - 1 arrive as floating point.
    const double d = v.toDouble();
    if (std::isfinite(d) && d >= 9223372036854775808.0 && d < 18446744073709551616.0 &&
        std::floor(d) == d)
        return ok(quint64(d));
    return fail(json::dataCorrupted(
        QStringLiteral("The number %1 does not fit an unsigned 64-bit number.").arg(d)));
}

template <> Decoded<double> fromJson<double>(const JsonInput& v, const JsonOptions&)
{
    if (!v.isDouble())
        return fail(json::typeMismatch("a number"));
    return ok(v.toDouble());
}

template <> Decoded<QUuid> fromJson<QUuid>(const JsonInput& v, const JsonOptions&)
{
    if (!v.isString())
        return fail(json::typeMismatch("a string"));
    std::optional<QUuid> uuid = parseUuid(v.toString());
    if (!uuid)
        return fail(json::dataCorrupted("Attempted to decode UUID from invalid UUID string."));
    return ok(*uuid);
}

template <> Decoded<QDateTime> fromJson<QDateTime>(const JsonInput& v, const JsonOptions& o)
{
    if (o.dates == JsonDateForm::iso8601Seconds) {
        if (!v.isString())
            return fail(json::typeMismatch("a string"));
        std::optional<QDateTime> date = parseIsoDate(v.toString());
        if (!date)
            return fail(json::dataCorrupted("Expected date string to be ISO8601-formatted."));
        return ok(*date);
    }
    if (!v.isDouble())
        return fail(json::typeMismatch("a number"));
    const double seconds = v.toDouble();
    if (!std::isfinite(seconds) || std::fabs(seconds) > maxAbsSeconds)
        return fail(json::dataCorrupted("The date is out of range."));
    const qint64 msecs = referenceDateMsecs + qint64(std::llround(seconds * 1000.0));
    return ok(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
}

template <> Decoded<QByteArray> fromJson<QByteArray>(const JsonInput& v, const JsonOptions&)
{
    if (!v.isString())
        return fail(json::typeMismatch("a string"));
    const QString text = v.toString();
    auto result =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (!result || !ascii)
        return fail(json::dataCorrupted("Encountered Data is not valid Base64."));
    return ok(*result);
}

QJsonValue toJson(const QString& value, const JsonOptions&)
{
    return value;
}

QJsonValue toJson(bool value, const JsonOptions&)
{
    return value;
}

QJsonValue toJson(int value, const JsonOptions&)
{
    return value;
}

QJsonValue toJson(qint64 value, const JsonOptions&)
{
    return value;
}

QJsonValue toJson(quint32 value, const JsonOptions&)
{
    return qint64(value);
}

QJsonValue toJson(quint64 value, const JsonOptions&)
{
    if (value <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value);
    return double(value);
}

QJsonValue toJson(double value, const JsonOptions&)
{
    return value;
}

QJsonValue toJson(const QUuid& value, const JsonOptions&)
{
    return uuidText(value);
}

QJsonValue toJson(const QDateTime& value, const JsonOptions& o)
{
    const qint64 msecs = value.toMSecsSinceEpoch();
    if (o.dates == JsonDateForm::secondsSinceReferenceDate)
        return double(msecs - referenceDateMsecs) / 1000.0;
    if (char text[20]; writeIsoSecondsDate(text, value))
        return QString::fromLatin1(text, 20);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::milliseconds(msecs));
    const QDateTime whole = QDateTime::fromSecsSinceEpoch(seconds.count(), Qt::UTC);
    return whole.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QJsonValue toJson(const QByteArray& value, const JsonOptions&)
{
    return QString::fromLatin1(value.toBase64());
}

JsonReader::JsonReader(const JsonInput& value, const JsonOptions& options)
    : m_object(value), m_options(options)
{
    if (!value.isObject())
        m_error = json::typeMismatch("an object");
}

void JsonReader::setError(DecodeError error)
{
    if (!m_error)
        m_error = std::move(error);
}

JsonInput JsonReader::lookup(const QString& key) const
{
    if (m_error)
        return QJsonValue(QJsonValue::Undefined);
    return m_object.value(key);
}

namespace {

using TreeKind = JsonTreeValue::Kind;

template <typename Qt, typename Tree>
auto ask(const std::variant<QJsonValue, JsonTreeValue>& value, Qt qt, Tree tree)
{
    if (const auto* tv = std::get_if<JsonTreeValue>(&value))
        return tree(*tv);
    return qt(std::get<QJsonValue>(value));
}

} // namespace

bool JsonInput::isUndefined() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.isUndefined(); },
        [](const JsonTreeValue& v) { return v.kind() == TreeKind::undefined; });
}

bool JsonInput::isNull() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.isNull(); },
        [](const JsonTreeValue& v) { return v.kind() == TreeKind::null; });
}

bool JsonInput::isBool() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.isBool(); },
        [](const JsonTreeValue& v) { return v.kind() == TreeKind::boolean; });
}

bool JsonInput::isDouble() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.isDouble(); },
        [](const JsonTreeValue& v) { return v.kind() == TreeKind::number; });
}

bool JsonInput::isString() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.isString(); },
        [](const JsonTreeValue& v) { return v.kind() == TreeKind::string; });
}

bool JsonInput::isArray() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.isArray(); },
        [](const JsonTreeValue& v) { return v.kind() == TreeKind::array; });
}

bool JsonInput::isObject() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.isObject(); },
        [](const JsonTreeValue& v) { return v.kind() == TreeKind::object; });
}

bool JsonInput::toBool() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.toBool(); },
        [](const JsonTreeValue& v) { return v.toBool(); });
}

double JsonInput::toDouble() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.toDouble(); },
        [](const JsonTreeValue& v) { return v.toDouble(); });
}

QString JsonInput::toString() const
{
    return ask(
        m_value, [](const QJsonValue& v) { return v.toString(); },
        [](const JsonTreeValue& v) { return v.toString(); });
}

std::optional<qint64> JsonInput::wholeNumber() const
{
    return ask(
        m_value,
        [](const QJsonValue& v) -> std::optional<qint64> {
            const QVariant variant = v.toVariant();
            if (variant.typeId() != QMetaType::LongLong)
                return std::nullopt;
            return variant.toLongLong();
        },
        [](const JsonTreeValue& v) { return v.wholeNumber(); });
}

JsonInput JsonInput::value(QStringView key) const
{
    return ask(
        m_value,
        [key](const QJsonValue& v) {
            return JsonInput(v.isObject() ? v.toObject().value(key)
                                          : QJsonValue(QJsonValue::Undefined));
        },
        [key](const JsonTreeValue& v) { return JsonInput(v.value(key)); });
}

QList<JsonInput> JsonInput::elements() const
{
    return ask(
        m_value,
        [](const QJsonValue& v) {
            QList<JsonInput> out;
            const QJsonArray array = v.toArray();
            out.reserve(array.size());
            for (const QJsonValue& element : array)
                out.append(element);
            return out;
        },
        [](const JsonTreeValue& v) {
            QList<JsonInput> out;
            const std::vector<JsonTreeValue> elements = v.elements();
            out.reserve(qsizetype(elements.size()));
            for (const JsonTreeValue& element : elements)
                out.append(element);
            return out;
        });
}

} // namespace pinwell
