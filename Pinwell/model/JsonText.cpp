/*
 * Builds JSON text straight into byte arrays. JsonTextWriter gathers keys and values end to end in
 * m_text, in the order they are put, and keeps a Member of offsets for each; finishInto then sorts
 * those records and copies the slices out with braces, commas and indentation. For each member,
 * beginMember, the append of its value and endMember must run in that order. A value or key that
 * can't be written here sets m_failed, which stays set and makes finishInto refuse. The free
 * functions for strings and dates need no writer and fill the room growJsonText makes through a
 * raw pointer.
 */
#include "Pinwell/model/JsonText.h"

#include <algorithm>
#include <chrono>

namespace pinwell {

namespace {

// `value` must be below 16. Lower case matters: JsonTree counts a control character's escape as
// written form only with lower-case digits.
char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

char* writeUnicodeEscape(char* cursor, char16_t unit)
{
    *cursor++ = '\\';
    *cursor++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *cursor++ = hexDigit((unit >> shift) & 0xF);
    return cursor;
}

constexpr char16_t byteOrderMark = 0xFEFF;

// Fills from the right and pads with zeros: 7 in width 2 gives "07". Digits beyond the width are
// dropped, so the value must fit and not be negative.
char* writeDigits(char* cursor, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        cursor[i] = char('0' + value % 10);
    return cursor + width;
}

} // namespace

// The new bytes hold nothing useful until the caller fills them, and the pointer is good only
// until `out` next changes size.
char* growJsonText(QByteArray& out, qsizetype count)
{
    const qsizetype size = out.size();
    out.resize(size + count);
    return out.data() + size;
}

void appendJsonString(QByteArray& out, QStringView text)
{
    // Each UTF-16 unit takes at most six bytes (an escape), a surrogate pair four.
    char* cursor = growJsonText(out, 6 * text.size() + 2);
    *cursor++ = '"';
    const char16_t* src = text.utf16();
    const char16_t* const end = src + text.size();
    while (src != end) {
        const char16_t unit = *src++;
        if (unit < 0x80) {
            if (unit >= 0x20 && unit != '"' && unit != '\\') {
                *cursor++ = char(unit);
                continue;
            }
            *cursor++ = '\\';
            switch (unit) {
            case '"':
            case '\\':
                *cursor++ = char(unit);
                break;
            case '\b':
                *cursor++ = 'b';
                break;
            case '\f':
                *cursor++ = 'f';
                break;
            case '\n':
                *cursor++ = 'n';
                break;
            case '\r':
                *cursor++ = 'r';
                break;
            case '\t':
                *cursor++ = 't';
                break;
            default:
                // The backslash is already out, so the cursor steps back one and the escape writes
                // it again.
                cursor = writeUnicodeEscape(cursor - 1, unit);
            }
        } else if (unit < 0x800) {
            *cursor++ = char(0xC0 | (unit >> 6));
            *cursor++ = char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && src != end && QChar::isLowSurrogate(*src)) {
            // Takes the second unit too, so the loop doesn't meet it alone: D83D DE00 is U+1F600,
            // written F0 9F 98 80.
            const char32_t point = QChar::surrogateToUcs4(unit, *src++);
            *cursor++ = char(0xF0 | (point >> 18));
            *cursor++ = char(0x80 | ((point >> 12) & 0x3F));
            *cursor++ = char(0x80 | ((point >> 6) & 0x3F));
            *cursor++ = char(0x80 | (point & 0x3F));
        } else if (QChar::isSurrogate(unit) || unit == byteOrderMark) {
            // A lone surrogate has no valid UTF-8 form. U+FEFF is escaped because a reader using
            // QString::fromUtf8 drops a leading one.
            cursor = writeUnicodeEscape(cursor, unit);
        } else {
            *cursor++ = char(0xE0 | (unit >> 12));
            *cursor++ = char(0x80 | ((unit >> 6) & 0x3F));
            *cursor++ = char(0x80 | (unit & 0x3F));
        }
    }
    *cursor++ = '"';
    // Gives back the unused room: "é" was given 8 bytes and takes 4 with its quotes.
    out.truncate(cursor - out.constData());
}

bool writeIsoSecondsDate(char* cursor, const QDateTime& date)
{
    namespace chrono = std::chrono;
    if (!isStorableDate(date))
        return false;
    const chrono::sys_time<chrono::milliseconds> time{
        chrono::milliseconds(date.toMSecsSinceEpoch())};
    // Rounds down, not towards zero, so times before 1970 fall on the right day: -1 ms gives
    // 1969-12-31 and 23:59:59.
    const chrono::sys_days day = chrono::floor<chrono::days>(time);
    const chrono::year_month_day civil{day};
    const chrono::hh_mm_ss clock{chrono::floor<chrono::seconds>(time - day)};
    cursor = writeDigits(cursor, int(civil.year()), 4);
    *cursor++ = '-';
    cursor = writeDigits(cursor, int(unsigned(civil.month())), 2);
    *cursor++ = '-';
    cursor = writeDigits(cursor, int(unsigned(civil.day())), 2);
    *cursor++ = 'T';
    cursor = writeDigits(cursor, int(clock.hours().count()), 2);
    *cursor++ = ':';
    cursor = writeDigits(cursor, int(clock.minutes().count()), 2);
    *cursor++ = ':';
    cursor = writeDigits(cursor, int(clock.seconds().count()), 2);
    *cursor = 'Z';
    return true;
}

bool appendJsonDate(QByteArray& out, const QDateTime& date)
{
    // Written here first, so that a refused date leaves `out` untouched. There is no terminating
    // zero.
    char text[20];
    if (!writeIsoSecondsDate(text, date))
        return false;
    char* cursor = growJsonText(out, 22);
    *cursor++ = '"';
    cursor = std::copy_n(text, 20, cursor);
    *cursor = '"';
    return true;
}

qsizetype JsonTextWriter::beginMember(QAnyStringView key)
{
    Member member;
    // Offsets, not pointers, since m_text may move as it grows.
    member.keyStart = m_text.size();
    // Keys are plain ASCII names; any other key is left to Qt, which would escape it.
    key.visit([this](auto view) {
        char* cursor = growJsonText(m_text, view.size());
        for (const auto unit : view) {
            char32_t code = 0;
            if constexpr (std::is_same_v<std::decay_t<decltype(unit)>, QChar>)
                code = unit.unicode();
            else
                code = uchar(unit);
            if (code < 0x20 || code >= 0x7f || code == '"' || code == '\\')
                m_failed = true;
            *cursor++ = char(code);
        }
    });
    member.keySize = m_text.size() - member.keyStart;
    member.valueStart = m_text.size();
    m_members.append(member);
    return member.valueStart;
}

void JsonTextWriter::endMember(qsizetype valueStart)
{
    // The last member is the open one because a nested object has a writer and member list of its
    // own.
    m_members.back().valueSize = m_text.size() - valueStart;
}

void JsonTextWriter::appendIndent(int level)
{
    m_text.append(4 * level, ' ');
}

void JsonTextWriter::appendPlain(quint64 value)
{
    // Above 2^63 - 1 the value is stored as a floating-point number.
    if (value > quint64(std::numeric_limits<qint64>::max()))
        m_failed = true;
    else
        m_text += QByteArray::number(value);
}

// Whole values such as 2.0 fail too.
void JsonTextWriter::appendPlain(double)
{
    // Qt's shortest form of a number is not reproduced here.
    m_failed = true;
}

void JsonTextWriter::appendPlain(const QString& value)
{
    appendJsonString(m_text, value);
}

void JsonTextWriter::appendPlain(const QUuid& value)
{
    appendJsonString(m_text, uuidText(value));
}

void JsonTextWriter::appendPlain(const QDateTime& value)
{
    // The date form is tested first, so nothing is appended for the numeric form.
    if (m_options.dates != JsonDateForm::iso8601Seconds || !appendJsonDate(m_text, value))
        m_failed = true;
}

void JsonTextWriter::appendPlain(const QByteArray& value)
{
    // Base64 has no character that needs escaping, so the bytes go in directly.
    m_text += '"';
    m_text += value.toBase64();
    m_text += '"';
}

bool JsonTextWriter::finishInto(QByteArray& out) const
{
    // Tested before anything is appended, so `out` is unchanged on failure.
    if (m_failed)
        return false;
    const auto keyOf = [this](const Member& member) {
        return QByteArrayView(m_text).sliced(member.keyStart, member.keySize);
    };
    QVarLengthArray<const Member*, 16> sorted;
    for (const Member& member : m_members)
        sorted.append(&member);
    // Keys compare byte by byte, so "a10" comes before "a2". Equal keys are not merged.
    std::sort(sorted.begin(), sorted.end(),
              [&keyOf](const Member* a, const Member* b) { return keyOf(*a) < keyOf(*b); });
    const qsizetype indent = 4 * m_level;
    // Each member adds its indent and 10 bytes: 4 spaces, the opening quote, 3 for the closing
    // quote, colon and space, and 2 for the comma and line break. The extra share covers the
    // braces.
    out.reserve(out.size() + m_text.size() + (indent + 10) * (sorted.size() + 1));
    // No indent here, as the brace follows a key or an indent already written. With no members the
    // result at level 0 is the two braces on separate lines.
    out += "{\n";
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i > 0)
            out += ",\n";
        out.append(indent + 4, ' ');
        out += '"';
        out += keyOf(*sorted[i]);
        out += "\": ";
        out += QByteArrayView(m_text).sliced(sorted[i]->valueStart, sorted[i]->valueSize);
    }
    if (!sorted.isEmpty())
        out += '\n';
    out.append(indent, ' ');
    out += '}';
    return true;
}

} // namespace pinwell
