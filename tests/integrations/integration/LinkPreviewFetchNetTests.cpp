/*
 * Runs the link preview fetch against a small web server on the loopback address. Most tests set
 * up routes, call load() with a byte limit and a page or image mode, and then check the result or
 * the error. localPolicy() loosens the public rules just enough to reach that server, so the
 * checks on scheme, host and address still take part. The server's list of requests shows what was
 * really sent, which matters where a refusal has to come before or instead of a request.
 */
#include "LocalWebServer.h"
#include "Pinwell/integrations/LinkPreviewService.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace pinwell;
using pinwell::test::LocalWebServer;

namespace {

// Only the local test server: plain http to 127.0.0.1 on a loopback socket.
LinkPreviewNetworkPolicy localPolicy()
{
    // Starts from the public rules and replaces three of them; whatever else the policy holds
    // stays as it is for real fetches.
    LinkPreviewNetworkPolicy policy = LinkPreviewNetworkPolicy::publicWeb();
    policy.httpsOnly = false;
    // The host is compared as text, so "localhost" is refused even though it normally names the
    // same machine. The redirect test relies on this.
    policy.isAllowedURL = [](const QUrl& url) {
        return url.scheme() == QLatin1StringView("http") &&
               url.host() == QLatin1StringView("127.0.0.1");
    };
    // The family is checked before the cast, because sockaddr_in is the right layout only for
    // AF_INET. The address is held in network byte order, hence htonl.
    policy.isAllowedAddress = [](const sockaddr* a) {
        return a->sa_family == AF_INET &&
               reinterpret_cast<const sockaddr_in*>(a)->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    };
    return policy;
}

QByteArray gradientPng(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // Red grows with x and blue with y. With side 900 the last column gets 899 * 255 / 900 = 254,
    // so the values stay within a byte.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb(x * 255 / side, 90, y * 255 / side));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device that is open for writing; the PNG then lands in `bytes`.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ResourceResult load(const QUrl& url, qint64 limit, bool isImage,
                    LinkPreviewNetworkPolicy policy = localPolicy(),
                    LinkPreviewCancellation cancellation = {})
{
    // `limit` is in bytes. An image beyond it is refused, while a page is cut to it, as the tests
    // below show.
    auto task = LinkPreviewService::fetchResource(url, limit, isImage, cancellation, policy);
    return test::await(std::move(task));
}

LinkPreviewError failure(LinkPreviewFailure f)
{
    return LinkPreviewError::of(f);
}

TEST(LinkPreviewNet, FetchesPageImageAndIcon)
{
    LocalWebServer server;
    server.route("/start", LocalWebServer::redirect("/article/page"));
    // "hero.png" is relative and must be resolved against the page reached after the redirect,
    // giving /article/hero.png. Resolved against /start it would give /hero.png, which has no
    // route.
    server.route("/article/page", LocalWebServer::ok("text/html; charset=utf-8",
                                                     "<title>Local &amp; fine</title>"
                                                     "<meta property=og:image content=hero.png>"
                                                     "<link rel=icon href=/favicon.png>"));
    server.route("/article/hero.png", LocalWebServer::ok("image/png", gradientPng(900)));
    server.route("/favicon.png", LocalWebServer::ok("image/png", gradientPng(128)));

    const LinkPreviewService service({}, localPolicy());
    auto task = service.fetchPreview(server.url("/start"));
    const auto result = test::await(std::move(task));
    ASSERT_TRUE(result.isOk());
    EXPECT_EQ(result.value().title, QStringLiteral("Local & fine"));
    EXPECT_EQ(result.value().resolvedURL, server.url("/article/page").toString());
    ASSERT_TRUE(result.value().image);
    // The 900 pixel image is scaled down to a width of 640 and the 128 pixel icon to 64.
    EXPECT_EQ(QImage::fromData(*result.value().image).width(), 640);
    ASSERT_TRUE(result.value().favicon);
    EXPECT_EQ(QImage::fromData(*result.value().favicon).width(), 64);

    const auto requests = server.requests();
    // One request each for the redirect, the page, the image and the icon. The checks below index
    // into this list, so its size is asserted first.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_TRUE(requests[1].contains("Accept: text/html\r\n"));
    EXPECT_TRUE(requests[2].contains("Accept: image/png,image/jpeg,image/webp,image/x-icon\r\n"));
    // Header names may be in either case, so the request is lowered before the search.
    for (const QByteArray& request : requests)
        EXPECT_FALSE(request.toLower().contains("cookie")) << request.constData();
}

TEST(LinkPreviewNet, FollowsThreeRedirectsButNotFour)
{
    LocalWebServer server;
    // The targets are given in three forms: relative to the current path, as a full address, and
    // from the root.
    server.route("/a1", LocalWebServer::redirect("a2"));
    server.route("/a2", LocalWebServer::redirect(server.url("/a3").toEncoded()));
    server.route("/a3", LocalWebServer::redirect("/page"));
    server.route("/b0", LocalWebServer::redirect("/a1"));
    server.route("/page", LocalWebServer::ok("text/html", "<title>x</title>"));

    // From /a1 the hops are a2, a3 and page, which makes three.
    const auto three = load(server.url("/a1"), 1000, false);
    ASSERT_TRUE(three.isOk());
    EXPECT_EQ(three.value().finalURL, server.url("/page"));
    EXPECT_EQ(three.value().data, QByteArray("<title>x</title>"));

    const int before = server.requestCount();
    // Starting at /b0 adds a fourth hop. The server sees b0, a1, a2 and a3, four requests, and the
    // redirect that a3 returns is not followed.
    const auto four = load(server.url("/b0"), 1000, false);
    ASSERT_TRUE(four.isError());
    EXPECT_EQ(four.error(), failure(LinkPreviewFailure::unavailable));
    EXPECT_EQ(server.requestCount() - before, 4); // the page behind the fourth is never asked for
}

TEST(LinkPreviewNet, RedirectTargetsAreCheckedAgain)
{
    LocalWebServer server;
    server.route("/leak", LocalWebServer::redirect("http://localhost/secret"));
    // A redirect status without a Location header gives nowhere to go, so it counts as unavailable
    // and not as an unsafe address.
    server.route("/nowhere",
                 "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const auto leak = load(server.url("/leak"), 1000, false);
    ASSERT_TRUE(leak.isError());
    EXPECT_EQ(leak.error(), failure(LinkPreviewFailure::unsafeURL));
    const auto nowhere = load(server.url("/nowhere"), 1000, false);
    ASSERT_TRUE(nowhere.isError());
    EXPECT_EQ(nowhere.error(), failure(LinkPreviewFailure::unavailable));
}

TEST(LinkPreviewNet, ImageLimits)
{
    LocalWebServer server;
    // A body of exactly 1000 bytes passes a limit of 1000, and one more byte gives tooLarge. The
    // 5000 byte image, served in the default form, is refused with a different error, unavailable.
    server.route("/exact", LocalWebServer::ok("image/png", QByteArray(1000, 'x'), false));
    server.route("/over", LocalWebServer::ok("image/png", QByteArray(1001, 'x'), false));
    server.route("/announced", LocalWebServer::ok("image/png", QByteArray(5000, 'x')));
    server.route("/html", LocalWebServer::ok("text/html", "<title>t</title>"));

    const auto exact = load(server.url("/exact"), 1000, true);
    ASSERT_TRUE(exact.isOk());
    EXPECT_EQ(exact.value().data.size(), 1000);
    const auto over = load(server.url("/over"), 1000, true);
    ASSERT_TRUE(over.isError());
    EXPECT_EQ(over.error(), failure(LinkPreviewFailure::tooLarge));
    const auto announced = load(server.url("/announced"), 1000, true);
    ASSERT_TRUE(announced.isError());
    EXPECT_EQ(announced.error(), failure(LinkPreviewFailure::unavailable));
    // The content type is checked against the requested kind: a small HTML page is not accepted as
    // an image.
    const auto html = load(server.url("/html"), 1000, true);
    ASSERT_TRUE(html.isError());
    EXPECT_EQ(html.error(), failure(LinkPreviewFailure::unavailable));
}

TEST(LinkPreviewNet, PagesAreCutAtTheLimitAndMustBeHtml)
{
    LocalWebServer server;
    server.route("/long", LocalWebServer::ok("text/html", QByteArray(3000, 'p')));
    server.route("/xhtml", LocalWebServer::ok("application/xhtml+xml", "<title>t</title>"));
    server.route("/missing-type", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n<title>t</title>");

    const auto page = load(server.url("/long"), 1000, false);
    ASSERT_TRUE(page.isOk());
    // Going over the limit is not an error for a page: of 3000 bytes the first 1000 are kept and
    // the fetch succeeds.
    EXPECT_EQ(page.value().data, QByteArray(1000, 'p'));
    // These are an XHTML type, an answer without a Content-Type header, and a path that has no
    // route.
    for (const char* path : {"/xhtml", "/missing-type", "/not-found"}) {
        const auto refused = load(server.url(path), 1000, false);
        ASSERT_TRUE(refused.isError()) << path;
        EXPECT_EQ(refused.error(), failure(LinkPreviewFailure::unavailable)) << path;
    }
}

TEST(LinkPreviewNet, PlainHttpIsRefusedWhenHttpsIsRequired)
{
    LocalWebServer server;
    server.route("/page", LocalWebServer::ok("text/html", "<title>t</title>"));
    LinkPreviewNetworkPolicy policy = localPolicy();
    policy.httpsOnly = true;
    const auto result = load(server.url("/page"), 1000, false, policy);
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error(), failure(LinkPreviewFailure::unsafeURL));
    // The scheme is judged before anything is sent, so the server sees no request at all.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(LinkPreviewNet, HttpsToHttpRedirectIsRefused)
{
    // The https side is judged without a TLS server: the hop's target check alone decides.
    const auto target = LinkPreviewService::redirectTarget(QUrl("https://127.0.0.1/a"),
                                                           "http://127.0.0.1/b", localPolicy());
    // localPolicy() would allow the target by itself, so the refusal comes from the step down from
    // https to http.
    ASSERT_TRUE(target.isError());
    EXPECT_EQ(target.error(), failure(LinkPreviewFailure::unsafeURL));
}

TEST(LinkPreviewNet, ProxiesFromTheEnvironmentAreNotUsed)
{
    // A proxy would connect on the fetch's behalf, out of reach of the address rule.
    LocalWebServer proxy;
    // The same path is served with another title, so the body alone tells which server answered.
    proxy.route("/page", LocalWebServer::ok("text/html", "<title>proxy</title>"));
    LocalWebServer server;
    server.route("/page", LocalWebServer::ok("text/html", "<title>t</title>"));
    const QByteArray proxyAddress = proxy.url("/").toEncoded();
    const char* names[] = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                           "HTTPS_PROXY", "all_proxy",  "ALL_PROXY"};
    for (const char* name : names)
        qputenv(name, proxyAddress);
    // The variables are removed right after the fetch and before the assertions, because a failed
    // ASSERT leaves the test at once and would leave them set for the tests that follow in this
    // process.
    const auto result = load(server.url("/page"), 1000, false);
    for (const char* name : names)
        qunsetenv(name);
    ASSERT_TRUE(result.isOk());
    EXPECT_EQ(result.value().data, QByteArray("<title>t</title>"));
    EXPECT_EQ(proxy.requestCount(), 0);
}

TEST(LinkPreviewNet, ACancelledFetchSendsNothing)
{
    LocalWebServer server;
    server.route("/page", LocalWebServer::ok("text/html", "<title>t</title>"));
    LinkPreviewCancellation cancellation;
    // Cancelled before the fetch is created, so the copy handed to load() already carries the
    // cancelled state.
    cancellation.cancel();
    const auto result = load(server.url("/page"), 1000, false, localPolicy(), cancellation);
    ASSERT_TRUE(result.isError());
    // Cancelling has an error of its own, so a caller can tell it from a failed fetch.
    EXPECT_EQ(result.error(), LinkPreviewError::cancelled());
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
