// The card's picture area: how many lines and steps fit, what it draws for each kind of cue,
// and the badge's label.
#include "Pinwell/details/AdaptiveCuePreview.h"
#include "Pinwell/details/CardMotion.h"
#include "Pinwell/details/CueAttachmentSourceBadge.h"
#include "Pinwell/details/CuePreviewImageLoader.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TextDirection.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeClock.h"
#include "support/TestSupport.h"
#include "support/TextRunRecorder.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using namespace pinwell;
using test::TextRunRecorder;

TEST(CuePreview, linesAndStepsFitTheCard)
{
    EXPECT_EQ(notePreviewLineLimit(100, std::nullopt), 5);
    EXPECT_EQ(notePreviewLineLimit(100, 17), 4);
    EXPECT_EQ(notePreviewLineLimit(10, std::nullopt), 1);
    EXPECT_EQ(checklistPreviewRowLimit(60, std::nullopt), 3);
    EXPECT_EQ(checklistPreviewRowLimit(40, std::nullopt), 2);
    EXPECT_EQ(checklistPreviewRowLimit(16, std::nullopt), 0);
    EXPECT_EQ(checklistPreviewRowLimit(500, std::nullopt), 3);
    EXPECT_EQ(checklistPreviewRowLimit(60, 17), 2);
    EXPECT_EQ(identityGlyphSize(52), 28);
    EXPECT_EQ(identityGlyphSize(51.5), 20);
}

// A long note shows only the lines its box holds, in every script's font (the system fonts of
// Arabic and Japanese have taller lines than Inter): none is drawn cut across the box's top or
// bottom edge.
TEST(CuePreview, aLongNoteShowsWholeLinesInEveryLanguagesFont)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    Continuation cue;
    cue.payload = ContinuationPayload::note(
        "Cue number 30 with a longer text to see how it wraps in the dashboard cards, and more "
        "text after it, enough for five or six lines in any of the fonts");
    const QRect box(0, 40, 200, 72);
    for (AppLanguage chosen : {AppLanguage::en, AppLanguage::ar, AppLanguage::ja}) {
        language.setSelection(chosen);
        QImage card(200, 152, QImage::Format_ARGB32_Premultiplied);
        card.fill(Qt::black);
        QPainter painter(&card);
        paintCuePreview(painter, box, cue, std::nullopt, {}, {}, language);
        painter.end();
        int shown = 0, atEdges = 0;
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x) {
                const bool lit = qGray(card.pixel(x, y)) > 60;
                shown += lit;
                const bool edge = y < box.top() + 2 || y > box.bottom() - 2;
                atEdges += lit && edge;
            }
        EXPECT_GT(shown, 100) << rawValue(chosen).toStdString();
        EXPECT_EQ(atEdges, 0) << rawValue(chosen).toStdString();
    }
}

TEST(CuePreview, anImageFileShowsItsPictureAndOtherFilesTheirTile)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const auto paint = [&](const ContinuationPayload& payload) {
        Continuation cue;
        cue.payload = payload;
        QImage card(200, 120, QImage::Format_ARGB32_Premultiplied);
        card.fill(Qt::black);
        QPainter painter(&card);
        paintCuePreview(painter, QRectF(0, 0, 200, 120), cue, std::nullopt, {picture, {}}, {},
                        language);
        return card.pixelColor(100, 60);
    };
    EXPECT_EQ(paint(ContinuationPayload::file("PHOTO.PNG", "/p/photo.txt")), QColor(Qt::red));
    EXPECT_NE(paint(ContinuationPayload::file("notes.txt", "/p/photo.png")), QColor(Qt::red));
}

TEST(SourceBadge, theLabelNamesTheSite)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    language.setSelection(AppLanguage::en);
    Continuation cue;
    cue.payload = ContinuationPayload::link("https://www.example.com/a");
    EXPECT_EQ(attachmentSourceLabel(cue, std::nullopt, language), "example.com");
    LinkPreviewSnapshot blankSite;
    blankSite.siteName = "   ";
    blankSite.host = "other.example";
    EXPECT_EQ(attachmentSourceLabel(cue, blankSite, language), "example.com");
    cue.payload = ContinuationPayload::link("no host");
    EXPECT_EQ(attachmentSourceLabel(cue, std::nullopt, language), "");
    cue.payload = ContinuationPayload::checklist({});
    EXPECT_EQ(attachmentSourceLabel(cue, std::nullopt, language), "Checklist");
    language.setSelection(AppLanguage::de);
    EXPECT_NE(attachmentSourceLabel(cue, std::nullopt, language), "Checklist");
}

