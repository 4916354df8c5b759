#include "Pinwell/model/JsonTree.h"
#include "Pinwell/model/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// What decoding can ask of a value, asked of the tree's reading and of Qt's, recursively.
void expectSameReading(const JsonTreeValue& tree, const QJsonValue& qt, const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    const JsonInput input(tree);
    ASSERT_EQ(input.isNull(), qt.isNull());
    ASSERT_EQ(input.isBool(), qt.isBool());
    ASSERT_EQ(input.isDouble(), qt.isDouble());
    ASSERT_EQ(input.isString(), qt.isString());
    ASSERT_EQ(input.isArray(), qt.isArray());
    ASSERT_EQ(input.isObject(), qt.isObject());
    EXPECT_EQ(input.toBool(), qt.toBool());
    EXPECT_EQ(input.toString(), qt.toString());
    EXPECT_EQ(input.wholeNumber(), JsonInput(qt).wholeNumber());
    EXPECT_EQ(input.toDouble(), qt.toDouble());
    EXPECT_EQ(std::signbit(input.toDouble()), std::signbit(qt.toDouble()));
    if (qt.isArray()) {
        const std::vector<JsonTreeValue> elements = tree.elements();
        ASSERT_EQ(qsizetype(elements.size()), qt.toArray().size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            expectSameReading(elements[i], qt.toArray().at(qsizetype(i)),
                              path + QString("[%1]").arg(i));
    }
    if (qt.isObject()) {
        const QJsonObject object = qt.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            expectSameReading(tree.value(it.key()), it.value(), path + '.' + it.key());
        EXPECT_TRUE(JsonInput(tree).value(u"not a key of it").isUndefined());
    }
}

QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

// Every text the tree reads, Qt reads the same: the cue file may be read either way.
TEST(JsonTree, readsWhatQtReadsTheSameWay)
{
    const QByteArray texts[] = {
        R"({"a": 1, "b": [true, false, null], "c": {"d": "e", "empty": {}, "none": []}})",
        R"(["plain", "", "\"\\\/\b\f\n\r\t", "\u00e9\u0041", "\ud83d\ude00", "\ud800 lone",
            "\udc00", "\u0000 inside", "\u001A\u001a"])",
        "[\"é ج ✓ 😀 \xef\xbf\xbe \xe2\x80\xa8\", \"\x7f\"]",
        R"([0, -0, 1.0, 1.5, -2.5e-3, 1e3, 2E+2, 0.1, 12345678901234567890,
            9223372036854775807, -9223372036854775808, 9223372036854775808.0,
            -9223372036854775808.0, 123456789.000])",
        " \t\r\n{ \"spaced\" :\n[ 1 , 2 ] } \n",
        R"({"é": "key of two bytes", "\u0061\u0062": "escaped key", "a\"b": "quote in key"})",
        R"({"a": 1, "ab": 2, "abc": 3, "b": 4, "é": 5, "😀": 6})",
        "{}",
        "[]",
        nested(JsonTree::maxDepth),
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        QJsonParseError error{};
        const QJsonDocument qt = QJsonDocument::fromJson(text, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const std::optional<JsonTree> tree = JsonTree::parse(text);
        ASSERT_TRUE(tree);
        EXPECT_FALSE(tree->hasRepeatedKey());
        expectSameReading(tree->root(),
                          qt.isObject() ? QJsonValue(qt.object()) : QJsonValue(qt.array()), "");
    }
}

