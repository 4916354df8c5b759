#include "Pinwell/model/JsonTree.h"
#include "Pinwell/model/JsonTextBytes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace pinwell {

using Kind = JsonTreeValue::Kind;

namespace {

constexpr qsizetype longestWrittenNumber = 15; // digits every double holds exactly

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

bool startsWithByteOrderMark(QByteArrayView bytes)
{
    return bytes.size() >= 3 && bytes.startsWith("\xef\xbb\xbf");
}

// Well-formed UTF-8, with every U+FEFF kept (QString::fromUtf8 would drop a leading one).
void appendUtf8(QString& out, QByteArrayView run)
{
    while (startsWithByteOrderMark(run)) {
        out += QChar(0xFEFF);
        run = run.sliced(3);
    }
    if (!run.isEmpty())
        out += QString::fromUtf8(run);
}

// The text of a string holding escapes, as Qt's JSON parser reads it: character by character,
// every U+FEFF kept; each \uXXXX is one UTF-16 unit, so that a pair of them stands for one
// character and a lone one is kept as it is; any other byte after a backslash stands for the
// character of that number.
QString unescaped(QByteArrayView raw)
{
    QString out;
    out.reserve(raw.size());
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\')
            continue;
        appendUtf8(out, raw.sliced(plainStart, i - plainStart));
        const char kind = raw[++i];
        switch (kind) {
        case 'b':
            out += u'\b';
            break;
        case 'f':
            out += u'\f';
            break;
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        case 't':
            out += u'\t';
            break;
        case 'u': {
            char16_t unit = 0;
            for (int d = 1; d <= 4; ++d)
                unit = char16_t(unit * 16 + hexDigit(raw[i + d]));
            out += QChar(unit);
            i += 4;
            break;
        }
        default:
            out += QChar(char16_t(quint8(kind)));
            break;
        }
        plainStart = i + 1;
    }
    appendUtf8(out, raw.sliced(plainStart));
    return out;
}

// The order of two texts by their characters, a surrogate without its pair counting as itself.
int compareCharacters(QStringView a, QStringView b)
{
    const auto next = [](QStringView text, qsizetype& at) {
        const QChar c = text[at++];
        if (c.isHighSurrogate() && at < text.size() && text[at].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text[at++]);
        return char32_t(c.unicode());
    };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = next(a, i);
        const char32_t y = next(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return int(i < a.size()) - int(j < b.size());
}

// A string's text as Qt reads it. Without an escape Qt keeps the bytes and reads them with
// QString::fromUtf8, which drops one leading U+FEFF; with one, it keeps every U+FEFF.
QString stringText(const char* text, quint32 offset, quint32 length, bool escaped)
{
    const QByteArrayView raw(text + offset, length);
    return escaped ? unescaped(raw) : QString::fromUtf8(raw);
}

} // namespace

class JsonTreeParser {
public:
    JsonTreeParser(const QByteArray& text, std::vector<JsonTree::Node>& nodes)
        : m_data(text.constData()), m_size(text.size()), m_nodes(nodes)
    {
    }

    // Whether every object's keys were plain and in strictly rising byte order.
    bool keysInOrder() const { return m_keysInOrder; }
    bool ambiguousKeys() const { return m_ambiguousKeys; }

    // Like Qt: an object or an array, after a byte order mark if there is one.
    bool document()
    {
        if (m_size > 3 && startsWithByteOrderMark(QByteArrayView(m_data, 3)))
            m_at = 3;
        skipSpace();
        if (m_at >= m_size || (m_data[m_at] != '{' && m_data[m_at] != '['))
            return false;
        if (!value(0))
            return false;
        skipSpace();
        return m_at == m_size;
    }

private:
    bool value(int depth)
    {
        if (m_at >= m_size)
            return false;
        switch (m_data[m_at]) {
        case '{':
            return container(depth, Kind::object, '}');
        case '[':
            return container(depth, Kind::array, ']');
        case '"':
            return string();
        case 't':
            return word("true", Kind::boolean);
        case 'f':
            return word("false", Kind::boolean);
        case 'n':
            return word("null", Kind::null);
        default:
            return number();
        }
    }

