#include "Pinwell/storage/WrittenCueText.h"
#include "Pinwell/model/JsonTextBytes.h"

#include <algorithm>
#include <cstring>

namespace pinwell::written_cue_text {

namespace {

constexpr QByteArrayView listStart("{\n    \"continuations\": [");
constexpr QByteArrayView listName("continuations");
constexpr int indentWidth = 4;
constexpr int cueLevel = 2;       // inside the file's object and its list
constexpr int longestNumber = 15; // digits every double holds exactly

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// Reads a text from its start. The checks of the written form (`value` and what it calls) accept
// only text the encoder would have written for the value it stands for; the lenient steps
// (`skipValue`, `skipSpace`) pass over any JSON.
class Scanner {
public:
    explicit Scanner(QByteArrayView text) : m_text(text) {}

    qsizetype position() const { return m_position; }
    void moveTo(qsizetype position) { m_position = position; }

    bool take(QByteArrayView word)
    {
        if (m_text.size() - m_position < word.size() ||
            m_text.sliced(m_position, word.size()) != word)
            return false;
        m_position += word.size();
        return true;
    }

    bool take(char c)
    {
        if (m_position >= m_text.size() || m_text[m_position] != c)
            return false;
        ++m_position;
        return true;
    }

    bool value(int level)
    {
        if (m_position >= m_text.size())
            return false;
        switch (m_text[m_position]) {
        case '{':
            return object(level);
        case '[':
            return array(level);
        case '"':
            return string();
        case 't':
            return take(QByteArrayView("true"));
        case 'f':
            return take(QByteArrayView("false"));
        case 'n':
            return take(QByteArrayView("null"));
        default:
            return number();
        }
    }

    void skipSpace()
    {
        while (m_position < m_text.size() &&
               (m_text[m_position] == ' ' || m_text[m_position] == '\n' ||
                m_text[m_position] == '\r' || m_text[m_position] == '\t'))
            ++m_position;
    }

