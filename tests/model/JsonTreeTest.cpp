/*
 * Holds JsonTree to the reading of QJsonDocument, so that a text means the same whichever of the
 * two reads it. One table of texts is parsed both ways and compared value by value through
 * JsonInput, and another must be refused by both. The tree differs on purpose for keys that Qt
 * would not read as one value each: hasAmbiguousKeys tells of them, and a repeated key reads as
 * absent. The remaining tests cover the source text each value keeps and the lookup of keys in
 * rising and other orders.
 */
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
    // Each level adds its part of the path, so a failure deep in a text shows all the steps that
    // led to it.
    SCOPED_TRACE(path.toStdString());
    const JsonInput input(tree);
    // The kinds are settled first, since all that follows depends on them. A failed ASSERT leaves
    // only this call, and the callers go on with their next value.
    ASSERT_EQ(input.isNull(), qt.isNull());
    ASSERT_EQ(input.isBool(), qt.isBool());
    ASSERT_EQ(input.isDouble(), qt.isDouble());
    ASSERT_EQ(input.isString(), qt.isString());
    ASSERT_EQ(input.isArray(), qt.isArray());
    ASSERT_EQ(input.isObject(), qt.isObject());
    // These are asked of every kind, not just the fitting one, so the fallback for a value of
    // another kind must agree as well.
    EXPECT_EQ(input.toBool(), qt.toBool());
    EXPECT_EQ(input.toString(), qt.toString());
    // QJsonValue has no such question of its own, so Qt's value goes through JsonInput too.
    EXPECT_EQ(input.wholeNumber(), JsonInput(qt).wholeNumber());
    EXPECT_EQ(input.toDouble(), qt.toDouble());
    // 0.0 == -0.0 holds, so the comparison above would not notice a lost minus sign.
    EXPECT_EQ(std::signbit(input.toDouble()), std::signbit(qt.toDouble()));
    if (qt.isArray()) {
        const std::vector<JsonTreeValue> elements = tree.elements();
        // The sizes must match before the loop uses an index of the one in the other.
        ASSERT_EQ(qsizetype(elements.size()), qt.toArray().size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            expectSameReading(elements[i], qt.toArray().at(qsizetype(i)),
                              path + QString("[%1]").arg(i));
    }
    if (qt.isObject()) {
        const QJsonObject object = qt.toObject();
        // This walk goes over Qt's keys and finds what the tree lacks; the comparison of the key
        // lists below finds what the tree has in excess.
        for (auto it = object.begin(); it != object.end(); ++it)
            expectSameReading(tree.value(it.key()), it.value(), path + '.' + it.key());
        QStringList keys = tree.keys();
        // QJsonObject gives its keys sorted, so the tree's keys are brought into that order first.
        keys.sort();
        EXPECT_EQ(keys, object.keys());
        // A key that is not there reads as undefined, which is not the same as a null stored under
        // it.
        EXPECT_TRUE(JsonInput(tree).value(u"not a key of it").isUndefined());
    }
}

QByteArray nested(int depth)
{
    // A depth of 2 gives "[[]]", the shortest text that nests so deep.
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

} // namespace