    quint32 open(Kind kind)
    {
        m_nodes.push_back({quint32(m_at), 0, 0, kind, false, false});
        return quint32(m_nodes.size() - 1);
    }

    // A value with nothing inside, from `start` to here.
    void leaf(Kind kind, qsizetype start, bool written)
    {
        m_nodes.push_back({quint32(start), quint32(m_at - start), quint32(m_nodes.size() + 1), kind,
                           false, written});
    }

    void close(quint32 node, qsizetype start)
    {
        m_nodes[node].length = quint32(m_at - start);
        m_nodes[node].next = quint32(m_nodes.size());
    }

    bool container(int depth, Kind kind, char last)
    {
        if (depth >= JsonTree::maxDepth)
            return false;
        const qsizetype start = m_at;
        const quint32 node = open(kind);
        ++m_at;
        qsizetype space = m_at;
        skipSpace();
        if (m_at < m_size && m_data[m_at] == last) {
            m_nodes[node].written = isLineBreakAndIndent(space, depth);
            ++m_at;
            close(node, start);
            return true;
        }
        bool written = isLineBreakAndIndent(space, depth + 1);
        quint32 previousKey = 0;
        bool keysRise = true;
        while (true) {
            if (kind == Kind::object) {
                if (m_at >= m_size || m_data[m_at] != '"' || !string())
                    return false;
                const auto key = quint32(m_nodes.size() - 1);
                keysRise = keysRise && isPlainKey(m_nodes[key]) &&
                           !holdsHighCharacter(m_nodes[key]) &&
                           (previousKey == 0 || rises(m_nodes[previousKey], m_nodes[key]));
                // The writer sorts keys byte by byte and writes them unescaped.
                written = written && m_stringIsPrintableAscii;
                previousKey = key;
                written = written && m_at < m_size && m_data[m_at] == ':';
                skipSpace();
                if (m_at >= m_size || m_data[m_at] != ':')
                    return false;
                ++m_at;
                space = m_at;
                skipSpace();
                written = written && m_at - space == 1 && m_data[space] == ' ';
            }
            const auto element = quint32(m_nodes.size());
            if (!value(depth + 1))
                return false;
            written = written && m_nodes[element].written;
            space = m_at;
            skipSpace();
            if (m_at >= m_size)
                return false;
            const char c = m_data[m_at];
            written = written && (c == last ? isLineBreakAndIndent(space, depth) : space == m_at);
            ++m_at;
            if (c == last)
                break;
            if (c != ',')
                return false;
            space = m_at;
            skipSpace();
            written = written && isLineBreakAndIndent(space, depth + 1);
        }
        m_nodes[node].written = written && keysRise;
        close(node, start);
        if (!keysRise) {
            m_keysInOrder = false;
            if (!m_ambiguousKeys)
                m_ambiguousKeys = hasAmbiguousKeys(node);
        }
        return true;
    }

    // Plain keys that rise byte by byte are all different and Qt finds each by its name, unless
    // they hold characters from U+E000 on (see below). Others are compared as Qt reads them.
    bool hasAmbiguousKeys(quint32 object) const
    {
        std::vector<QString> keys;
        for (quint32 k = object + 1; k < m_nodes[object].next; k = m_nodes[m_nodes[k].next].next) {
            const JsonTree::Node& key = m_nodes[k];
            if (!key.escaped &&
                startsWithByteOrderMark(QByteArrayView(m_data + key.offset, qsizetype(key.length))))
                return true;
            keys.push_back(stringText(m_data, key.offset, key.length, key.escaped));
        }
        std::sort(keys.begin(), keys.end());
        for (std::size_t i = 1; i < keys.size(); ++i) {
            if (keys[i - 1] == keys[i])
                return true;
            // Qt orders keys written with escapes by their UTF-16 units and plain ones by their
            // characters; where the two orders part (a character past U+FFFF against one from
            // U+E000 on), it may not find a key, or keep one twice.
            if (compareCharacters(keys[i - 1], keys[i]) > 0)
                return true;
        }
        return false;
    }

