// A text reads in the direction of its own first letter, while the window's direction places it:
// a Latin address in an Arabic window keeps its order and stands at the leading (right) edge.
#include "Pinwell/ui-kit/TextDirection.h"

#include <gtest/gtest.h>

namespace pinwell {
namespace {

TEST(TextDirection, theFirstLetterWithADirectionDecides)
{
    struct Case {
        const char* text;
        std::optional<Qt::LayoutDirection> direction;
    };
    const Case cases[] = {
        {"https://www.example.com/pricing/", Qt::LeftToRight},
        {"<b>bold</b>", Qt::LeftToRight},
        {"\u0645\u0631\u062D\u0628\u0627 hello", Qt::RightToLeft},
        {"123 \u05E9\u05DC\u05D5\u05DD", Qt::RightToLeft}, // digits have no direction of their own
        {"42 %", std::nullopt},
        {"", std::nullopt},
        {"\U0001D400 math", Qt::LeftToRight}, // a letter beyond the 16-bit range
    };
    for (const Case& c : cases)
        EXPECT_EQ(ownTextDirection(QString::fromUtf8(c.text)), c.direction) << c.text;
}

TEST(TextDirection, alignmentFollowsTheLayoutAndTheTextItsOwnDirection)
{
    const QString latin = QStringLiteral("https://example.com/");
    const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    // In an Arabic layout the leading edge is the right one, whatever the text.
    EXPECT_EQ(ownTextDirectionFlags(left, Qt::RightToLeft, latin),
              int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter) |
                  Qt::TextForceLeftToRight);
    EXPECT_EQ(ownTextDirectionFlags(left, Qt::LeftToRight, arabic),
              int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter) | Qt::TextForceRightToLeft);
    // Without a letter of either direction the text follows the layout.
    EXPECT_EQ(ownTextDirectionFlags(left, Qt::RightToLeft, QStringLiteral("42")), left);
}

TEST(TextDirection, eachParagraphIsTakenOnItsOwn)
{
    const QString text = QStringLiteral("first line\n\u0645\u0631\u062D\u0628\u0627\nlast");
    EXPECT_EQ(paragraphAt(text, 0), QStringLiteral("first line"));
    EXPECT_EQ(paragraphAt(text, 11), QStringLiteral("\u0645\u0631\u062D\u0628\u0627"));
    EXPECT_EQ(paragraphAt(text, text.size() - 1), QStringLiteral("last"));
}

} // namespace
} // namespace pinwell