// Every text Qt reads, the tree reads the same: the cue file may be read either way.
TEST(JsonTree, readsWhatQtReadsTheSameWay)
{
    // The numbers lie around the ends of the 64-bit range, where a reader must choose between a
    // whole number and floating point. The text with a NUL inside is given its length of 31, as
    // the string would otherwise end there. Nesting of exactly maxDepth must still be read; one
    // level more is in the table of refusals.
    const QByteArray texts[] = {
        R"({"a": 1, "b": [true, false, null], "c": {"d": "e", "empty": {}, "none": []}})",
        R"(["plain", "", "\"\\\/\b\f\n\r\t", "\u00e9\u0041", "\ud83d\ude00", "\ud800 lone",
            "\udc00", "\u0000 inside", "\u001A\u001a"])",
        "[\"é ج ✓ 😀 \xef\xbf\xbe \xe2\x80\xa8\", \"\x7f\"]",
        R"([0, -0, 1.0, 1.5, -2.5e-3, 1e3, 2E+2, 0.1, 12345678901234567890,
            9223372036854775807, -9223372036854775808, 9223372036854775808.0,
            -9223372036854775808.0, 123456789.000, 1.5e-320])",
        " \t\r\n{ \"spaced\" :\n[ 1 , 2 ] } \n",
        R"({"é": "key of two bytes", "\u0061\u0062": "escaped key", "a\"b": "quote in key"})",
        R"({"a": 1, "ab": 2, "abc": 3, "b": 4, "é": 5, "😀": 6})",
        "{}",
        "[]",
        nested(JsonTree::maxDepth),
        // What Qt takes beyond RFC 8259.
        "\xef\xbb\xbf {\"after a byte order mark\": true}",
        QByteArray("[\"raw \t tab, \x01 and \x1f\", \"\0 nul\"]", 31),
        R"(["\x41", "\'", "\q"])",
        "[\"\\\x01\", \"\\\xc3\"]",
        "[1., .5, -.5, 1.e5, -0.0, 0e0]",
        // A U+FEFF: dropped by Qt at the start of a string without escapes, kept everywhere
        // else.
        "[\"\xef\xbb\xbf"
        "at the start\", \"\xef\xbb\xbf\xef\xbb\xbftwice\", \"\xef\xbb\xbf\"]",
        "[\"first line\\n\xef\xbb\xbfsecond line\", \"\xef\xbb\xbf\\n\", \"\\u0041\xef\xbb\xbf\"]",
        "{\"\\ufeffa\": 1, \"a\": 2, \"b\\n\xef\xbb\xbf\": 3}",
        // An escaped key alone in its object.
        R"({"a": {"\u0069d": 1}, "b": {"\u00e9": 2}})",
        R"({"\ud800": 1, "\udc00": 2, "A": 3, "a": 4})",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        QJsonParseError error{};
        const QJsonDocument qt = QJsonDocument::fromJson(text, &error);
        // Qt must take the text first, or there would be nothing to compare the tree with.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        const std::optional<JsonTree> tree = JsonTree::parse(text);
        ASSERT_TRUE(tree);
        // No text here may hold ambiguous keys: the tree would read a repeated one as absent where
        // Qt keeps the last, and the comparison would fail.
        EXPECT_FALSE(tree->hasAmbiguousKeys());
        // A QJsonDocument holds an object or an array at the top, so its root has to be wrapped
        // into a QJsonValue by hand.
        expectSameReading(tree->root(),
                          qt.isObject() ? QJsonValue(qt.object()) : QJsonValue(qt.array()), "");
    }
}

// A note with a U+FEFF after a line break reads back with it: the one whose loss a restart made
// permanent.
TEST(JsonTree, keepsAByteOrderMarkAfterAnEscape)
{
    // The mark follows the escaped line break, in the middle of the string. The rule that drops it
    // at the start must not be applied anew to the piece after an escape.
    const std::optional<JsonTree> tree =
        JsonTree::parse("[\"first line\\n\xef\xbb\xbfsecond line\"]");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->root().elements().at(0).toString(), u"first line\n\uFEFFsecond line");
}

// An escaped key that is the only key of its object is found, as Qt finds it.
TEST(JsonTree, findsAnEscapedKeyAloneInItsObject)
{
    const std::optional<JsonTree> tree = JsonTree::parse(R"({"a":{"\u0069d":1}})");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->root().value(u"a").value(u"id").wholeNumber(), 1);
}