    bool word(const char* text, Kind kind)
    {
        const qsizetype start = m_at;
        for (const char* c = text; *c; ++c, ++m_at) {
            if (m_at >= m_size || m_data[m_at] != *c)
                return false;
        }
        leaf(kind, start, true);
        return true;
    }

    // Whether the space from `from` to here is a line break and the indentation of `level`.
    bool isLineBreakAndIndent(qsizetype from, int level) const
    {
        static constexpr char spaces[] = "                                                ";
        const qsizetype indent = 4 * qsizetype(level);
        if (m_at - from != 1 + indent || m_data[from] != '\n')
            return false;
        for (qsizetype done = 0; done < indent;) {
            const qsizetype step = std::min<qsizetype>(indent - done, qsizetype(sizeof spaces) - 1);
            if (std::memcmp(m_data + from + 1 + done, spaces, std::size_t(step)) != 0)
                return false;
            done += step;
        }
        return true;
    }

    void digits()
    {
        while (m_at < m_size && m_data[m_at] >= '0' && m_data[m_at] <= '9')
            ++m_at;
    }

    // The characters Qt takes as a number's, kept where QByteArray::toDouble reads them.
    bool number()
    {
        const qsizetype start = m_at;
        const bool negative = m_at < m_size && m_data[m_at] == '-';
        if (negative)
            ++m_at;
        const qsizetype firstDigit = m_at;
        if (m_at < m_size && m_data[m_at] == '0')
            ++m_at;
        else
            digits();
        // Whole numbers that a double holds exactly are written as their digits, zero as "0".
        const qsizetype digitCount = m_at - firstDigit;
        const bool written =
            digitCount > 0 && digitCount <= longestWrittenNumber &&
            !(negative && m_data[firstDigit] == '0') &&
            (m_at >= m_size || (m_data[m_at] != '.' && m_data[m_at] != 'e' && m_data[m_at] != 'E'));
        if (m_at < m_size && m_data[m_at] == '.') {
            ++m_at;
            digits();
        }
        if (m_at < m_size && (m_data[m_at] == 'e' || m_data[m_at] == 'E')) {
            ++m_at;
            if (m_at < m_size && (m_data[m_at] == '+' || m_data[m_at] == '-'))
                ++m_at;
            digits();
        }
        bool ok = false;
        const double value = QByteArrayView(m_data + start, m_at - start).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return false;
        leaf(Kind::number, start, written);
        return true;
    }

    bool utf8Sequence()
    {
        const int length = strictUtf8SequenceLength(m_data, m_size, m_at);
        m_at += length;
        return length > 0;
    }

    // `written`: whether the escape is one the writer writes: \" \\ \b \f \n \r \t, \u00 and
    // two lower-case hex digits for another control character, or \ufeff.
    bool escape(bool& written)
    {
        if (++m_at >= m_size)
            return false;
        const char kind = m_data[m_at];
        if (kind != 'u') {
            written = written && std::strchr("\"\\bfnrt", kind) != nullptr && kind != '\0';
            ++m_at;
            return true;
        }
        for (int i = 1; i <= 4; ++i) {
            if (m_at + i >= m_size || !std::isxdigit(quint8(m_data[m_at + i])))
                return false;
        }
        written = written && isWrittenUnicodeEscape(m_data + m_at + 1);
        m_at += 5;
        return true;
    }

