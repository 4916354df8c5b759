// The card's picture area: how many lines and steps fit, what it draws for each kind of cue,
// and the badge's label.
#include "Pinwell/details/AdaptiveCuePreview.h"
#include "Pinwell/details/CueAttachmentSourceBadge.h"
#include "Pinwell/details/CuePreviewImageLoader.h"
#include "Platform/UserDefaults.h"
#include "Platform/fake/FakeClock.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace pinwell;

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

TEST(CuePreviewImages, anImageFileCardGetsItsPictureOnceTheCacheHasIt)
{
    platform::FakeClock clock;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    int generations = 0;
    CueFileThumbnailCache cache(
        [&](ContinuationPayload) -> QCoro::Task<ThumbnailResult> {
            ++generations;
            co_return ThumbnailResult{picture, true};
        },
        clock);
    CuePreviewImageLoader loader(cache);
    QList<QUuid> changed;
    QObject::connect(&loader, &CuePreviewImageLoader::imagesChanged,
                     [&](QUuid id) { changed << id; });
    Continuation photo;
    photo.payload = ContinuationPayload::file("a.png", "/p/a.png");
    Continuation document;
    document.payload = ContinuationPayload::file("a.pdf", "/p/a.pdf");

    EXPECT_TRUE(loader.images(document, std::nullopt).image.isNull());
    loader.images(photo, std::nullopt);
    ASSERT_TRUE(test::spinUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(changed, QList<QUuid>{photo.id});
    EXPECT_EQ(loader.images(photo, std::nullopt).image, picture);
    EXPECT_EQ(generations, 1) << "only image files are asked for, once";
}
