// Site icons of cues left at a website without an application.
#include "CueTestModel.h"
#include "Pinwell/integrations/PlaceIconCache.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

// By default this builds the kind of cue that gets a site icon: website scope and no application.
// Each argument lets a test break one of these conditions.
Continuation websiteCue(const QString& address, std::optional<QString> application = {},
                        PinWellScope scope = PinWellScope::website)
{
    Continuation cue = note("Read", utc(2026, 1, 5, 8, 0));
    // The context the note came with is replaced by an empty one, so only the address and
    // application given here can affect the key.
    cue.context = PinwellContext{};
    cue.context.urlString = address;
    cue.context.applicationId = application;
    cue.context.createdAt = cue.createdAt;
    cue.wakeScope = scope;
    return cue;
}

// The models run against an icon cache in memory, a page fetcher that returns prepared pages and a
// direct download that fails. Tests add icons to the cache or the pages, ask for them, and then
// look at what was read, fetched and published.
struct IconTest : ::testing::Test {
    IconTest()
    {
        t.model->previews().setPlaceIconCache(&cache);
        // No test reaches the network: every direct icon download fails.
        t.model->previews().placeIconResourceLoader = [this](QUrl url, qint64, bool,
                                                             LinkPreviewCancellation) {
            // The address is noted before the task is made, so a test can tell that a direct
            // download was tried even though it fails.
            downloads.append(url);
            return failedDownload();
        };
    }
    // The coroutine stands apart from the lambda that calls it and uses no members. The lambda
    // itself is an ordinary function, so its captures are not needed once the task has been
    // returned.
    static QCoro::Task<ResourceResult> failedDownload()
    {
        co_return platform::fail(LinkPreviewError::of(LinkPreviewFailure::unavailable));
    }
    void pageIcon(const QString& host, const QByteArray& icon)
    {
        // Pages are stored under the bare address without a closing slash, and a lookup has to use
        // that same form to find them.
        t.fetcher->pages.insert("https://" + host, LinkPreviewContent{{}, {}, icon, {}, {}, {}});
    }
    // Waits until the cache has been read exactly as often as the test expects, so the expected
    // number has to be set first. A read says nothing yet about publishing or fetching, which is
    // why tests wait for those separately. One read too many makes the wait fail.
    bool idle()
    {
        return spinUntil([&] { return cache.reads.size() == expectedReads; });
    }

    CueTestModel t;
    MemoryIconCache cache;
    QList<QUrl> downloads;
    int expectedReads = 0;
};

} // namespace

