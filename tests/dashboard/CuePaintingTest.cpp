// The lines that cards and rows draw are laid out once and kept: whatever was drawn before, a
// line shows exactly what laying it out afresh shows, cut to its own width in its own font.
#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/languages/LanguageStore.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

struct LineCase {
    const char* name;
    QString text;
    qreal width;
    PinwellTextStyle style;
    std::optional<qreal> pointSize;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

QRectF lineRect(qreal width)
{
    return QRectF(6, 4, width, 22);
}

// A black strip to draw on, and the painter on it with a widget's layout direction.
void begin(QPainter& painter, QImage& image, Qt::LayoutDirection direction)
{
    image = QImage(280, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    painter.begin(&image);
    painter.setLayoutDirection(direction);
}

// The line laid out from scratch: its breaks made spaces, cut at the end to the width.
QImage freshLine(const LineCase& c, qreal* advance)
{
    QImage image;
    QPainter painter;
    begin(painter, image, c.direction);
    const QFont font = windowTextFont(c.style, c.pointSize, LanguageStore::shared());
    const QFontMetricsF metrics(font);
    QString shown = c.text;
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    shown = metrics.elidedText(shown, Qt::ElideRight, c.width);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(lineRect(c.width), int(c.alignment) | Qt::TextSingleLine, shown);
    painter.end();
    *advance = metrics.horizontalAdvance(shown);
    return image;
}

QImage drawnLine(const LineCase& c, qreal* advance)
{
    QImage image;
    QPainter painter;
    begin(painter, image, c.direction);
    *advance = cue_painting::drawLine(painter, LanguageStore::shared(), lineRect(c.width), c.text,
                                      c.style, Qt::white, c.alignment, c.pointSize);
    painter.end();
    return image;
}

TEST(CuePainting, aLineDrawnAgainFollowsItsWidthFontAndText)
{
    const QString note = QStringLiteral("Pick up the pricing note where you left off");
    const QString arabic = QStringLiteral("راجع صفحة الأسعار قبل الاجتماع");
    // In this order: each case draws a text drawn just before with one thing changed.
    const LineCase cases[] = {
        {"whole", note, 270, PinwellTextStyle::metadataMedium, std::nullopt},
        {"narrower", note, 90, PinwellTextStyle::metadataMedium, std::nullopt},
        {"wider again", note, 270, PinwellTextStyle::metadataMedium, std::nullopt},
        {"another style", note, 90, PinwellTextStyle::title, std::nullopt},
        {"another size", note, 90, PinwellTextStyle::metadataMedium, 18},
        {"another text", note + QStringLiteral(" today"), 270, PinwellTextStyle::metadataMedium,
         std::nullopt},
        {"broken lines", QStringLiteral("two\nlines"), 270, PinwellTextStyle::metadata,
         std::nullopt},
        {"trailing", note, 120, PinwellTextStyle::metadata, std::nullopt, Qt::LeftToRight,
         Qt::AlignRight | Qt::AlignVCenter},
        {"right to left", arabic, 270, PinwellTextStyle::metadata, std::nullopt, Qt::RightToLeft},
        {"right to left, cut", arabic, 70, PinwellTextStyle::metadata, std::nullopt,
         Qt::RightToLeft},
    };
    for (const LineCase& c : cases) {
        qreal drawnAdvance = 0;
        qreal freshAdvance = 0;
        const QImage drawn = drawnLine(c, &drawnAdvance);
        EXPECT_EQ(drawn, freshLine(c, &freshAdvance)) << c.name;
        EXPECT_EQ(drawnAdvance, freshAdvance) << c.name;
    }
}

TEST(CuePainting, aMeasuredLineKeepsItsBreaksAndIsNeverCut)
{
    const QString text = QStringLiteral("two\nlines of a note that runs on");
    // Drawn cut first: the measure that follows is still of the whole text.
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    cue_painting::drawLine(painter, LanguageStore::shared(), QRectF(0, 0, 40, 20), text,
                           PinwellTextStyle::metadata, Qt::white);
    painter.end();
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::metadata, std::nullopt, LanguageStore::shared()));
    EXPECT_EQ(cue_painting::lineWidth(LanguageStore::shared(), text, PinwellTextStyle::metadata),
              metrics.horizontalAdvance(text));
    EXPECT_GT(cue_painting::lineWidth(LanguageStore::shared(), text, PinwellTextStyle::metadata),
              40);
}

} // namespace
} // namespace pinwell