// A picture still being made arrives with a change; one the cache already holds comes with the
// answer itself, so a card that finds it paints it at once without a second pass.
TEST(CuePreviewImages, anImageFileCardGetsItsPictureOnceTheCacheHasIt)
{
    platform::FakeClock clock;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    int generations = 0;
    CueFileThumbnailCache cache(
        [&](ContinuationPayload) -> QCoro::Task<ThumbnailResult> {
            ++generations;
            co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // a picture takes a while
            co_return ThumbnailResult{picture, true};
        },
        clock);
    CuePreviewImageLoader loader(&cache);
    QList<QUuid> changed;
    QObject::connect(&loader, &CuePreviewImageLoader::imagesChanged,
                     [&](QUuid id) { changed << id; });
    Continuation photo;
    photo.payload = ContinuationPayload::file("a.png", "/p/a.png");
    Continuation document;
    document.payload = ContinuationPayload::file("a.pdf", "/p/a.pdf");

    EXPECT_TRUE(loader.images(document, std::nullopt).image.isNull());
    EXPECT_TRUE(loader.images(photo, std::nullopt).image.isNull());
    ASSERT_TRUE(test::spinUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(changed, QList<QUuid>{photo.id});
    EXPECT_EQ(loader.images(photo, std::nullopt).image, picture);
    EXPECT_EQ(generations, 1) << "only image files are asked for, once";

    CuePreviewImageLoader another(&cache);
    QObject::connect(&another, &CuePreviewImageLoader::imagesChanged,
                     [&](QUuid id) { changed << id; });
    EXPECT_EQ(another.images(photo, std::nullopt).image, picture);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(generations, 1);
}

// An image file that cannot be pictured (gone, unreadable) gets its type's icon from the cache,
// which its card fills with instead of staying an empty grey tile.
TEST(CuePreviewImages, anImageFileThatCannotBePicturedGetsItsTypesIcon)
{
    platform::FakeClock clock;
    QImage icon(8, 8, QImage::Format_RGB32);
    icon.fill(Qt::blue);
    CueFileThumbnailCache cache(
        [&](ContinuationPayload) -> QCoro::Task<ThumbnailResult> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            co_return ThumbnailResult{icon, false};
        },
        clock);
    CuePreviewImageLoader loader(&cache);
    bool changed = false;
    QObject::connect(&loader, &CuePreviewImageLoader::imagesChanged, [&] { changed = true; });
    Continuation photo;
    photo.payload = ContinuationPayload::file("gone.png", "/nowhere/gone.png");
    EXPECT_TRUE(loader.images(photo, std::nullopt).image.isNull());
    ASSERT_TRUE(test::spinUntil([&] { return changed; }));
    EXPECT_EQ(loader.images(photo, std::nullopt).image, icon);
}

// A card eases from its rest look to its hover look in 0.16 s, turns back from wherever it is,
// and runs no timer once settled; with less motion it jumps at once.
TEST(CardMotion, aCardEasesIntoItsHoverLookAndSettles)
{
    platform::FakeClock clock;
    bool reduce = false;
    CardMotion motion(
        clock, [&] { return reduce; }, CardMotion::hover());
    const QUuid card = QUuid::createUuid();
    int changes = 0;
    QObject::connect(&motion, &CardMotion::changed, [&](const QUuid&) { ++changes; });

    motion.setActive(card, true);
    EXPECT_EQ(motion.progress(card), 0);
    EXPECT_TRUE(motion.isMoving());
    clock.advance(std::chrono::milliseconds(80));
    EXPECT_NEAR(motion.progress(card), 0.5, 0.01) << "ease in and out: halfway at half time";
    clock.advance(std::chrono::milliseconds(40));
    const double late = motion.progress(card);
    EXPECT_GT(late, 0.75);
    motion.setActive(card, false);
    EXPECT_NEAR(motion.progress(card), late, 1e-9) << "turned back from where it was";
    clock.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(motion.progress(card), 0);
    clock.advance(CardMotion::frame); // the frame that sees it settled
    EXPECT_FALSE(motion.isMoving()) << "nothing runs while the card rests";
    EXPECT_GT(changes, 4) << "a repaint each frame while it moves";

    reduce = true;
    changes = 0;
    motion.setActive(card, true);
    EXPECT_EQ(motion.progress(card), 1);
    EXPECT_FALSE(motion.isMoving());
    EXPECT_EQ(changes, 1);
}

