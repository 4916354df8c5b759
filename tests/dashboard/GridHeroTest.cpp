/*
 * Checks that a hero view starts without a picture, shows text in its place, and swaps to the
 * picture once background work delivers it. Each hero test builds a cue, hands it to the view
 * together with caches that the test owns, and then runs the event loop through qWaitFor until the
 * result arrives. Checks made before the first wait therefore see the state straight after
 * construction. The last test exercises the decoder directly, first its size limits and then its
 * asynchronous lookup.
 */
#include "Pinwell/dashboard/GridHero.h"
#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/dashboard/LinkPreviewImageCache.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Platform/fake/FakeClock.h"
#include "tests/support/EnglishLanguage.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

namespace pinwell {
namespace {

// A picture with something in it (a flat one is no preview picture), encoded as `format`.
QByteArray pictureData(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    // Painting has to finish before the image is read for encoding below.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the encoded picture needs no temporary file.
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    image.save(&out, format);
    return bytes;
}

Continuation linkCue(const QUuid& id)
{
    Continuation cue;
    cue.id = id;
    cue.payload = ContinuationPayload::link(QStringLiteral("https://example.org/page"));
    return cue;
}

// Searches every label below the hero for an exact text match. Limited labels are compared by
// their full text, so a shortened display does not matter. isVisibleTo is used because the tests
// never show the hero: isVisible would be false for all its labels, while this asks whether a
// label would appear if the hero did.
bool shown(const GridHero& hero, const QString& text)
{
    for (const QLabel* label : hero.findChildren<QLabel*>())
        if (const auto* limited = qobject_cast<const LineLimitedLabel*>(label);
            (limited ? limited->fullText() : label->text()) == text && label->isVisibleTo(&hero))
            return true;
    return false;
}

TEST(GridHero, aFileShowsItsIconAndNameUntilItsThumbnailArrives)
{
    platform::FakeClock clock;
    // Counted by reference from the generator, and declared before the cache so that it outlives
    // it.
    int generations = 0;
    CueFileThumbnailCache thumbnails(
        [&](ContinuationPayload) -> QCoro::Task<ThumbnailResult> {
            ++generations;
            // Suspending here also keeps the result from being ready during construction, which
            // the first checks on the hero rely on.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // a picture takes a while
            QImage image(200, 100, QImage::Format_RGB32);
            image.fill(Qt::red);
            co_return ThumbnailResult{image, true};
        },
        clock);
    LinkPreviewImageCache pictures;
    Continuation cue;
    cue.payload = ContinuationPayload::file(QStringLiteral("Plan.pdf"),
                                            QStringLiteral("/home/someone/Plan.pdf"), {});
    GridHero hero(cue, std::nullopt, test::englishLanguage(), pictures, &thumbnails);
    hero.resize(400, 300);
    EXPECT_FALSE(hero.picture());
    EXPECT_TRUE(shown(hero, QStringLiteral("Plan.pdf")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return hero.picture().has_value(); }));
    // The 200 by 100 thumbnail keeps its size; it is not scaled to the 400 by 300 hero.
    EXPECT_EQ(hero.picture()->size(), QSize(200, 100));
    EXPECT_FALSE(shown(hero, QStringLiteral("Plan.pdf")));
    // Building, resizing and filling one hero costs a single generation.
    EXPECT_EQ(generations, 1);
}

TEST(GridHero, aLinkPictureIsPreparedOnceAndShowsAtOnceTheNextTime)
{
    // Lives outside the inner block, so what the first hero prepared is still there after that
    // hero is destroyed.
    LinkPreviewImageCache pictures;
    const QUuid id = QUuid::createUuid();
    LinkPreviewSnapshot snapshot;
    snapshot.cueID = id;
    snapshot.originalURL = QStringLiteral("https://example.org/page");
    snapshot.host = QStringLiteral("example.org");
    snapshot.title = QStringLiteral("A page");
    snapshot.image = pictureData(QSize(800, 500), "PNG");
    {
        GridHero first(linkCue(id), snapshot, test::englishLanguage(), pictures, nullptr);
        EXPECT_FALSE(first.picture()); // prepared on a worker, not while building the view
        // Until then, the link's own text (not the page's title), as metadata in grey 0.6.
        EXPECT_TRUE(shown(first, QStringLiteral("https://example.org/page")));
        EXPECT_FALSE(shown(first, QStringLiteral("A page")));
        const auto* summary = first.findChild<LineLimitedLabel*>(QStringLiteral("heroSummary"));
        // Stops the test on a missing label, since the next lines dereference it.
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->palette().color(QPalette::WindowText), PinwellPalette::grey600());
        EXPECT_EQ(summary->font().pointSizeF(),
                  windowTextFont(PinwellTextStyle::metadata, std::nullopt, test::englishLanguage())
                      .pointSizeF());
        ASSERT_TRUE(QTest::qWaitFor([&] { return first.picture().has_value(); }));
        EXPECT_EQ(first.picture()->width(), 640); // prepared previews are at most 640 wide
    }
    // No event loop runs between this construction and the check, so the picture can only come
    // from work already done for the first hero.
    const GridHero again(linkCue(id), snapshot, test::englishLanguage(), pictures, nullptr);
    EXPECT_TRUE(again.picture());

    // A new capture of the page does not take the older capture's picture.
    LinkPreviewSnapshot newer = snapshot;
    // Cue id and address stay the same; only the capture time and the image bytes differ.
    newer.capturedAt = QDateTime::currentDateTimeUtc();
    newer.image = pictureData(QSize(4, 4), "PNG"); // too small to be a preview picture
    GridHero changed(linkCue(id), newer, test::englishLanguage(), pictures, nullptr);
    EXPECT_FALSE(changed.picture());
    // Zero entries means that the older picture is gone and the tiny one was not kept. The check
    // is then repeated, because a picture could have arrived while the loop ran.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pictures.size() == 0; }));
    EXPECT_FALSE(changed.picture());
}

TEST(DecodedImages, refusesDataThatIsTooLargeOrNamesAHugePicture)
{
    const QByteArray small = pictureData(QSize(32, 32), "PNG");
    const QByteArray wide = pictureData(QSize(300, 20), "PNG");
    EXPECT_EQ(DecodedImages::decode(small, 64 * 1024, 256).size(), QSize(32, 32));
    // The 256 limit applies to each side, not the area: 300 by 20 is only 6000 pixels, yet 300 is
    // over the limit.
    EXPECT_TRUE(DecodedImages::decode(wide, 64 * 1024, 256).isNull());
    // Here the byte limit refuses the data: the same picture passed above, but no PNG file fits in
    // 16 bytes.
    EXPECT_TRUE(DecodedImages::decode(small, 16, 256).isNull());
    EXPECT_TRUE(DecodedImages::decode(QByteArray("not a picture"), 64 * 1024, 256).isNull());

    DecodedImages images(64 * 1024, 256);
    int told = 0;
    QObject::connect(&images, &DecodedImages::decoded, [&] { ++told; });
    EXPECT_FALSE(images.image(small)); // decoded on a worker, never while painting
    // Asking again while the first decode is pending still gives nothing, and the two requests are
    // expected to end in one signal.
    EXPECT_FALSE(images.image(small));
    ASSERT_TRUE(QTest::qWaitFor([&] { return told > 0; }));
    EXPECT_EQ(told, 1);
    ASSERT_TRUE(images.image(small));
    EXPECT_EQ(images.image(small)->size(), QSize(32, 32));
}

} // namespace
} // namespace pinwell
