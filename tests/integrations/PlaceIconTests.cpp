#include "Pinwell/integrations/PlaceIconCache.h"
#include "Pinwell/integrations/PlaceIconFetcher.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

QByteArray iconPng(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(PlaceIconFetcher, FaviconHosts)
{
    using H = PlaceIconFetcher;
    EXPECT_EQ(H::faviconHosts(QStringLiteral("example.com")),
              (QStringList{"example.com", "www.example.com"}));
    EXPECT_EQ(H::faviconHosts(QStringLiteral("a.b.example.de")),
              (QStringList{"a.b.example.de", "example.de", "www.example.de"}));
    EXPECT_EQ(H::faviconHosts(QStringLiteral("news.bbc.co.uk")), (QStringList{"news.bbc.co.uk"}));
    EXPECT_EQ(H::faviconHosts(QStringLiteral("bbc.co.uk")), (QStringList{"bbc.co.uk"}));
    EXPECT_EQ(H::faviconHosts(QStringLiteral("uni.ac.jp")), (QStringList{"uni.ac.jp"}));
    EXPECT_EQ(H::faviconHosts(QStringLiteral("localhost")), (QStringList{"localhost"}));
}

// A preview service that answers from a fixed result and records the pages asked for.
class FakePreview final : public LinkPreviewFetching {
public:
    explicit FakePreview(platform::Result<LinkPreviewContent, LinkPreviewError> answer)
        : m_answer(std::move(answer))
    {
    }
    QCoro::Task<platform::Result<LinkPreviewContent, LinkPreviewError>>
    fetchPreview(QUrl url, LinkPreviewCancellation) const override
    {
        pages.append(url.toString());
        co_return platform::Result<LinkPreviewContent, LinkPreviewError>(m_answer);
    }
    mutable QStringList pages;

private:
    platform::Result<LinkPreviewContent, LinkPreviewError> m_answer;
};

struct FakeLoads {
    QHash<QString, QByteArray> bodies;
    QStringList requested;
    LinkPreviewCancellation* cancelAfterFirst = nullptr;

    ResourceLoader loader()
    {
        return [this](QUrl url, qint64, bool, LinkPreviewCancellation) {
            return answer(this, url.toString());
        };
    }
    static QCoro::Task<ResourceResult> answer(FakeLoads* loads, QString url)
    {
        loads->requested.append(url);
        if (loads->cancelAfterFirst)
            loads->cancelAfterFirst->cancel();
        const auto it = loads->bodies.constFind(url);
        if (it == loads->bodies.constEnd())
            co_return ResourceResult(
                platform::fail(LinkPreviewError::of(LinkPreviewFailure::unavailable)));
        co_return ResourceResult(platform::ok(FetchedResource{*it, QUrl(url)}));
    }
};

platform::Result<LinkPreviewContent, LinkPreviewError> withIcon(std::optional<QByteArray> icon)
{
    LinkPreviewContent content;
    content.title = QStringLiteral("Page");
    content.favicon = std::move(icon);
    return platform::ok(content);
}

std::optional<QByteArray> fetchIcon(const PlaceIconFetcher& fetcher, const char* host,
                                    LinkPreviewCancellation cancellation = {})
{
    auto task = fetcher.fetchIcon(QString::fromUtf8(host), cancellation);
    return test::await(std::move(task));
}

TEST(PlaceIconFetcher, ThePageIconComesFirst)
{
    const QByteArray pageIcon = iconPng(16);
    auto preview = std::make_shared<FakePreview>(withIcon(pageIcon));
    FakeLoads loads;
    const PlaceIconFetcher fetcher{preview, loads.loader()};
    EXPECT_EQ(fetchIcon(fetcher, "example.com"), pageIcon);
    EXPECT_EQ(preview->pages, QStringList{"https://example.com"});
    EXPECT_TRUE(loads.requested.isEmpty());
}

TEST(PlaceIconFetcher, FallsBackToFaviconInCandidateOrder)
{
    for (const auto& answer :
         {withIcon(std::nullopt), platform::Result<LinkPreviewContent, LinkPreviewError>(
                                      platform::fail(LinkPreviewError::timedOut()))}) {
        auto preview = std::make_shared<FakePreview>(answer);
        FakeLoads loads;
        loads.bodies.insert(QStringLiteral("https://a.b.example.de/favicon.ico"), "garbage");
        loads.bodies.insert(QStringLiteral("https://www.example.de/favicon.ico"), iconPng(100));
        const PlaceIconFetcher fetcher{preview, loads.loader()};
        const auto icon = fetchIcon(fetcher, "a.b.example.de");
        ASSERT_TRUE(icon);
        EXPECT_EQ(QImage::fromData(*icon).size(), QSize(64, 64));
        EXPECT_EQ(loads.requested, (QStringList{"https://a.b.example.de/favicon.ico",
                                                "https://example.de/favicon.ico",
                                                "https://www.example.de/favicon.ico"}));
    }
}

TEST(PlaceIconFetcher, NothingFoundGivesNothing)
{
    auto preview = std::make_shared<FakePreview>(withIcon(std::nullopt));
    FakeLoads loads;
    const PlaceIconFetcher fetcher{preview, loads.loader()};
    EXPECT_FALSE(fetchIcon(fetcher, "example.com"));
    EXPECT_EQ(loads.requested.size(), 2);
}

TEST(PlaceIconFetcher, UnsafeHostsAreNeverRequested)
{
    auto preview = std::make_shared<FakePreview>(withIcon(iconPng(8)));
    FakeLoads loads;
    const PlaceIconFetcher fetcher{preview, loads.loader()};
    EXPECT_FALSE(fetchIcon(fetcher, "printer.local"));
    EXPECT_FALSE(fetchIcon(fetcher, "[::1]"));
    EXPECT_FALSE(fetchIcon(fetcher, "intranet"));
    EXPECT_FALSE(fetchIcon(fetcher, "user@example.com"));
    EXPECT_TRUE(preview->pages.isEmpty());
    EXPECT_TRUE(loads.requested.isEmpty());
}

TEST(PlaceIconFetcher, CancellationSkipsTheRemainingCandidates)
{
    auto preview = std::make_shared<FakePreview>(withIcon(std::nullopt));
    FakeLoads loads;
    LinkPreviewCancellation cancellation;
    loads.cancelAfterFirst = &cancellation;
    loads.bodies.insert(QStringLiteral("https://www.example.com/favicon.ico"), iconPng(10));
    const PlaceIconFetcher fetcher{preview, loads.loader()};
    EXPECT_FALSE(fetchIcon(fetcher, "example.com", cancellation));
    EXPECT_EQ(loads.requested, QStringList{"https://example.com/favicon.ico"});
}

class PlaceIconCacheTest : public testing::Test {
protected:
    QTemporaryDir root;
    QString directory = root.path() + QStringLiteral("/Pinwell/PlaceIcons");
    PlaceIconCache cache{directory};

    std::optional<QByteArray> read(const QString& key)
    {
        auto task = cache.iconData(key);
        return test::await(std::move(task));
    }
    void store(const QByteArray& data, const QString& key)
    {
        auto task = cache.storeIconData(data, key);
        test::await(std::move(task));
    }
};

TEST_F(PlaceIconCacheTest, StoresIntoAMissingFolderAndReadsBack)
{
    ASSERT_FALSE(QDir(directory).exists());
    const QByteArray icon = iconPng(12);
    store(icon, QStringLiteral("example.com"));
    EXPECT_TRUE(QFile::exists(directory + QStringLiteral("/example.com.icon")));
    EXPECT_EQ(read(QStringLiteral("example.com")), icon);
    store(QByteArray("newer"), QStringLiteral("example.com"));
    EXPECT_EQ(read(QStringLiteral("example.com")), QByteArray("newer"));
    EXPECT_FALSE(read(QStringLiteral("other.org")));
}

TEST_F(PlaceIconCacheTest, UnusableKeysAreNeitherReadNorWritten)
{
    const QString tooLong = QString(250, QLatin1Char('a')) + QStringLiteral(".com");
    for (const QString& key :
         {QStringLiteral("Example.com"), QStringLiteral(".hidden"), QStringLiteral("a..b"),
          QString(), tooLong, QStringLiteral("../escape"), QStringLiteral("a/b"),
          QStringLiteral("b\u00FCcher.de")}) {
        EXPECT_FALSE(cache.fileURL(key)) << key.toStdString();
        store(QByteArray("x"), key);
        EXPECT_FALSE(read(key));
    }
    EXPECT_FALSE(QDir(directory).exists());
    EXPECT_FALSE(QFile::exists(root.path() + QStringLiteral("/Pinwell/escape.icon")));
    EXPECT_TRUE(cache.fileURL(QString(249, QLatin1Char('a')) + QStringLiteral(".com")));
}

TEST_F(PlaceIconCacheTest, OversizedIconsAreNeitherReadNorWritten)
{
    store(QByteArray(32'769, 'x'), QStringLiteral("big.com"));
    EXPECT_FALSE(QFile::exists(directory + QStringLiteral("/big.com.icon")));
    store(QByteArray(32'768, 'x'), QStringLiteral("edge.com"));
    EXPECT_EQ(read(QStringLiteral("edge.com"))->size(), 32'768);

    QFile big(directory + QStringLiteral("/big.com.icon"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(32'769, 'x'));
    big.close();
    EXPECT_FALSE(read(QStringLiteral("big.com")));
}

} // namespace