namespace {

// A link card with a picture half white, half black, painted at a hover progress.
QImage paintedLinkCard(std::optional<double> hover, bool reduceMotion)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter(&picture).fillRect(0, 0, 100, 120, Qt::white);
    Continuation cue;
    cue.payload = ContinuationPayload::link("https://example.com");
    CuePreviewStyle style;
    style.hoverProgress = hover;
    style.isHovered = hover.value_or(0) > 0;
    style.reduceMotion = reduceMotion;
    QImage card(200, 120, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    QPainter painter(&card);
    paintCuePreview(painter, QRectF(0, 0, 200, 120), cue, std::nullopt, {picture, {}}, style,
                    language);
    return card;
}

} // namespace

// At rest the picture is sharp; in the hover look it is blurred (the edge between white and black
// turns grey) under the scrim; halfway, the scrim is half as dark. Less motion never blurs.
TEST(CuePreview, theHoverLookBlursThePictureUnderTheScrimAsTheCardMoves)
{
    const auto edge = [](const QImage& card) { return qGray(card.pixel(99, 100)); };
    const auto white = [](const QImage& card) { return qGray(card.pixel(20, 100)); };
    const QImage rest = paintedLinkCard(0, false);
    const QImage half = paintedLinkCard(0.5, false);
    const QImage hover = paintedLinkCard(1, false);
    const QImage still = paintedLinkCard(1, true);
    EXPECT_EQ(edge(rest), 255);
    EXPECT_EQ(white(rest), 255);
    EXPECT_NEAR(white(hover), 255 * (1 - 0.72), 3) << "the scrim";
    EXPECT_NEAR(white(half), 255 * (1 - 0.36), 3);
    EXPECT_LT(edge(hover), white(hover) - 10) << "blurred across the edge";
    EXPECT_EQ(edge(still), white(still)) << "no blur with less motion";
}

// A grid card of a link without a preview picture shows what the cue holds at rest, not only
// when the pointer is over it: its address (or the page's title) and its message.
TEST(CuePreview, aLinkWithoutAPictureShowsItsAddressAndMessageAtRest)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    const auto litPixels = [&](const QString& message, const std::optional<QImage>& picture) {
        Continuation cue;
        cue.payload = ContinuationPayload::link("https://example.com/soil.html");
        cue.linkMessage = message;
        QImage card(200, 160, QImage::Format_ARGB32_Premultiplied);
        card.fill(Qt::black);
        QPainter painter(&card);
        paintCuePreview(painter, QRectF(0, 0, 200, 160), cue, std::nullopt,
                        {picture.value_or(QImage()), {}}, CuePreviewStyle{}, language);
        painter.end();
        int lit = 0;
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x)
                lit += qGray(card.pixel(x, y)) > 128;
        return lit;
    };
    const int address = litPixels({}, std::nullopt);
    EXPECT_GT(address, 40) << "the address is written on the card";
    EXPECT_GT(litPixels(QStringLiteral("Read before planting"), std::nullopt), address + 40)
        << "and the message under it";
    QImage grey(200, 160, QImage::Format_RGB32);
    grey.fill(QColor(60, 60, 60));
    EXPECT_EQ(litPixels({}, grey), 0) << "a card with a picture shows the picture alone";
}

