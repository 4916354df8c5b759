#include "Pinwell/integrations/LinkPreviewService.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <map>

using namespace pinwell;

namespace {

QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(x * 255 / side, y * 255 / side, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves canned resources by address and records what was asked for.
struct FakeWeb {
    std::map<QString, ResourceResult> resources;
    std::vector<std::pair<QString, qint64>> requests;
    QUrl redirectedPage; // where the page ends up after redirects, when set

    void add(const QString& url, const QByteArray& data)
    {
        resources.insert_or_assign(url,
                                   ResourceResult{platform::ok(FetchedResource{data, QUrl(url)})});
    }

    ResourceLoader loader()
    {
        return [this](QUrl url, qint64 maxBytes, bool, LinkPreviewCancellation) {
            return respond(this, std::move(url), maxBytes);
        };
    }

    static QCoro::Task<ResourceResult> respond(FakeWeb* web, QUrl url, qint64 maxBytes)
    {
        const QString key = url.toString();
        web->requests.emplace_back(key, maxBytes);
        const auto it = web->resources.find(key);
        if (it == web->resources.end())
            co_return platform::fail(LinkPreviewError::of(LinkPreviewFailure::unavailable));
        ResourceResult result = it->second;
        if (result.isOk() && !web->redirectedPage.isEmpty() &&
            key == QStringLiteral("https://example.com/start"))
            result = platform::ok(FetchedResource{result.value().data, web->redirectedPage});
        co_return result;
    }
};

platform::Result<LinkPreviewContent, LinkPreviewError> fetch(FakeWeb& web, const char* url,
                                                             LinkPreviewCancellation c = {})
{
    const LinkPreviewService service(web.loader());
    auto task = service.fetchPreview(QUrl(url), c);
    return test::await(std::move(task));
}

TEST(LinkPreviewFetch, ReadsThePageAndLoadsImageAndIconFromTheFinalAddress)
{
    FakeWeb web;
    web.redirectedPage = QUrl("https://www.example.com/dir/page");
    web.add("https://example.com/start",
            "<meta property=og:title content=Title><meta property=og:image content=img.png>"
            "<link rel=icon href=/favicon.png><meta property=og:site_name content=Example>");
    web.add("https://www.example.com/dir/img.png", png(800));
    web.add("https://www.example.com/favicon.png", png(100));

    const auto result = fetch(web, "https://example.com/start");
    ASSERT_TRUE(result.isOk());
    const LinkPreviewContent& content = result.value();
    EXPECT_EQ(content.title, QStringLiteral("Title"));
    EXPECT_EQ(content.siteName, QStringLiteral("Example"));
    EXPECT_EQ(content.resolvedURL, QStringLiteral("https://www.example.com/dir/page"));
    ASSERT_TRUE(content.image);
    EXPECT_EQ(QImage::fromData(*content.image).size(), QSize(640, 640));
    ASSERT_TRUE(content.favicon);
    EXPECT_EQ(QImage::fromData(*content.favicon).size(), QSize(64, 64));
    const std::vector<std::pair<QString, qint64>> expected = {
        {"https://example.com/start", 1'048'576},
        {"https://www.example.com/dir/img.png", 2'097'152},
        {"https://www.example.com/favicon.png", 262'144}};
    EXPECT_EQ(web.requests, expected);
}

TEST(LinkPreviewFetch, ATitleWithAFailingImageStillGivesAPreview)
{
    FakeWeb web;
    web.add("https://example.com/", "<title>Only a title</title>"
                                    "<meta property=og:image content=/missing.png>"
                                    "<link rel=icon href=/broken.ico>");
    web.add("https://example.com/broken.ico", "not an image");
    const auto result = fetch(web, "https://example.com/");
    ASSERT_TRUE(result.isOk());
    EXPECT_EQ(result.value().title, QStringLiteral("Only a title"));
    EXPECT_FALSE(result.value().image);
    EXPECT_FALSE(result.value().favicon);
}

TEST(LinkPreviewFetch, AnIconAloneIsEnough)
{
    FakeWeb web;
    web.add("https://example.com/", "<link rel=icon href=/i.png>");
    web.add("https://example.com/i.png", png(32));
    const auto result = fetch(web, "https://example.com/");
    ASSERT_TRUE(result.isOk());
    EXPECT_TRUE(result.value().favicon);
}

TEST(LinkPreviewFetch, DescriptionAndSiteNameAloneAreNotAPreview)
{
    FakeWeb web;
    web.add("https://example.com/",
            "<meta name=description content=d><meta property=og:site_name content=s>");
    const auto result = fetch(web, "https://example.com/");
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error(), LinkPreviewError::of(LinkPreviewFailure::unavailable));
}

TEST(LinkPreviewFetch, UndecodablePageIsUnavailable)
{
    FakeWeb web;
    web.add("https://example.com/", "<title>caf\xE9 cr\xE8me</title>");
    const auto result = fetch(web, "https://example.com/");
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error(), LinkPreviewError::of(LinkPreviewFailure::unavailable));
}

TEST(LinkPreviewFetch, UnsafeAddressesAreNeverRequested)
{
    FakeWeb web;
    web.add("https://example.com/", "<title>t</title><meta property=og:image "
                                    "content=https://169.254.169.254/latest><link rel=icon "
                                    "href=http://localhost/x.png>");
    for (const char* url : {"https://192.168.1.1/", "https://localhost/", "javascript:alert(1)"}) {
        const auto refused = fetch(web, url);
        ASSERT_TRUE(refused.isError()) << url;
        EXPECT_EQ(refused.error(), LinkPreviewError::of(LinkPreviewFailure::unsafeURL));
    }
    EXPECT_TRUE(web.requests.empty());
    ASSERT_TRUE(fetch(web, "https://example.com/").isOk());
    EXPECT_EQ(web.requests.size(), 1u);
}

TEST(LinkPreviewFetch, PageFailuresArePassedOn)
{
    FakeWeb web;
    web.resources.insert_or_assign(QStringLiteral("https://example.com/"),
                                   ResourceResult{platform::fail(LinkPreviewError::timedOut())});
    const auto result = fetch(web, "https://example.com/");
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error(), LinkPreviewError::timedOut());
}

TEST(LinkPreviewFetch, CancellationStopsBeforeTheNextStep)
{
    FakeWeb web;
    web.add("https://example.com/", "<title>t</title><meta property=og:image content=/a.png>");
    web.add("https://example.com/a.png", png(10));
    LinkPreviewCancellation cancellation;
    cancellation.cancel();
    const auto result = fetch(web, "https://example.com/", cancellation);
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error(), LinkPreviewError::cancelled());
    EXPECT_LE(web.requests.size(), 1u);
}

} // namespace
