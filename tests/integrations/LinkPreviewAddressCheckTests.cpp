#include "Pinwell/integrations/LinkPreviewService.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

using namespace pinwell;

namespace {

struct UrlCase {
    const char* url;
    bool safe;
};

class SafePublicHost : public testing::TestWithParam<UrlCase> {};

TEST_P(SafePublicHost, JudgesTheWholeAddress)
{
    EXPECT_EQ(LinkPreviewService::isSafePublicHost(QUrl(QString::fromUtf8(GetParam().url))),
              GetParam().safe)
        << GetParam().url;
}

const UrlCase urlCases[] = {
    {"https://example.com/page?q=1#top", true},
    {"http://news.example.co.uk:80/a", true},
    {"https://example.com:443/", true},
    {"https://sub-domain.example.org/#signature", true},
    {"ftp://example.com/", false},
    {"file:///etc/passwd", false},
    {"https://127.0.0.1/", false},
    {"https://10.0.0.1/", false},
    {"https://2130706433/", false},
    {"https://0x7f.0.0.1/", false},
    {"https://0xexample.com/", false},
    {"https://[::1]/", false},
    {"https://[2606:4700::1111]/", false},
    {"https://localhost/", false},
    {"https://intranet/", false},
    {"https://printer.local/", false},
    {"https://db.internal/", false},
    {"https://router.lan/", false},
    {"https://nas.home/", false},
    {"https://site.test/", false},
    {"https://x.invalid/", false},
    {"https://example.com:8080/", false},
    {"https://user@example.com/", false},
    {"https://user:pw@example.com/", false},
    {"https://example.com/?ACCESS_TOKEN=abc", false},
    {"https://example.com/?X-Amz-Signature=abc", false},
    {"https://example.com/?a=1&ApiKey=2", false},
    {"https://example.com/#id_token=abc", false},
    {"https://example.com/#state&Password=x", false},
    {"https://under_score.example.com/", false},
    {"https://example.com./", true},
};

INSTANTIATE_TEST_SUITE_P(Addresses, SafePublicHost, testing::ValuesIn(urlCases));

TEST(SafePublicHost, RefusesLongAddressesAndLabels)
{
    const QString label63(63, QLatin1Char('a'));
    EXPECT_TRUE(LinkPreviewService::isSafePublicHost(QUrl("https://" + label63 + ".com/")));
    EXPECT_FALSE(LinkPreviewService::isSafePublicHost(QUrl("https://" + label63 + "a.com/")));
    const QString path(8192, QLatin1Char('p'));
    EXPECT_FALSE(LinkPreviewService::isSafePublicHost(QUrl("https://example.com/" + path)));
}

sockaddr_storage address(const char* text)
{
    sockaddr_storage storage{};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (inet_pton(AF_INET, text, &v4->sin_addr) == 1)
        v4->sin_family = AF_INET;
    else if (inet_pton(AF_INET6, text, &v6->sin6_addr) == 1)
        v6->sin6_family = AF_INET6;
    return storage;
}

struct AddressCase {
    const char* address;
    bool isPublic;
};

class PublicAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(PublicAddress, OnlyPublicUnicastPasses)
{
    const sockaddr_storage a = address(GetParam().address);
    ASSERT_NE(a.ss_family, 0) << GetParam().address;
    EXPECT_EQ(LinkPreviewService::isPublicAddress(reinterpret_cast<const sockaddr*>(&a)),
              GetParam().isPublic)
        << GetParam().address;
}

const AddressCase addressCases[] = {
    {"93.184.216.34", true},
    {"8.8.8.8", true},
    {"100.63.255.255", true},
    {"100.128.0.1", true},
    {"172.15.0.1", true},
    {"172.32.0.1", true},
    {"198.20.0.1", true},
    {"0.0.0.0", false},
    {"10.1.2.3", false},
    {"127.0.0.1", false},
    {"127.255.0.9", false},
    {"100.64.0.1", false},
    {"169.254.169.254", false},
    {"172.16.0.1", false},
    {"172.31.255.255", false},
    {"192.0.2.1", false},
    {"192.168.1.1", false},
    {"198.18.0.1", false},
    {"198.51.100.1", false},
    {"203.0.113.5", false},
    {"224.0.0.1", false},
    {"255.255.255.255", false},
    {"2606:4700::1111", true},
    {"2a00:1450::1", true},
    {"::", false},
    {"::1", false},
    {"::ffff:127.0.0.1", false},
    {"::ffff:8.8.8.8", false},
    {"fc00::1", false},
    {"fd12:3456::1", false},
    {"fe80::1", false},
    {"ff02::1", false},
    {"2001:db8::1", false},
    {"4000::1", false},
};

INSTANTIATE_TEST_SUITE_P(Addresses, PublicAddress, testing::ValuesIn(addressCases));

TEST(PublicAddress, OtherFamiliesAreRefused)
{
    sockaddr_storage unix{};
    unix.ss_family = AF_UNIX;
    EXPECT_FALSE(LinkPreviewService::isPublicAddress(reinterpret_cast<const sockaddr*>(&unix)));
    EXPECT_FALSE(LinkPreviewService::isPublicAddress(nullptr));
}

// The real address rule, but the name resolution step is let through, as it would be for a name
// whose first answer is public and whose second (at connect time) is not. Only the connection
// check stands between the fetch and the address.
LinkPreviewNetworkPolicy rebindingPolicy(std::thread::id connectingThread)
{
    LinkPreviewNetworkPolicy policy = LinkPreviewNetworkPolicy::publicWeb();
    policy.isAllowedURL = [](const QUrl&) { return true; };
    policy.httpsOnly = false;
    policy.isAllowedAddress = [connectingThread](const sockaddr* a) {
        return std::this_thread::get_id() != connectingThread ||
               LinkPreviewService::isPublicAddress(a);
    };
    return policy;
}

class ConnectTimeCheck : public testing::TestWithParam<const char*> {};

TEST_P(ConnectTimeCheck, RefusesPrivateAddressesWhenConnecting)
{
    const auto policy = rebindingPolicy(std::this_thread::get_id());
    const auto result = LinkPreviewService::fetchResourceBlocking(
        QUrl(QString::fromUtf8(GetParam())), 1000, false, {}, policy);
    ASSERT_TRUE(result.isError()) << GetParam();
    EXPECT_EQ(result.error(), LinkPreviewError::of(LinkPreviewFailure::unsafeURL)) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Addresses, ConnectTimeCheck,
                         testing::Values("http://127.0.0.1:1/", "http://10.0.0.1/",
                                         "http://192.168.0.1/", "http://169.254.169.254/",
                                         "http://[::1]:1/", "http://[fc00::1]/",
                                         "http://[fd00::1]/", "http://[fe80::1]/",
                                         "http://[::ffff:127.0.0.1]:1/"));

TEST(ConnectTimeCheck, APermissiveRuleLetsTheConnectionThrough)
{
    // The same fetch with every address allowed reaches the closed port and fails there: the
    // refusals above come from the address rule, not from the connection.
    auto policy = rebindingPolicy(std::this_thread::get_id());
    policy.isAllowedAddress = [](const sockaddr*) { return true; };
    const auto result = LinkPreviewService::fetchResourceBlocking(QUrl("http://127.0.0.1:1/"), 1000,
                                                                  false, {}, policy);
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error().kind, LinkPreviewError::Kind::transport);
}