    static bool isWrittenUnicodeEscape(const char* hex)
    {
        if (std::memcmp(hex, "feff", 4) == 0)
            return true;
        const auto lowerHex = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        };
        if (hex[0] != '0' || hex[1] != '0' || !lowerHex(hex[2]) || !lowerHex(hex[3]))
            return false;
        const int code = hexDigit(hex[2]) * 16 + hexDigit(hex[3]);
        return code < 0x20 && code != '\b' && code != '\f' && code != '\n' && code != '\r' &&
               code != '\t';
    }

    bool string()
    {
        const quint32 node = open(Kind::string);
        const qsizetype start = ++m_at;
        m_nodes[node].offset = quint32(start);
        bool escaped = false;
        bool written = true;
        m_stringIsPrintableAscii = true;
        while (m_at < m_size) {
            m_at = endOfPlainJsonRun(m_data, m_size, m_at);
            if (m_at >= m_size)
                break;
            const quint8 c = quint8(m_data[m_at]);
            if (c == '"') {
                m_nodes[node].length = quint32(m_at - start);
                m_nodes[node].next = quint32(m_nodes.size());
                m_nodes[node].escaped = escaped;
                m_nodes[node].written = written;
                ++m_at;
                return true;
            }
            m_stringIsPrintableAscii = false;
            if (c == '\\') {
                escaped = true;
                if (!escape(written))
                    return false;
            } else if (c < 0x80) {
                written = false; // the writer escapes control characters
                ++m_at;          // a control character, which Qt keeps as it is
            } else {
                // The writer escapes U+FEFF.
                written = written &&
                          !startsWithByteOrderMark(QByteArrayView(m_data + m_at, m_size - m_at));
                if (!utf8Sequence())
                    return false;
            }
        }
        return false;
    }

    void skipSpace()
    {
        while (m_at < m_size) {
            const char c = m_data[m_at];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
                return;
            ++m_at;
        }
    }

    // Read as its bytes: no escape, and no leading U+FEFF for Qt to drop.
    bool isPlainKey(const JsonTree::Node& key) const
    {
        return !key.escaped &&
               !startsWithByteOrderMark(QByteArrayView(m_data + key.offset, qsizetype(key.length)));
    }

    // A character from U+E000 on, whose UTF-8 form starts at 0xEE.
    bool holdsHighCharacter(const JsonTree::Node& key) const
    {
        const auto* bytes = reinterpret_cast<const quint8*>(m_data + key.offset);
        return std::any_of(bytes, bytes + key.length, [](quint8 b) { return b >= 0xEE; });
    }

    bool rises(const JsonTree::Node& before, const JsonTree::Node& after) const
    {
        const int order = std::memcmp(m_data + before.offset, m_data + after.offset,
                                      std::min(before.length, after.length));
        return order < 0 || (order == 0 && before.length < after.length);
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_at = 0;
    std::vector<JsonTree::Node>& m_nodes;
    bool m_keysInOrder = true;
    bool m_ambiguousKeys = false;
    // Whether the last string read holds only printable ASCII, unescaped.
    bool m_stringIsPrintableAscii = false;
};

std::optional<JsonTree> JsonTree::parse(QByteArray text)
{
    if (text.size() >= std::numeric_limits<quint32>::max())
        return std::nullopt;
    JsonTree tree;
    tree.m_text = std::move(text);
    // About one value in every 20 bytes of an indented file of records.
    tree.m_nodes.reserve(std::size_t(tree.m_text.size() / 20 + 16));
    JsonTreeParser parser(tree.m_text, tree.m_nodes);
    if (!parser.document())
        return std::nullopt;
    tree.m_keysInOrder = parser.keysInOrder();
    tree.m_ambiguousKeys = parser.ambiguousKeys();
    return tree;
}

JsonTreeValue::Kind JsonTreeValue::kind() const
{
    return m_tree ? m_tree->m_nodes[m_index].kind : Kind::undefined;
}

bool JsonTreeValue::toBool() const
{
    return kind() == Kind::boolean && m_tree->m_text[m_tree->m_nodes[m_index].offset] == 't';
}

double JsonTreeValue::toDouble() const
{
    if (kind() != Kind::number)
        return 0;
    if (const auto whole = wholeNumber())
        return double(*whole);
    return text().toDouble();
}

// As Qt's JSON parser keeps numbers: a whole number where the text reads as one, or where its
// value is whole and fits 64 bits ("1.0", "2e3"); a floating-point number otherwise.
std::optional<qint64> JsonTreeValue::wholeNumber() const
{
    if (kind() != Kind::number)
        return std::nullopt;
    const QByteArrayView digits = text();
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    if (ok)
        return value;
    const double d = digits.toDouble();
    if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(d);
}

QString JsonTreeValue::toString() const
{
    if (kind() != Kind::string)
        return {};
    const JsonTree::Node& node = m_tree->m_nodes[m_index];
    return stringText(m_tree->m_text.constData(), node.offset, node.length, node.escaped);
}

