// A text reads in the direction of its own first letter, while the window's direction places it:
// a Latin address in an Arabic window keeps its order and stands at the leading (right) edge.
#include "Pinwell/ui-kit/TextDirection.h"
#include "tests/support/Ink.h"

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
        {"\U0001E900 abc", Qt::RightToLeft},  // Adlam, written right to left
        // An isolated name leaves the direction to the text around it.
        {"\u2068Text Editor\u2069 \u00B7 \u0627\u0644\u064A\u0648\u0645", Qt::RightToLeft},
        {"\u2066a \u2067\u0645\u2069 b\u2069 \u05E9", Qt::RightToLeft}, // nested isolates
        {"\u2068\u0645\u2069 \u00B7 Today", Qt::LeftToRight},
        {"\u2068Text Editor\u2069", std::nullopt},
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
    EXPECT_EQ(ownTextDirectionFlags(left, Qt::RightToLeft, QStringLiteral("42")),
              int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter) |
                  Qt::TextForceRightToLeft);
    EXPECT_EQ(ownTextDirectionFlags(left, Qt::LeftToRight, QStringLiteral("42")),
              int(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter) | Qt::TextForceLeftToRight);
}

// In Arabic the application, and so every painter, runs right to left. A view's text is drawn at
// the view's leading edge whatever the painter's direction, and a Latin text keeps its own order
// (its full stop after the words, not before them).
TEST(TextDirection, aTextIsPlacedByTheViewAndLaidOutByItsOwnLetters)
{
    const auto drawn = [](Qt::LayoutDirection painterDirection, Qt::LayoutDirection view,
                          const QString& text) {
        QImage image(240, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setLayoutDirection(painterDirection);
        painter.setPen(Qt::white);
        drawOwnDirectionText(painter, image.rect(), Qt::AlignLeading | Qt::AlignVCenter, text,
                             view);
        return image;
    };
    const QString latin = QStringLiteral("Call Anna back.");
    QImage asEnglishShowsIt(240, 30, QImage::Format_ARGB32_Premultiplied);
    asEnglishShowsIt.fill(Qt::black);
    {
        QPainter painter(&asEnglishShowsIt);
        painter.setPen(Qt::white);
        painter.drawText(asEnglishShowsIt.rect(),
                         Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, latin);
    }
    for (const Qt::LayoutDirection painter : {Qt::LeftToRight, Qt::RightToLeft}) {
        const QRect inRightToLeft = test::inkBounds(drawn(painter, Qt::RightToLeft, latin));
        EXPECT_GT(inRightToLeft.left(), 120) << "at the right edge of an Arabic view";
        EXPECT_GE(inRightToLeft.right(), 236);
        EXPECT_LT(test::inkBounds(drawn(painter, Qt::LeftToRight, latin)).right(), 120)
            << "at the left edge of a left-to-right view";
        EXPECT_EQ(drawn(painter, Qt::RightToLeft, latin), asEnglishShowsIt)
            << "the words in their own order";
    }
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