    // Passes over one value of any form, with the space before it.
    bool skipValue()
    {
        skipSpace();
        if (m_position >= m_text.size())
            return false;
        const char first = m_text[m_position];
        if (first == '"')
            return skipString();
        if (first != '{' && first != '[') {
            while (m_position < m_text.size() && !isEnd(m_text[m_position]))
                ++m_position;
            return true;
        }
        int depth = 0;
        while (m_position < m_text.size()) {
            const char c = m_text[m_position];
            if (c == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++m_position;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

    // A string of any form; `raw` receives its text between the quotes as written.
    bool skipString(QByteArrayView* raw = nullptr)
    {
        if (!take('"'))
            return false;
        const qsizetype start = m_position;
        while (m_position < m_text.size()) {
            const char c = m_text[m_position];
            if (c == '\\') {
                m_position += 2;
                continue;
            }
            ++m_position;
            if (c == '"') {
                if (raw)
                    *raw = m_text.sliced(start, m_position - 1 - start);
                return true;
            }
        }
        return false;
    }

private:
    static bool isEnd(char c)
    {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\n' || c == '\r' || c == '\t';
    }

    bool spaces(int count)
    {
        static constexpr char many[] = "                                                ";
        if (m_text.size() - m_position < count)
            return false;
        for (int done = 0; done < count;) {
            const int step = std::min<int>(count - done, int(sizeof many) - 1);
            if (std::memcmp(m_text.data() + m_position + done, many, std::size_t(step)) != 0)
                return false;
            done += step;
        }
        m_position += count;
        return true;
    }

    // "{\n", then each member on a line of its own one level in, then the brace at the level.
    bool object(int level)
    {
        ++m_position;
        if (!take('\n'))
            return false;
        QByteArrayView previous;
        for (bool first = true;; first = false) {
            if (!spaces(indentWidth * level))
                return false;
            if (take('}'))
                return first; // an empty object; after a member, a comma too many
            if (!spaces(indentWidth))
                return false;
            QByteArrayView name;
            if (!key(name) || (!first && !(previous < name)))
                return false;
            previous = name;
            if (!take(QByteArrayView(": ")) || !value(level + 1))
                return false;
            if (take(QByteArrayView(",\n")))
                continue;
            return take('\n') && spaces(indentWidth * level) && take('}');
        }
    }

    bool array(int level)
    {
        ++m_position;
        if (!take('\n'))
            return false;
        for (bool first = true;; first = false) {
            if (!spaces(indentWidth * level))
                return false;
            if (take(']'))
                return first;
            if (!spaces(indentWidth) || !value(level + 1))
                return false;
            if (take(QByteArrayView(",\n")))
                continue;
            return take('\n') && spaces(indentWidth * level) && take(']');
        }
    }

    // Keys are compared as the encoder sorts them, byte by byte: plain ASCII keys only.
    bool key(QByteArrayView& name)
    {
        if (!take('"'))
            return false;
        const qsizetype start = m_position;
        while (m_position < m_text.size()) {
            const char c = m_text[m_position];
            if (c == '"') {
                name = m_text.sliced(start, m_position - start);
                ++m_position;
                return true;
            }
            if (c < 0x20 || c > 0x7e || c == '\\')
                return false;
            ++m_position;
        }
        return false;
    }

    // The encoder escapes quotes, backslashes and control characters, the latter as \b \f \n \r
    // \t or else \u00 and two lower-case hex digits; it writes everything else as UTF-8.
    bool string()
    {
        ++m_position;
        while (m_position < m_text.size()) {
            m_position = endOfPlainJsonRun(m_text.data(), m_text.size(), m_position);
            if (m_position >= m_text.size())
                break;
            const auto c = uchar(m_text[m_position]);
            if (c == '"') {
                ++m_position;
                return true;
            }
            if (c == '\\') {
                if (!escape())
                    return false;
            } else if (c < 0x20) {
                return false;
            } else if (!utf8Sequence()) {
                return false;
            }
        }
        return false;
    }

    bool escape()
    {
        if (m_text.size() - m_position < 2)
            return false;
        switch (m_text[m_position + 1]) {
        case '"':
        case '\\':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            m_position += 2;
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        if (m_text.size() - m_position < 6 || m_text.sliced(m_position + 2, 2) != "00" ||
            !isHexDigit(m_text[m_position + 4]) || !isHexDigit(m_text[m_position + 5]))
            return false;
        const int code = hexValue(m_text[m_position + 4]) * 16 + hexValue(m_text[m_position + 5]);
        if (code >= 0x20 || code == '\b' || code == '\f' || code == '\n' || code == '\r' ||
            code == '\t')
            return false;
        m_position += 6;
        return true;
    }

    bool utf8Sequence()
    {
        const int length = strictUtf8SequenceLength(m_text.data(), m_text.size(), m_position);
        m_position += length;
        return length > 0;
    }

    // Whole numbers short enough to be kept exactly are written as their digits; the encoder
    // writes any other number in a form of its own.
    bool number()
    {
        const bool negative = take('-');
        const qsizetype start = m_position;
        while (m_position < m_text.size() && m_text[m_position] >= '0' && m_text[m_position] <= '9')
            ++m_position;
        const qsizetype digits = m_position - start;
        if (digits == 0 || digits > longestNumber)
            return false;
        if (m_text[start] == '0' && (digits > 1 || negative))
            return false; // "-0" is written "0"
        return m_position >= m_text.size() || isEnd(m_text[m_position]);
    }

    QByteArrayView m_text;
    qsizetype m_position = 0;
};

// After the list: no other member of the file's object may be read as the list.
bool listIsTheOnlyOne(Scanner& scanner)
{
    scanner.skipSpace();
    while (scanner.take(',')) {
        scanner.skipSpace();
        QByteArrayView name;
        if (!scanner.skipString(&name) || name == listName || name.contains('\\'))
            return false;
        scanner.skipSpace();
        if (!scanner.take(':') || !scanner.skipValue())
            return false;
        scanner.skipSpace();
    }
    return scanner.take('}');
}

} // namespace

std::optional<QList<QByteArrayView>> split(QByteArrayView file)
{
    Scanner scanner(file);
    if (!scanner.take(listStart))
        return std::nullopt;
    QList<QByteArrayView> cues;
    scanner.skipSpace();
    if (!scanner.take(']')) {
        scanner.moveTo(listStart.size());
        for (;;) {
            const qsizetype before = scanner.position();
            // The cue's text starts with its indentation, after the line break.
            const qsizetype start = before + 1;
            if (scanner.take(QByteArrayView("\n        {"))) {
                scanner.moveTo(scanner.position() - 1);
                if (scanner.value(cueLevel)) {
                    cues.append(file.sliced(start, scanner.position() - start));
                } else {
                    scanner.moveTo(before);
                    if (!scanner.skipValue())
                        return std::nullopt;
                    cues.append(QByteArrayView());
                }
            } else {
                if (!scanner.skipValue())
                    return std::nullopt;
                cues.append(QByteArrayView());
            }
            scanner.skipSpace();
            if (scanner.take(','))
                continue;
            if (scanner.take(']'))
                break;
            return std::nullopt;
        }
    }
    if (!listIsTheOnlyOne(scanner))
        return std::nullopt;
    return cues;
}

} // namespace pinwell::written_cue_text