TEST(ResolutionCheck, EveryResolvedAddressMustPass)
{
    LinkPreviewNetworkPolicy policy = LinkPreviewNetworkPolicy::publicWeb();
    EXPECT_FALSE(LinkPreviewService::checkDNS(QStringLiteral("127.0.0.1"), policy));
    EXPECT_FALSE(LinkPreviewService::checkDNS(QStringLiteral("::1"), policy));
    EXPECT_FALSE(LinkPreviewService::checkDNS(QStringLiteral("name.invalid"), policy));
    policy.isAllowedAddress = [](const sockaddr*) { return true; };
    EXPECT_TRUE(LinkPreviewService::checkDNS(QStringLiteral("127.0.0.1"), policy));
}

TEST(ResolutionCheck, ARefusedUrlNeverConnects)
{
    const auto policy = LinkPreviewNetworkPolicy::publicWeb();
    const auto result = LinkPreviewService::fetchResourceBlocking(QUrl("https://127.0.0.1/"), 1000,
                                                                  false, {}, policy);
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error(), LinkPreviewError::of(LinkPreviewFailure::unsafeURL));
}

struct RedirectCase {
    const char* from;
    const char* location;
    const char* target; // nullptr: refused
};

class RedirectTarget : public testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectTarget, ResolvesAndChecksTheTarget)
{
    const auto result = LinkPreviewService::redirectTarget(
        QUrl(GetParam().from), GetParam().location, LinkPreviewNetworkPolicy::publicWeb());
    if (GetParam().target) {
        ASSERT_TRUE(result.isOk()) << GetParam().location;
        EXPECT_EQ(result.value(), QUrl(GetParam().target));
    } else {
        ASSERT_TRUE(result.isError()) << GetParam().location;
        EXPECT_EQ(result.error(), LinkPreviewError::of(LinkPreviewFailure::unsafeURL));
    }
}

const RedirectCase redirectCases[] = {
    {"https://example.com/a/b", "c", "https://example.com/a/c"},
    {"https://example.com/a/b", "/root", "https://example.com/root"},
    {"https://example.com/a", "https://other.org/x", "https://other.org/x"},
    {"http://example.com/a", "https://example.com/a", "https://example.com/a"},
    {"http://example.com/a", "http://example.net/", "http://example.net/"},
    {"https://example.com/a", "http://example.com/a", nullptr},
    {"https://example.com/a", "https://127.0.0.1/", nullptr},
    {"https://example.com/a", "//10.0.0.1/", nullptr},
    {"https://example.com/a", "https://example.com:8443/", nullptr},
    {"https://example.com/a", "http://[::1", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Locations, RedirectTarget, testing::ValuesIn(redirectCases));

} // namespace
