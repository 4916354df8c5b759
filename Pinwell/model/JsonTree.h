#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <atomic>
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
    // The member of an object under `key`. Undefined where the object has none, and also where it
    // has more than one (see `JsonTree::hasRepeatedKey`).
    JsonTreeValue value(QStringView key) const;
    // The value's text in the parsed text, from its first byte to its last.
    QByteArrayView text() const;

private:
    bool keyIs(quint32 keyIndex, QStringView key, bool asciiKey) const;
    std::optional<JsonTreeValue> valueAmongRisingKeys(QStringView key) const;

    const JsonTree* m_tree = nullptr;
    quint32 m_index = 0;
};

// A JSON text parsed into an outline of its values, read in place: strings are made only when
// asked for. Several times cheaper to parse and to look keys up in than QJsonDocument, for the
// large files read at start. Strict: only RFC 8259 JSON in UTF-8, nested at most `maxDepth`
// deep; anything else is refused rather than read another way.
class JsonTree {
public:
    static constexpr int maxDepth = 512;

    static std::optional<JsonTree> parse(QByteArray text);

    JsonTree(JsonTree&& other) noexcept
        : m_text(std::move(other.m_text)), m_nodes(std::move(other.m_nodes)),
          m_keysInOrder(other.m_keysInOrder), m_repeatedKey(other.m_repeatedKey.load())
    {
    }
    JsonTree& operator=(JsonTree&&) = delete;

    JsonTreeValue root() const { return JsonTreeValue(this, 0); }
    // Whether a key looked up in some object was there more than once: Qt keeps only one of
    // such keys, and which one is not this class's to guess.
    bool hasRepeatedKey() const { return m_repeatedKey.load(std::memory_order_relaxed); }

private:
    friend class JsonTreeValue;
    friend class JsonTreeParser;

    struct Node {
        quint32 offset = 0; // strings: after the opening quote; other values: their first byte
        quint32 length = 0; // strings: up to the closing quote; other values: their whole text
        quint32 next = 0;   // the node after this value and everything inside it
        JsonTreeValue::Kind kind = JsonTreeValue::Kind::null;
        bool escaped = false; // strings: holds a backslash escape
    };

    JsonTree() = default;

    QByteArray m_text;
    std::vector<Node> m_nodes;
    // Every object's keys are unescaped and rise byte by byte (as Qt writes them): none is
    // there twice, and a lookup can stop at the first key past the one it looks for.
    bool m_keysInOrder = false;
    // Set by lookups, which may run on several threads at once.
    mutable std::atomic<bool> m_repeatedKey = false;
};

} // namespace pinwell