std::vector<JsonTreeValue> JsonTreeValue::elements() const
{
    std::vector<JsonTreeValue> out;
    if (kind() != Kind::array)
        return out;
    const auto& nodes = m_tree->m_nodes;
    for (quint32 i = m_index + 1; i < nodes[m_index].next; i = nodes[i].next)
        out.emplace_back(m_tree, i);
    return out;
}

bool JsonTreeValue::keyIs(quint32 keyIndex, QStringView key, bool asciiKey) const
{
    const JsonTree::Node& node = m_tree->m_nodes[keyIndex];
    // UTF-8 text equal to an ASCII key is that key's bytes.
    if (node.escaped || !asciiKey)
        return JsonTreeValue(m_tree, keyIndex).toString() == key;
    if (node.length != quint32(key.size()))
        return false;
    const char* bytes = m_tree->m_text.constData() + node.offset;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key[i].unicode() != quint8(bytes[i]))
            return false;
    }
    return true;
}

// In an object whose keys rise, the walk stops at the first key past `key`. Nothing where `key`
// is not ASCII, for the full walk to compare it.
std::optional<JsonTreeValue> JsonTreeValue::valueAmongRisingKeys(QStringView key) const
{
    if (key.isEmpty() || key[0].unicode() >= 0x80)
        return std::nullopt;
    const int first = key[0].unicode();
    const auto& nodes = m_tree->m_nodes;
    const char* text = m_tree->m_text.constData();
    for (quint32 k = m_index + 1; k < nodes[m_index].next; k = nodes[k + 1].next) {
        const JsonTree::Node& name = nodes[k];
        // Most keys differ from the one looked for in their first byte.
        const int firstOrder = name.length == 0 ? -1 : int(quint8(text[name.offset])) - first;
        if (firstOrder < 0)
            continue;
        if (firstOrder > 0)
            return JsonTreeValue();
        const char* bytes = text + name.offset;
        const qsizetype common = std::min<qsizetype>(name.length, key.size());
        int order = 0;
        for (qsizetype i = 1; i < common && order == 0; ++i) {
            const char16_t wanted = key[i].unicode();
            if (wanted >= 0x80)
                return std::nullopt;
            order = int(quint8(bytes[i])) - int(wanted);
        }
        if (order == 0)
            order = int(name.length > key.size()) - int(name.length < key.size());
        if (order == 0)
            return JsonTreeValue(m_tree, k + 1);
        if (order > 0)
            return JsonTreeValue();
    }
    return JsonTreeValue();
}

QStringList JsonTreeValue::keys() const
{
    QStringList out;
    if (kind() != Kind::object)
        return out;
    const auto& nodes = m_tree->m_nodes;
    for (quint32 k = m_index + 1; k < nodes[m_index].next; k = nodes[nodes[k].next].next)
        out.append(JsonTreeValue(m_tree, k).toString());
    return out;
}

JsonTreeValue JsonTreeValue::value(QStringView key) const
{
    if (kind() != Kind::object)
        return {};
    if (m_tree->m_keysInOrder) {
        if (const std::optional<JsonTreeValue> found = valueAmongRisingKeys(key))
            return *found;
    }
    const bool asciiKey =
        std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x80; });
    const auto& nodes = m_tree->m_nodes;
    JsonTreeValue found;
    for (quint32 k = m_index + 1; k < nodes[m_index].next;) {
        const quint32 v = nodes[k].next;
        if (keyIs(k, key, asciiKey)) {
            if (found.m_tree)
                return {};
            found = JsonTreeValue(m_tree, v);
        }
        k = nodes[v].next;
    }
    return found;
}

bool JsonTreeValue::isWrittenForm() const
{
    return m_tree && m_tree->m_nodes[m_index].written;
}

QByteArrayView JsonTreeValue::text() const
{
    if (!m_tree)
        return {};
    const JsonTree::Node& node = m_tree->m_nodes[m_index];
    if (node.kind == Kind::string)
        return QByteArrayView(m_tree->m_text.constData() + node.offset - 1, node.length + 2);
    return QByteArrayView(m_tree->m_text.constData() + node.offset, node.length);
}

} // namespace pinwell
