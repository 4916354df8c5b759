/*
 * Exercises the text helpers that count, measure, trim, compare and search Unicode text, on inputs
 * where counts of UTF-16 units, code points and visible characters differ. Each test calls the
 * helpers directly and shares no state with the others. Several strings hold a surrogate without
 * its partner, so the helpers must give a defined answer for malformed text too.
 */
#include "Pinwell/model/UnicodeText.h"

#include <gtest/gtest.h>

using namespace pinwell;

TEST(UnicodeText, graphemeCounts)
{
    // Hebrew points join the letter before them, so six code points give 4; the Hangul syllable
    // and the two jamo that form another give 2.
    const std::pair<const char*, qsizetype> cases[] = {
        {"", 0},
        {"abc", 3},
        {"\r\n", 1},
        {"e\u0301e\u0301", 2},
        {"\U0001F1EF\U0001F1F5", 1},
        {"\U0001F469\u200D\U0001F469\u200D\U0001F467", 1},
        {"\u05E9\u05C1\u05DC\u05D5\u05B9\u05DD", 4},
        {"\uD55C\u1100\u1161", 2},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(text::graphemeCount(QString::fromUtf8(input)), expected) << input;
    EXPECT_EQ(text::graphemeCount(QString(QChar(0xD800))), 1);
    // The text has five graphemes, but with 3 as second argument only a result above 3 is asked
    // for, so a count that stops early passes.
    EXPECT_GT(text::graphemeCount(QString::fromUtf8("e\u0301e\u0301e\u0301e\u0301e\u0301"), 3), 3);
}

TEST(UnicodeText, utf8Lengths)
{
    // One, two and three bytes: 1 + 2 + 3 = 6. An unpaired surrogate below counts as three.
    EXPECT_EQ(text::utf8Length(u"a\u00e9\u20ac"), 6);
    EXPECT_EQ(text::utf8Length(QString::fromUtf8("\U0001F600")), 4);
    EXPECT_EQ(text::utf8Length(QString(QChar(0xDC00))), 3);
    const QChar high(0xD83D), low(0xDE00);
    EXPECT_EQ(text::utf8Length(QString(QChar(u'a')) + high), 4) << "a high surrogate that ends it";
    EXPECT_EQ(text::utf8Length(QString(high) + high + low), 7) << "only the second one is paired";
    EXPECT_EQ(text::utf8Length(QString(low) + high), 6) << "a pair needs the high one first";
    EXPECT_EQ(text::utf8Length(QString()), 0);
}

TEST(UnicodeText, trimmingAndCollapsing)
{
    EXPECT_EQ(text::trimmed(u"\u00a0\u2028 x y \t\n\u0085"), "x y");
    EXPECT_EQ(text::trimmed(u"\u200Bx"), "\u200Bx"); // a zero-width space is not white space
    EXPECT_EQ(text::collapsedWords(u"  a \u3000 b\n"), "a b");
    EXPECT_EQ(text::collapsedRegexSpaces(u" a\u000b\u000bb  c "), " a\u000b\u000bb c ");
}

TEST(UnicodeText, canonicalEquivalence)
{
    EXPECT_TRUE(text::sameText(QString::fromUtf8("\u00c5"), QString::fromUtf8("A\u030a")));
    EXPECT_TRUE(text::sameText(QString::fromUtf8("\u212b"), QString::fromUtf8("\u00c5")));
    EXPECT_FALSE(text::sameText(QString("a"), QString("A")));
    // In UTF-16 the second string starts with 0xD800, which is below 0xFFFF, so comparing unit by
    // unit would give the opposite order.
    EXPECT_LT(text::compareCodePoints(u"\uFFFF", QString::fromUtf8("\U00010000")), 0);
}

TEST(UnicodeText, standardContains)
{
    EXPECT_TRUE(text::localizedStandardContains(u"R\u00e9sum\u00e9 Final", u"resume"));
    EXPECT_TRUE(text::localizedStandardContains(u"Stra\u00dfe", u"STRASSE"));
    EXPECT_FALSE(text::localizedStandardContains(u"abc", u""));
    EXPECT_FALSE(text::localizedStandardContains(u"abc", u"abd"));
}