// Whatever Qt refuses, the tree refuses: never read another way.
TEST(JsonTree, refusesWhatQtRefuses)
{
    // Each row has a description because many of the texts hold bytes that cannot be printed.
    // Where a NUL is part of the text its length is given, or the row would test a plain "[]".
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"nothing", ""},
        {"null at the top", "null"},
        {"a number at the top", "1"},
        {"a string at the top", R"("text")"},
        {"true at the top", " true "},
        {"a trailing comma", "[1, 2,]"},
        {"a trailing comma in an object", R"({"a": 1,})"},
        {"a missing comma", R"({"a": 1 "b": 2})"},
        {"a missing colon", R"({"a" 1})"},
        {"a key that is not a string", "{a: 1}"},
        {"text after the value", "{} {}"},
        {"a form feed after the value", "[]\f"},
        {"a NUL after the value", QByteArray("[]\0", 3)},
        {"an unclosed object", R"({"a": 1)"},
        {"an unclosed string", R"(["abc)"},
        {"a leading zero", "[01]"},
        {"a lone minus", "[-]"},
        {"a plus sign", "[+1]"},
        {"an exponent without digits", "[1e]"},
        {"an exponent of a sign alone", "[1e+]"},
        {"a number too large for a double", "[1e400]"},
        {"a number too small for a double", "[2e-324]"},
        {"not a number", "[NaN]"},
        {"a word misspelt", "[ture]"},
        {"a word cut short", "[nul]"},
        {"a short unicode escape", R"(["\u12G4"])"},
        {"a backslash at the end", "[\"\\"},
        {"an escaped UTF-8 lead byte", "[\"\\\xc3\xa9\"]"},
        {"an overlong UTF-8 form", "[\"\xc0\x80\"]"},
        {"a surrogate in UTF-8", "[\"\xed\xa0\x80\"]"},
        {"UTF-8 past U+10FFFF", "[\"\xf4\x90\x80\x80\"]"},
        {"a cut UTF-8 sequence", "[\"\xe2\x80\"]"},
        {"a stray continuation byte", "[\"\x80\"]"},
        {"a byte order mark after a space", " \xef\xbb\xbf[]"},
        {"a byte order mark alone", "\xef\xbb\xbf"},
        {"a vertical tab as space", "\v[]"},
        {"nesting past the limit", nested(JsonTree::maxDepth + 1)},
    };
    for (const auto& c : cases) {
        QJsonParseError error{};
        QJsonDocument::fromJson(c.text, &error);
        // Qt's refusal is checked as well, so a Qt that begins to accept one of these texts is
        // noticed here and does not silently drift apart from the tree.
        EXPECT_NE(error.error, QJsonParseError::NoError) << "Qt reads " << c.what;
        EXPECT_FALSE(JsonTree::parse(c.text)) << c.what;
    }
}