TEST(CuePreview, aBlurSoftensEdgesButKeepsFlatAreasAndBordersBright)
{
    QImage image(40, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter(&image).fillRect(20, 0, 20, 10, Qt::black);
    const QImage blurred = blurredImage(image, 2);
    EXPECT_EQ(qGray(blurred.pixel(0, 0)), 255) << "a border stays as bright as its inside";
    EXPECT_EQ(qGray(blurred.pixel(39, 9)), 0);
    const int justLeft = qGray(blurred.pixel(19, 5));
    const int justRight = qGray(blurred.pixel(20, 5));
    EXPECT_GT(justLeft, justRight);
    EXPECT_LT(justLeft, 255);
    EXPECT_GT(justRight, 0);
    EXPECT_EQ(blurredImage(image, 0).pixel(20, 5), image.pixel(20, 5));
}

// A checklist's marks stand at the leading edge: on the left in English, on the right in Arabic,
// with the step's text beside them.
TEST(CuePreview, checklistMarksStandAtTheLeadingEdge)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    Continuation cue;
    cue.payload =
        ContinuationPayload::checklist({ChecklistItem{QUuid::createUuid(), "x", true, {}}});
    const auto inkAt = [&](Qt::LayoutDirection direction) {
        QImage card(200, 40, QImage::Format_ARGB32_Premultiplied);
        card.fill(Qt::black);
        QPainter painter(&card);
        painter.setLayoutDirection(direction);
        paintCuePreview(painter, QRectF(0, 0, 200, 40), cue, std::nullopt, {}, {}, language);
        painter.end();
        // Lit pixels in the first and the last 30 pixels of the card.
        int left = 0, right = 0;
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < 30; ++x) {
                left += qGray(card.pixel(x, y)) > 100;
                right += qGray(card.pixel(card.width() - 1 - x, y)) > 100;
            }
        return std::pair{left, right};
    };
    const auto [ltrLeft, ltrRight] = inkAt(Qt::LeftToRight);
    EXPECT_GT(ltrLeft, 20);
    EXPECT_EQ(ltrRight, 0);
    const auto [rtlLeft, rtlRight] = inkAt(Qt::RightToLeft);
    EXPECT_EQ(rtlLeft, 0);
    EXPECT_GT(rtlRight, 20);
}

// In an Arabic window a Latin note keeps its own order ("https://www..." never turns into
// "//:https") and stands at the leading, right, edge, as a label lays it out; an Arabic note in an
// English window reads right to left from the left edge.
TEST(CuePreview, eachParagraphKeepsItsOwnDirectionInsideTheMirroredCard)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    const QRectF box(0, 0, 300, 40);
    const auto drawn = [&](const QString& text, Qt::LayoutDirection window) {
        Continuation cue;
        cue.payload = ContinuationPayload::note(text);
        QImage card(300, 40, QImage::Format_ARGB32_Premultiplied);
        card.fill(Qt::black);
        QPainter painter(&card);
        painter.setLayoutDirection(window);
        paintCuePreview(painter, box, cue, std::nullopt, {}, {}, language);
        return card;
    };
    // The same text drawn in its own direction, at the window's leading edge.
    const auto expected = [&](const QString& text, Qt::LayoutDirection own, Qt::Alignment edge) {
        QImage card(300, 40, QImage::Format_ARGB32_Premultiplied);
        card.fill(Qt::black);
        QPainter painter(&card);
        painter.setLayoutDirection(own);
        painter.setFont(windowTextFont(PinwellTextStyle::body, std::nullopt, language));
        painter.setPen(PinwellPalette::grey950());
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal line = QFontMetricsF(painter.font()).lineSpacing();
        painter.drawText(QRectF(0, (40 - line) / 2, 300, line),
                         int(edge | Qt::AlignAbsolute | Qt::AlignVCenter), text);
        return card;
    };
    const QString address = QStringLiteral("https://www.example.com/pricing/");
    EXPECT_EQ(drawn(address, Qt::RightToLeft), expected(address, Qt::LeftToRight, Qt::AlignRight));
    const QString markup = QStringLiteral("<b>bold</b> text");
    EXPECT_EQ(drawn(markup, Qt::RightToLeft), expected(markup, Qt::LeftToRight, Qt::AlignRight));
    const QString arabic = QStringLiteral("\u0645\u0631\u062D\u0628\u0627 (1)");
    EXPECT_EQ(drawn(arabic, Qt::LeftToRight), expected(arabic, Qt::RightToLeft, Qt::AlignLeft));
}