// Whatever is not plainly JSON is refused, for Qt's reading to decide: never read another way.
TEST(JsonTree, refusesAllButStrictJson)
{
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"nothing", ""},
        {"a trailing comma", "[1, 2,]"},
        {"a missing comma", R"({"a": 1 "b": 2})"},
        {"a missing colon", R"({"a" 1})"},
        {"a key that is not a string", "{a: 1}"},
        {"text after the value", "{} {}"},
        {"an unclosed object", R"({"a": 1)"},
        {"an unclosed string", R"(["abc)"},
        {"a leading zero", "[01]"},
        {"a point without digits", "[1.]"},
        {"digits without a whole part", "[.5]"},
        {"a lone minus", "[-]"},
        {"a plus sign", "[+1]"},
        {"an exponent without digits", "[1e]"},
        {"a number too large for a double", "[1e400]"},
        {"a number too small for a double", "[1e-400]"},
        {"not a number", "[NaN]"},
        {"a word misspelt", "[ture]"},
        {"a control character in a string", "[\"a\tb\"]"},
        {"an unknown escape", R"(["\x41"])"},
        {"a short unicode escape", R"(["\u12G4"])"},
        {"an overlong UTF-8 form", "[\"\xc0\x80\"]"},
        {"a surrogate in UTF-8", "[\"\xed\xa0\x80\"]"},
        {"UTF-8 past U+10FFFF", "[\"\xf4\x90\x80\x80\"]"},
        {"a cut UTF-8 sequence", "[\"\xe2\x80\"]"},
        {"a stray continuation byte", "[\"\x80\"]"},
        {"a byte order mark", "\xef\xbb\xbf{}"},
        {"nesting past the limit", nested(JsonTree::maxDepth + 1)},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(JsonTree::parse(c.text)) << c.what;
}

TEST(JsonTree, aKeyTwiceInAnObjectIsReadAsNeitherAndTold)
{
    const std::optional<JsonTree> tree = JsonTree::parse(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->root().value(u"b").wholeNumber(), 2);
    EXPECT_FALSE(tree->hasRepeatedKey());
    EXPECT_EQ(tree->root().value(u"a").kind(), JsonTreeValue::Kind::undefined);
    EXPECT_TRUE(tree->hasRepeatedKey());
}

TEST(JsonTree, eachValueKnowsItsOwnText)
{
    const QByteArray text = R"({"list": [ {"a": "x"}, "s\"q", 12.5e1, true ]})";
    const std::optional<JsonTree> tree = JsonTree::parse(text);
    ASSERT_TRUE(tree);
    const std::vector<JsonTreeValue> list = tree->root().value(u"list").elements();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].text(), QByteArrayView(R"({"a": "x"})"));
    EXPECT_EQ(list[1].text(), QByteArrayView(R"("s\"q")"));
    EXPECT_EQ(list[2].text(), QByteArrayView("12.5e1"));
    EXPECT_EQ(list[3].text(), QByteArrayView("true"));
    EXPECT_EQ(tree->root().text(), QByteArrayView(text));
}

// Keys in rising order (as Qt writes them) are looked up by a walk that stops early; any other
// order by a walk over every key. Both find the same.
TEST(JsonTree, keysAreFoundInAnyOrder)
{
    const QByteArray rising = R"({"a": 1, "ab": 2, "abc": 3, "b": 4, "é": 5, "😀": 6})";
    const QByteArray falling = R"({"😀": 6, "é": 5, "b": 4, "abc": 3, "ab": 2, "a": 1})";
    for (const QByteArray& text : {rising, falling}) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<JsonTree> tree = JsonTree::parse(text);
        ASSERT_TRUE(tree);
        const JsonTreeValue root = tree->root();
        const std::pair<QString, qint64> present[] = {{"a", 1}, {"ab", 2}, {"abc", 3},
                                                      {"b", 4}, {"é", 5},  {"😀", 6}};
        for (const auto& [key, number] : present)
            EXPECT_EQ(root.value(key).wholeNumber(), number) << key.toStdString();
        for (const QString key : {"", "aa", "abcd", "A", "c", "zz", "e", "ü"})
            EXPECT_EQ(root.value(key).kind(), JsonTreeValue::Kind::undefined) << key.toStdString();
        EXPECT_FALSE(tree->hasRepeatedKey());
    }
}