// Qt keeps one of a key given twice (the last), and may miss a key among others it orders two
// ways; the tree tells, at any depth, and reads a key given twice as absent.
TEST(JsonTree, tellsOfKeysQtDoesNotReadAsOneValueEach)
{
    // The flag also covers keys that are not repeated. U+1F600 and U+E000 sort one way as UTF-16,
    // where D83D comes before E000, and the other way as UTF-8, where F0 comes after EE, so Qt may
    // miss one. U+D7FF lies below both D83D and U+1F600, so there the orders agree. A plain key
    // that begins with U+FEFF is told of even when alone.
    const struct {
        const char* what;
        QByteArray text;
        bool repeated;
    } cases[] = {
        {"at the top", R"({"a": 1, "b": 2, "a": 3})", true},
        {"next to each other", R"({"a": 1, "a": 2})", true},
        {"in a cue of a list", R"({"list": [{"x": 1}, {"x": 1, "y": 2, "x": 3}]})", true},
        {"escaped once", R"({"id": 1, "\u0069d": 2})", true},
        {"escaped twice", R"({"\u00e9": 1, "\u00E9": 2})", true},
        {"plain and escaped", "{\"\xc3\xa9\": 1, \"\\u00e9\": 2}", true},
        {"a lone surrogate twice", R"({"\ud800": 1, "\ud800": 2})", true},
        {"a plain key after U+FEFF",
         "{\"\xef\xbb\xbf"
         "a\": 1}",
         true},
        {"a plain key after U+FEFF and the key",
         "{\"a\": 1, \"\xef\xbb\xbf"
         "a\": 2}",
         true},
        {"a character past U+FFFF both ways", "{\"\xf0\x9f\x98\x80\": 1, \"\\ud83d\\ude00\": 2}",
         true},
        {"keys Qt orders two ways", "{\"\xf0\x9f\x98\x80\": 1, \"\\ue000\": 2}", true},
        // Told of whichever way the keys are written: Qt's writer escapes some keys and not others.
        {"the same, both plain", "{\"\xee\x80\x80\": 1, \"\xf0\x9f\x98\x80\": 2}", true},
        {"the same, both escaped", R"({"\ud83d\ude00": 1, "\ue000": 2})", true},
        {"a character past U+FFFF among lower ones",
         "{\"\xf0\x9f\x98\x80\": 1, \"\\ud7ff\": 2, \"\xed\x9f\xbe\": 3, \"z\": 4}", false},
        {"U+FEFF inside keys of both kinds",
         "{\"a\xef\xbb\xbf"
         "b\": 1, \"ap\\u0000\\ufeff\": 2, \"\\ud800\": 3}",
         false},
        {"keys in rising order", R"({"a": 1, "ab": {"a": 1, "b": 2}, "b": 3})", false},
        {"keys in another order", R"({"b": 1, "a": {"d": 1, "c": 2}})", false},
        {"keys differing in case", R"({"a": 1, "A": 2})", false},
        {"two lone surrogates", R"({"\ud800": 1, "\udc00": 2})", false},
        {"an escaped U+FEFF", R"({"\ufeffa": 1, "a": 2})", false},
        {"the same key in two objects", R"([{"a": 1}, {"a": 2}])", false},
    };
    for (const auto& c : cases) {
        const std::optional<JsonTree> tree = JsonTree::parse(c.text);
        ASSERT_TRUE(tree) << c.what;
        EXPECT_EQ(tree->hasAmbiguousKeys(), c.repeated) << c.what;
    }
    // The repeated key reads as undefined, neither 1 nor 3, while its neighbour "b" is still
    // found. A caller that ignores hasAmbiguousKeys thus gets no value instead of an arbitrary
    // one.
    const std::optional<JsonTree> tree = JsonTree::parse(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(tree->root().value(u"b").wholeNumber(), 2);
    EXPECT_EQ(tree->root().value(u"a").kind(), JsonTreeValue::Kind::undefined);
}

TEST(JsonTree, eachValueKnowsItsOwnText)
{
    // A value's text is its exact piece of the source: the space inside {"a": "x"} stays and the
    // spaces around it do not belong to it. A string keeps its quotes and escapes, and 12.5e1 is
    // not rewritten as 125.
    const QByteArray text = R"({"list": [ {"a": "x"}, "s\"q", 12.5e1, true ]})";
    const std::optional<JsonTree> tree = JsonTree::parse(text);
    ASSERT_TRUE(tree);
    const std::vector<JsonTreeValue> list = tree->root().value(u"list").elements();
    // Four elements must be there before they are taken by index.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].text(), QByteArrayView(R"({"a": "x"})"));
    EXPECT_EQ(list[1].text(), QByteArrayView(R"("s\"q")"));
    EXPECT_EQ(list[2].text(), QByteArrayView("12.5e1"));
    EXPECT_EQ(list[3].text(), QByteArrayView("true"));
    // The source has no space around its object, so the root's text is all of it.
    EXPECT_EQ(tree->root().text(), QByteArrayView(text));
}

// Keys in rising order (as Qt writes them) are looked up by a walk that stops early; any other
// order by a walk over every key. Both find the same.
TEST(JsonTree, keysAreFoundInAnyOrder)
{
    // "a", "ab" and "abc" are prefixes of one another, so a comparison that stops at the shorter
    // length would find the wrong one. The last two keys take more than one byte in UTF-8.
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
        // The absent keys fall before the first key and into the gaps: "aa" between "a" and "ab",
        // "abcd" after "abc", "ü" between "é" and the last. These are the points where the walk
        // over rising keys stops early, and it must not report a neighbour.
        for (const QString key : {"", "aa", "abcd", "A", "c", "zz", "e", "ü"})
            EXPECT_EQ(root.value(key).kind(), JsonTreeValue::Kind::undefined) << key.toStdString();
        // Keys in falling order are unusual but not ambiguous, as each is given once.
        EXPECT_FALSE(tree->hasAmbiguousKeys());
    }
}
