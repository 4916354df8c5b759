/*
 * Checks pinwell::Regex on QString input: match positions, capture groups, flags, replacement,
 * counting and use from several threads. Patterns enter through compile or cached, and the
 * resulting object is searched the same way. Searching from a position comes in two forms:
 * firstMatch treats the rest as a text of its own, while firstMatchStartingFrom lets the pattern
 * see the characters before it.
 */
#include "Pinwell/language-engine/Regex.h"

#include <gtest/gtest.h>
#include <thread>

using pinwell::Regex;

namespace {

TEST(Regex, positionsAreUtf16Offsets)
{
    const QString text = QStringLiteral("😀 at 5 and at 6");
    const auto matches = Regex::cached(QStringLiteral("at (\\d)")).allMatches(text);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].start(), 3); // the emoji is two UTF-16 units
    EXPECT_EQ(matches[0].group(1), QStringLiteral("5"));
    // The second match starts at 12, and its digit, which is group 1, stands three units later.
    EXPECT_EQ(matches[1].start(1), 15);
}

TEST(Regex, groupsThatTookNoPartAreEmpty)
{
    const auto match = Regex::compile(QStringLiteral("(a)|(b)")).firstMatch(QStringLiteral("b"));
    ASSERT_TRUE(match.has_value());
    // Groups keep their numbers when their branch is not taken, so b is still group 2. The took
    // call tells an unused group from one that matched an empty string.
    EXPECT_FALSE(match->took(1));
    EXPECT_EQ(match->group(1), QString());
    EXPECT_EQ(match->group(2), QStringLiteral("b"));
}

TEST(Regex, invalidPatternsMatchNothing)
{
    const Regex broken = Regex::cached(QStringLiteral("(unclosed"));
    EXPECT_FALSE(broken.isValid());
    EXPECT_FALSE(broken.contains(QStringLiteral("unclosed")));
    EXPECT_EQ(broken.replace(QStringLiteral("keep"), QStringLiteral("x")), QStringLiteral("keep"));
    EXPECT_EQ(broken.countMatches(QStringLiteral("x")), 0);
}

TEST(Regex, namedGroupsAndFlags)
{
    const Regex regex = Regex::compile(QStringLiteral("open (?<place>\\w+)"),
                                       Regex::caseInsensitive | Regex::dotAll);
    const int place = regex.groupNumber(QStringLiteral("place"));
    EXPECT_EQ(place, 1);
    EXPECT_EQ(regex.groupNumber(QStringLiteral("missing")), -1);
    EXPECT_EQ(regex.firstMatch(QStringLiteral("OPEN Figma"))->group(place),
              QStringLiteral("Figma"));
}

TEST(Regex, searchFromAPositionSeesOnlyTheRest)
{
    const Regex comma = Regex::compile(QStringLiteral("^\\s*,"));
    // From 2 the rest is " , c", so ^ matches in the middle of the text. Position 7 is past the
    // end of the six-character text and gives no match.
    EXPECT_TRUE(comma.firstMatch(QStringLiteral("ab , c"), 2).has_value());
    EXPECT_FALSE(comma.firstMatch(QStringLiteral("ab , c"), 7).has_value());
}

// Exponential backtracking stops at the step limit and reads as no match.
TEST(Regex, pathologicalSearchesGiveUp)
{
    const QString text = QString(5000, u'a') + u'b';
    EXPECT_FALSE(Regex::compile(QStringLiteral("^(a+)+$")).contains(text));
}

TEST(Regex, searchesStartingFromAPositionSeeWhatStandsBefore)
{
    const Regex afterWord = Regex::compile(QStringLiteral("(?<=\\S)\\s+(\\w+)"));
    const QString text = QStringLiteral("one two three");
    EXPECT_EQ(afterWord.firstMatchStartingFrom(text, 3)->group(1), QStringLiteral("two"));
    EXPECT_EQ(afterWord.lastMatchStartingFrom(text, 0)->group(1), QStringLiteral("three"));
    EXPECT_FALSE(afterWord.firstMatchStartingFrom(text, 9).has_value());
    // Here ^ still means the start of the whole text, so "two" at 4 does not match.
    EXPECT_FALSE(Regex::compile(QStringLiteral("^two")).firstMatchStartingFrom(text, 4));
}

TEST(Regex, cacheIsSharedAcrossThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&found, t] {
            for (int i = 0; i < 700; ++i) {
                // 7 and 600 share no factor, so a thread goes through 600 different patterns
                // before its last 100 rounds repeat the earliest ones.
                const QString pattern = QString("x%1y").arg((i * 7 + t) % 600);
                if (Regex::cached(pattern).contains(pattern.mid(0, pattern.size())))
                    found.fetch_add(0);
                if (Regex::cached(QStringLiteral("\\d+")).contains(QStringLiteral("42")))
                    found.fetch_add(1);
            }
        });
    }
    // The threads hold a reference to found, so they must end before it is read or destroyed.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(found.load(), 4 * 700);
}

} // namespace