// A step that mixes a Latin title with Arabic words fits its row when it is cut: in an Arabic
// window nothing of it runs past the card's left edge, and the ellipsis follows the last word
// kept, in that word's direction, rather than the end of the line.
TEST(CuePreview, aMixedDirectionStepIsCutAtItsEndAndFitsTheCard)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    language.setSelection(AppLanguage::ar);
    Continuation cue;
    cue.payload = ContinuationPayload::checklist(
        {ChecklistItem{QUuid::createUuid(), "Step one", true, {}},
         ChecklistItem{QUuid::createUuid(), "Step three", false, true}});
    for (const int width : {120, 150, 190}) {
        SCOPED_TRACE(width);
        TextRunRecorder card;
        QPainter painter(&card);
        painter.setLayoutDirection(Qt::RightToLeft);
        const QRectF box(20, 0, width, 60);
        paintCuePreview(painter, box, cue, std::nullopt, {}, {}, language);
        painter.end();
        ASSERT_FALSE(card.runs.empty());
        QString drawn;
        for (const TextRun& run : card.runs) {
            EXPECT_GE(run.rect.left(), box.left() - 0.5) << "runs past the card's left edge";
            EXPECT_LE(run.rect.right(), box.right() + 0.5);
            EXPECT_TRUE(run.struck) << "a done or skipped step is struck through";
            drawn += run.text;
        }
        // The skipped step says so in the window's language.
        EXPECT_TRUE(drawn.contains(QStringLiteral("Step three \u2014 \u063A")))
            << drawn.toStdString();
    }

    const QFont font = windowTextFont(PinwellTextStyle::metadata, std::nullopt, language);
    const QString step =
        QStringLiteral("Step three \u2014 \u063A\u064A\u0631 \u0645\u0637\u0644\u0648\u0628 "
                       "\u0647\u0630\u0647 \u0627\u0644\u0645\u0631\u0629");
    const QString whole = elidedInDirection(step, font, 1000, Qt::LeftToRight);
    EXPECT_EQ(whole, step) << "a line that fits is left whole";
    const qreal full = QFontMetricsF(font).horizontalAdvance(step);
    const QString cut = elidedInDirection(step, font, full * 0.75, Qt::LeftToRight);
    ASSERT_TRUE(cut.contains(QChar(0x2026)));
    EXPECT_TRUE(step.startsWith(cut.left(cut.indexOf(QChar(0x2026))))) << "kept from the start";
    EXPECT_TRUE(cut.endsWith(QStringLiteral("\u2026\u200F")))
        << "the ellipsis reads with the Arabic words it cuts";
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(cut), full * 0.75);
    EXPECT_EQ(elidedInDirection(QStringLiteral("Step three of the list"), font, 50, Qt::LeftToRight)
                  .right(1),
              QStringLiteral("\u2026"))
        << "a Latin line keeps its plain ellipsis";
}

// An image file's count of further files stands above the room its card keeps at the bottom for
// the footer, so that the footer's source badge does not cover it.
TEST(CuePreview, anImageFilesAttachmentCountStandsAboveTheFooter)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    Continuation cue;
    cue.payload = ContinuationPayload::file("photo.png", "/home/someone/photo.png", std::nullopt);
    cue.additionalFileAttachments =
        QList{FileAttachment{QUuid::createUuid(), "notes.txt", "/home/someone/notes.txt", {}}};
    const auto badgeRows = [&](double inset) {
        QImage card(200, 200, QImage::Format_RGB32);
        card.fill(Qt::white);
        QPainter painter(&card);
        CuePreviewStyle style;
        style.showsIdentityOnHover = false;
        style.bottomInset = inset;
        paintCuePreview(painter, QRectF(0, 0, 200, 200), cue, std::nullopt, {}, style, language);
        painter.end();
        // The rows at the leading edge that the badge's dark fill darkens below the card's grey.
        QList<int> rows;
        for (int y = 0; y < 200; ++y)
            if (qGray(card.pixel(12, y)) < qGray(PinwellPalette::grey071().rgb()) - 4)
                rows.append(y);
        return rows;
    };
    const QList<int> atBottom = badgeRows(0);
    ASSERT_FALSE(atBottom.isEmpty());
    EXPECT_EQ(atBottom.last(), 199) << "without room kept, in the bottom-leading corner";
    const QList<int> lifted = badgeRows(36);
    ASSERT_FALSE(lifted.isEmpty());
    EXPECT_LE(lifted.last(), 200 - 36) << "above the footer's 36 points";
    EXPECT_EQ(lifted.size(), atBottom.size()) << "the same badge";
}
