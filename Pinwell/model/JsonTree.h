#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace pinwell {

class JsonTree;

// One value of a parsed JsonTree. Reading an absent key gives an undefined value, as Qt's JSON
// values do. A view: the tree must outlive it.
class JsonTreeValue {
public:
    enum class Kind : quint8 { undefined, null, boolean, number, string, array, object };

    JsonTreeValue() = default;
    JsonTreeValue(const JsonTree* tree, quint32 index) : m_tree(tree), m_index(index) {}

    Kind kind() const;
    bool toBool() const;
    double toDouble() const;
    // The number as a whole 64-bit number, where its text is one that fits.
    std::optional<qint64> wholeNumber() const;
    QString toString() const;

    // The elements of an array, in order.
    std::vector<JsonTreeValue> elements() const;
    // The keys of an object as Qt reads them, in the order of the text.
    QStringList keys() const;
    // The member of an object under `key`. Undefined where the object has none, and also where it
    // has more than one (see `JsonTree::hasAmbiguousKeys`).
    JsonTreeValue value(QStringView key) const;
    // The value's text in the parsed text, from its first byte to its last.
    QByteArrayView text() const;
    // Whether `text` is the very text the program's JSON writer gives this value where it stands
    // (Qt's indented form: four spaces a level, keys in rising byte order, ": " and ",\n"
    // between), so that it can be written back as it is: keys printable ASCII; strings that
    // escape only quotes, backslashes, control characters and U+FEFF, control characters as
    // \b \f \n \r \t or \u00 and two lower-case hex digits, U+FEFF as \ufeff, everything else
    // as UTF-8; numbers whole, of at most 15 digits and never "-0".
    bool isWrittenForm() const;

private:
    bool keyIs(quint32 keyIndex, QStringView key, bool asciiKey) const;
    std::optional<JsonTreeValue> valueAmongRisingKeys(QStringView key) const;

    const JsonTree* m_tree = nullptr;
    quint32 m_index = 0;
};

// A JSON text parsed into an outline of its values, read in place: strings are made only when
// asked for. Several times cheaper to parse and to look keys up in than QJsonDocument, for the
// large files read at start. It takes the texts QJsonDocument takes and reads every value as it
// does: an object or an array at the top, after a UTF-8 byte order mark if there is one; raw
// control characters in strings; any character after a backslash standing for itself; numbers
// as QByteArray::toDouble reads them ("1.", ".5"); nesting at most `maxDepth` deep.
class JsonTree {
public:
    static constexpr int maxDepth = 1024;

    static std::optional<JsonTree> parse(QByteArray text);

    JsonTree(JsonTree&&) noexcept = default;
    JsonTree& operator=(JsonTree&&) = delete;

    JsonTreeValue root() const { return JsonTreeValue(this, 0); }
    QByteArrayView text() const { return m_text; }
    // Whether some object, at any depth, has keys Qt does not read as one value each: a key
    // given more than once (Qt keeps the last copy only); a plain key that begins with U+FEFF
    // (Qt lists it without the mark but does not find it by that name); keys that sort one way
    // by their characters and another by their UTF-16 units (one past U+FFFF against one from
    // U+E000 on), which Qt orders both ways, and may then not find a key, or keep one twice.
    bool hasAmbiguousKeys() const { return m_ambiguousKeys; }

private:
    friend class JsonTreeValue;
    friend class JsonTreeParser;

    struct Node {
        quint32 offset = 0; // strings: after the opening quote; other values: their first byte
        quint32 length = 0; // strings: up to the closing quote; other values: their whole text
        quint32 next = 0;   // the node after this value and everything inside it
        JsonTreeValue::Kind kind = JsonTreeValue::Kind::null;
        bool escaped = false; // strings: holds a backslash escape
        bool written = false; // see JsonTreeValue::isWrittenForm
    };

    JsonTree() = default;

    QByteArray m_text;
    std::vector<Node> m_nodes;
    // Every object's keys are unescaped and rise byte by byte (as Qt writes them): none is
    // there twice, and a lookup can stop at the first key past the one it looks for.
    bool m_keysInOrder = false;
    bool m_ambiguousKeys = false;
};

} // namespace pinwell