TEST(PlaceIconKey, onlyWebsiteCuesWithoutAnApplicationHaveOne)
{
    struct Case {
        const char* name;
        Continuation cue;
        std::optional<QString> key;
    };
    const QList<Case> cases = {
        {"website", websiteCue("https://www.Example.COM/path"), "example.com"},
        {"blank application", websiteCue("https://example.com", QString(" \n")), "example.com"},
        {"with an application", websiteCue("https://example.com", QString("org.mozilla.firefox")),
         std::nullopt},
        {"page scope", websiteCue("https://example.com", {}, PinWellScope::page), std::nullopt},
        {"no address", websiteCue(""), std::nullopt},
        {"an international name", websiteCue("https://münchen.de/rathaus"), "xn--mnchen-3ya.de"},
        {"its ASCII form", websiteCue("https://www.XN--MNCHEN-3YA.de/"), "xn--mnchen-3ya.de"},
        {"its letters in capitals", websiteCue("https://MÜNCHEN.de"), "xn--mnchen-3ya.de"},
        {"a non-Latin name", websiteCue("https://пример.испытание/"),
         "xn--e1afmkfd.xn--80akhbyknj4f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkPreviews::placeIconKey(c.cue), c.key);
    }
}

// A host as a typed sentence or a web page names it gives the key its cue gives.
TEST(PlaceIconKey, aHostInAnyFormGivesOneKey)
{
    for (const QString host :
         {"münchen.de", "www.München.DE", "xn--mnchen-3ya.de", "WWW.XN--MNCHEN-3YA.DE"})
        EXPECT_EQ(LinkPreviews::placeIconKey(host), "xn--mnchen-3ya.de") << host.toStdString();
    EXPECT_EQ(LinkPreviews::placeIconKey("www.Example.com"), "example.com");
    // A key put through the function again comes out unchanged: "bücher.example" becomes
    // "xn--bcher-kva.example" and stays so. Callers may therefore pass a host or a finished key.
    EXPECT_EQ(LinkPreviews::placeIconKey(
                  *LinkPreviews::placeIconKey(websiteCue("https://bücher.example/"))),
              "xn--bcher-kva.example");
}

// Several cues at one site, and repeated requests for it, share one load. The third cue has an
// application and so no key, which is why its host must not appear among the reads.
TEST_F(IconTest, eachHostIsRequestedOnce)
{
    cache.icons.insert("example.com", QByteArray("cached"));
    t.seed(websiteCue("https://www.example.com/a"));
    t.seed(websiteCue("https://EXAMPLE.com/b"));
    t.seed(websiteCue("https://example.org/", QString("org.mozilla.firefox")));
    t.model->previews().requestPlaceIcons();
    // This key was already asked for by the call above. The second request must not add a read of
    // its own.
    t.model->previews().requestPlaceIcon("example.com");
    expectedReads = 1;
    ASSERT_TRUE(idle());
    EXPECT_EQ(t.model->previews().placeIcons().value("example.com"), QByteArray("cached"));

    // Once loaded, a key is never loaded again, even when its file has gone.
    cache.icons.clear();
    t.model->previews().requestPlaceIcon("example.com");
    // A wrongly started load would only show up later, so pending work is finished before the
    // reads are compared.
    t.drain();
    EXPECT_EQ(cache.reads, QStringList{"example.com"});
}

// With automatic previews off, the cache is the only source. A key not found there is not
// remembered as failed, so it can be asked for again once the cache has it.
TEST_F(IconTest, withoutAutomaticPreviewsOnlyCachedIconsShowAndOthersMayBeAskedAgain)
{
    t.preferences->setAutomaticLinkPreviews(false);
    pageIcon("example.com", QByteArray("network"));
    t.model->previews().requestPlaceIcon("example.com");
    expectedReads = 1;
    ASSERT_TRUE(idle());
    t.drain();
    EXPECT_FALSE(t.model->previews().placeIcons().contains("example.com"));
    // The page with an icon is ready in the fetcher, so an empty list means it was never asked,
    // not that it had nothing to give.
    EXPECT_TRUE(t.fetcher->fetched.isEmpty());

    cache.icons.insert("example.com", QByteArray("cached"));
    t.model->previews().requestPlaceIcon("example.com");
    expectedReads = 2;
    ASSERT_TRUE(idle());
    // The read is recorded before its result is published, so the icon needs a wait of its own.
    ASSERT_TRUE(
        spinUntil([&] { return t.model->previews().placeIcons().contains("example.com"); }));
}

// The size limit concerns the cache and not the display. The icon of 32,768 bytes is shown and
// stored, while the one of 40,000 bytes is shown but neither taken from the cache nor written to
// it.
TEST_F(IconTest, aLoadedIconIsPublishedAndCachedWithinTheSizeLimit)
{
    t.preferences->setAutomaticLinkPreviews(true);
    const QByteArray small(32'768, 's');
    const QByteArray large(40'000, 'l');
    pageIcon("small.example", small);
    pageIcon("large.example", large);
    cache.icons.insert("large.example", large); // too large to be taken from the cache
    t.model->previews().requestPlaceIcon("small.example");
    t.model->previews().requestPlaceIcon("large.example");
    ASSERT_TRUE(spinUntil([&] { return t.model->previews().placeIcons().size() == 2; }));
    t.drain();
    EXPECT_EQ(t.model->previews().placeIcons().value("small.example"), small);
    EXPECT_EQ(t.model->previews().placeIcons().value("large.example"), large);
    // Only the small icon is written. The large one reached the published icons without leaving a
    // new file.
    EXPECT_EQ(cache.writes, QStringList{"small.example"});
}

// Requests wait in line and one site is loaded at a time. A key that ends without an icon is
// released again, so a later request starts a new load.
TEST_F(IconTest, aKeyWithoutAnIconCanBeAskedAgainAndLoadsRunOneAtATime)
{
    t.preferences->setAutomaticLinkPreviews(true);
    // The held gate keeps the first fetch unfinished, so the next two requests arrive while a load
    // is running.
    t.fetcher->gate.hold();
    t.model->previews().requestPlaceIcon("a.example");
    t.model->previews().requestPlaceIcon("b.example");
    t.model->previews().requestPlaceIcon("a.example");
    ASSERT_TRUE(spinUntil([&] { return t.fetcher->fetched.size() == 1; }));
    t.drain();
    // Pending work has been run and there is still one fetch: the second site waits for the first
    // to finish.
    EXPECT_EQ(t.fetcher->fetched.size(), 1);
    t.fetcher->gate.release();
    // Three requests lead to two reads, because the repeated one for "a.example" came while that
    // key was still being loaded.
    expectedReads = 2;
    ASSERT_TRUE(idle());
    ASSERT_TRUE(spinUntil([&] { return t.fetcher->fetched.size() == 2; }));
    // Neither page offers an icon, so a direct download is tried next. It fails, and both keys end
    // up with nothing.
    ASSERT_TRUE(spinUntil([&] { return !downloads.isEmpty(); }));
    t.drain();
    EXPECT_TRUE(t.model->previews().placeIcons().isEmpty());

    // The site has an icon now. Asking again finds it only if the earlier failure did not block
    // the key.
    pageIcon("a.example", QByteArray("icon"));
    t.model->previews().requestPlaceIcon("a.example");
    ASSERT_TRUE(spinUntil([&] { return t.model->previews().placeIcons().contains("a.example"); }));
}

// A site with an international name keeps its icon: the icon found for "münchen.de" is stored in
// the cache's folder under the name's ASCII form, and the next start finds it there without
// asking the network again.
TEST(PlaceIconsOnDisk, anInternationalSitesIconIsKeptAndFoundAgain)
{
    // The folder is declared before the cache and both models, so it is removed only after they
    // are gone.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PlaceIconCache cache(folder.path() + "/PlaceIcons");
    const Continuation cue = websiteCue("https://münchen.de/rathaus");
    const QByteArray icon("icon of the city");
    {
        // The first model ends with this block. The second one shares only the cache with it, so
        // an icon it shows must have been kept there.
        CueTestModel t;
        t.preferences->setAutomaticLinkPreviews(true);
        t.model->previews().setPlaceIconCache(&cache);
        // The page is asked for at the key's address, however the address writes its host.
        t.fetcher->pages.insert(QUrl("https://xn--mnchen-3ya.de").toString(),
                                LinkPreviewContent{{}, {}, icon, {}, {}, {}});
        t.seed(cue);
        t.model->previews().requestPlaceIcons();
        ASSERT_TRUE(spinUntil([&] { return !t.model->previews().placeIcons().isEmpty(); }));
        t.drain();
        EXPECT_EQ(t.model->previews().placeIcons().keys(), QStringList{"xn--mnchen-3ya.de"});
        // The icon is published before its file is sure to be written. Waiting for the file keeps
        // the model alive until the write is done.
        ASSERT_TRUE(spinUntil([&] {
            return QFile::exists(folder.path() + "/PlaceIcons/xn--mnchen-3ya.de.icon");
        })) << "the icon was not kept";
    }
    CueTestModel again;
    // With automatic previews off the second model may use only the cache, so a page fetch cannot
    // stand in for a kept icon that was not found.
    again.preferences->setAutomaticLinkPreviews(false);
    again.model->previews().setPlaceIconCache(&cache);
    again.seed(cue);
    again.model->previews().requestPlaceIcons();
    ASSERT_TRUE(spinUntil([&] {
        // A missing key gives an empty array, which differs from the icon, so the wait goes on
        // until the right bytes are there.
        return again.model->previews().placeIcons().value(*LinkPreviews::placeIconKey(cue)) == icon;
    })) << "the kept icon was not found";
    EXPECT_TRUE(again.fetcher->fetched.isEmpty());
    EXPECT_EQ(again.model->previews().placeIcons().value(LinkPreviews::placeIconKey("münchen.de")),
              icon)
        << "a sentence naming the site finds it too";
}
