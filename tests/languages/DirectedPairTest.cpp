#include "Pinwell/languages/DirectedPair.h"

#include <QFont>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Where the two names stand on screen, laid out in a paragraph of the given direction as a
// label shows it, and which way the arrow between them points.
struct LaidOutPair {
    qreal before = 0;
    qreal after = 0;
    bool arrowPointsLeft = false;
};

LaidOutPair layOut(const QString& before, const QString& after, bool rightToLeft)
{
    const QString text = directedPair(before, after, rightToLeft);
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(2000);
    layout.endLayout();
    // The middle of each name: its first and last characters' edges, averaged.
    const auto middle = [&](const QString& name) {
        const int from = int(text.indexOf(name));
        return (line.cursorToX(from) + line.cursorToX(from + int(name.size()))) / 2;
    };
    return {middle(before), middle(after), text.contains(QChar(0x2190))};
}

} // namespace

// "old → new": the arrow points from the name before to the name after, as the person reads,
// whichever direction the names themselves are written in.
TEST(DirectedPair, TheArrowPointsFromTheFirstNameToTheSecond)
{
    const struct {
        const char* before;
        const char* after;
        bool rightToLeft;
    } cases[] = {
        {"budget.png", "budget-final.png", false},   {"budget.png", "budget-final.png", true},
        {"ميزانية.png", "ميزانية-نهائية.png", true}, {"ميزانية.png", "ميزانية-نهائية.png", false},
        {"ميزانية.png", "budget-final.png", true},
    };
    for (const auto& c : cases) {
        const LaidOutPair pair = layOut(c.before, c.after, c.rightToLeft);
        EXPECT_EQ(pair.after < pair.before, c.rightToLeft)
            << c.before << " / " << c.after << ": the names do not follow the reading direction";
        EXPECT_EQ(pair.arrowPointsLeft, pair.after < pair.before)
            << c.before << " / " << c.after << ": the arrow points at the first name";
    }
}
