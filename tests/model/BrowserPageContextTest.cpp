/*
 * Pins down the canonical form of a web address and what is derived from it: the domain, the page
 * and website keys, the host form used for exclusions, and the page record built from a place.
 * Later tests build on the first table by checking that a second pass changes nothing and that two
 * spellings of one site agree in all these functions. Keys already stored are held to the same
 * form, so that they still equal keys computed from a place today.
 */
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/model/WebsiteExclusion.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

struct NormalizeCase {
    const char* input;
    const char* expected; // nullptr: no result
};

// Maps a null pointer to an absent address. Passing it to QString directly would give a present
// but null string, which is a different input.
std::optional<QString> normalized(const char* input)
{
    return BrowserPageContext::normalizeURLString(input ? std::optional<QString>(input)
                                                        : std::nullopt);
}

} // namespace

TEST(BrowserPageContext, canonicalAddresses)
{
    const NormalizeCase cases[] = {
        {"  HTTPS://WWW.Shop.Example:443/Docs/?b=2&utm_medium=x&a=1#top \n",
         "https://shop.example/Docs?a=1&b=2"},
        {"http://shop.example:80/", "http://shop.example/"},
        {"http://shop.example:8080/x/", "http://shop.example:8080/x"},
        {"https://shop.example:80/x", "https://shop.example:80/x"},
        {"https://shop.example/?UTM_Source=a&FBCLID=b", "https://shop.example/"},
        {"https://shop.example", "https://shop.example"},
        {"https://shop.example/", "https://shop.example/"},
        {"https://shop.example/p?b=1&a=2&a=1", "https://shop.example/p?a=1&a=2&b=1"},
        {"https://shop.example/a//", "https://shop.example/a"},
        {"https://shop.example//", "https://shop.example/"},
        {"https://www./x", "https://www./x"},
        {"http://user:pw@Shop.Example/x", "http://user:pw@shop.example/x"},
        {"https://shop.example/p?flag&a=1", "https://shop.example/p?a=1&flag"},
        {"https://shop.example/p?", "https://shop.example/p"},
        {"https://shop.example/p?&utm_source=b", "https://shop.example/p"},
        {"https://shop.example/p?&a=1", "https://shop.example/p?&a=1"},
        {"https://shop.example/p?gclid=1&ref_src=x&igshid=3&mc_cid=4", "https://shop.example/p"},
        {"https://shop.example/p?x=%2F&a=b+c", "https://shop.example/p?a=b+c&x=%2F"},
        {"https://www.www.shop.example/", "https://shop.example/"},
        {"https://shop.example/caf\u00e9 page", "https://shop.example/caf%C3%A9%20page"},
        {"https://shop.example/caf%c3%a9?q=%e2%82%ac#%aa",
         "https://shop.example/caf%C3%A9?q=%E2%82%AC"},
        {"https://xn--mnchen-3ya.de/", "https://m%C3%BCnchen.de/"},
        {"https://M\u00dcNCHEN.de/", "https://m%C3%BCnchen.de/"},
        {"https://www.xn--mnchen-3ya.de/", "https://m%C3%BCnchen.de/"},
        {"https://xn--zz.example/", "https://xn--zz.example/"}, // not a valid IDNA label
        {"https://[::1]:443/x", "https://[::1]/x"},
        {"ftp://shop.example/x", nullptr},
        {"shop.example/x", nullptr},
        {"   ", nullptr},
        {nullptr, nullptr},
        {"https://", nullptr},
        {"https:///path", nullptr},
        {"https://shop.example:99999/", nullptr},
        {"https://shop.example:12ab/", nullptr},
        {"https://sh[op.example/", nullptr},
        {"1https://shop.example/", nullptr},
        {"mailto:ann@shop.example", nullptr},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.input ? c.input : "(absent)");
        std::optional<QString> result = normalized(c.input);
        // A null expectation demands no result at all, not an empty string. It covers absent and
        // blank text, other schemes, a missing host, and ports that are out of range (99999) or
        // not a number (12ab).
        if (c.expected)
            EXPECT_EQ(result, std::optional<QString>(QString::fromUtf8(c.expected)));
        else
            EXPECT_EQ(result, std::nullopt);
    }
}

TEST(BrowserPageContext, canonicalFormIsStableUnderRenormalizing)
{
    for (const char* input :
         {"HTTPS://WWW.Shop.Example:443/Docs/?b=2&utm_medium=x&a=1#top", "http://a.example/ü?q=ä b",
          "https://shop.example/x//", "https://www./x", "https://www.www.shop.example/a///",
          "https://xn--mnchen-3ya.de/caf%c3%a9/?b=%e2&a", "https://-bad-.example/%7e"}) {
        SCOPED_TRACE(input);
        std::optional<QString> once = normalized(input);
        // Has to stop the test on failure, because the next line dereferences the result.
        ASSERT_TRUE(once);
        EXPECT_EQ(BrowserPageContext::normalizeURLString(*once), once);
    }
}

TEST(BrowserPageContext, oneSiteWrittenTwoWaysIsOneSite)
{
    // The pairs differ only in spelling: Unicode or punycode host, upper or lower case, raw or
    // escaped characters, and the case of the hex digits.
    const std::pair<const char*, const char*> sameSite[] = {
        {"https://münchen.de/karte", "https://xn--mnchen-3ya.de/karte"},
        {"https://MÜNCHEN.de/karte", "https://xn--mnchen-3ya.de/karte"},
        {"https://shop.example/caf%c3%a9", "https://shop.example/caf%C3%A9"},
        {"https://shop.example/café", "https://shop.example/caf%c3%a9"},
        {"https://shop.example/p?q=caf%c3%a9", "https://shop.example/p?q=caf%C3%A9"},
        {"https://bücher.example/", "https://xn--bcher-kva.example/"},
    };
    for (const auto& [a, b] : sameSite) {
        SCOPED_TRACE(std::string(a) + " / " + b);
        EXPECT_EQ(normalized(a), normalized(b));
        EXPECT_EQ(BrowserPageContext::domainOf(QString(a)),
                  BrowserPageContext::domainOf(QString(b)));
        EXPECT_EQ(legacyPageKey(QString(a)), legacyPageKey(QString::fromUtf8(b)));
        EXPECT_EQ(normalizedWebsiteHost(a), normalizedWebsiteHost(b));
        // Only the address is set, so the keys compared below can differ through nothing else.
        PinwellContext placeA, placeB;
        placeA.urlString = QString(a);
        placeB.urlString = QString(b);
        for (PinWellScope scope : {PinWellScope::page, PinWellScope::website})
            EXPECT_EQ(contextKey(placeA, scope), contextKey(placeB, scope));
    }
    // The domain is readable Unicode, whereas the canonical address holds the same host
    // percent-encoded, as "m%C3%BCnchen.de".
    EXPECT_EQ(BrowserPageContext::domainOf(QString("https://xn--mnchen-3ya.de/")), "münchen.de");
}

TEST(BrowserPageContext, storedKeysAreReadInTheFormComputedNow)
{
    // The prefix decides the treatment: text after "page::" is normalized as an address and text
    // after "website::" as a host. What cannot be normalized comes back unchanged, so a stored key
    // is not lost. Other prefixes are left alone, even where an application's name looks like a
    // punycode host.
    const std::pair<const char*, const char*> cases[] = {
        {"page::https://xn--mnchen-3ya.de/caf%c3%a9/", "page::https://m%C3%BCnchen.de/caf%C3%A9"},
        {"page::https://shop.example/a/", "page::https://shop.example/a"},
        {"page::https://www.shop.example/", "page::https://shop.example/"},
        {"page::https://shop.example/p?a=1&b=2", "page::https://shop.example/p?a=1&b=2"},
        {"page::not an address", "page::not an address"},
        {"website::xn--mnchen-3ya.de", "website::münchen.de"},
        {"website::www.shop.example", "website::shop.example"},
        {"website::", "website::"},
        {"browser::org.mozilla.firefox", "browser::org.mozilla.firefox"},
        {"application::name::xn--mnchen-3ya.de", "application::name::xn--mnchen-3ya.de"},
    };
    for (const auto& [stored, now] : cases) {
        EXPECT_EQ(canonicalContextKey(QString::fromUtf8(stored)), QString::fromUtf8(now)) << stored;
        // A key already in today's form must come back as it is, so converting it repeatedly does
        // no harm.
        EXPECT_EQ(canonicalContextKey(QString::fromUtf8(now)), QString::fromUtf8(now)) << now;
    }
}

// The domain is looser than the canonical address: ftp is accepted here. It still needs a scheme
// and a host, so bare "shop.example" and a file address with an empty host give nothing.
TEST(BrowserPageContext, domains)
{
    EXPECT_EQ(BrowserPageContext::domainOf(QString("https://WWW.Shop.Example/x")), "shop.example");
    EXPECT_EQ(BrowserPageContext::domainOf(QString("ftp://www.shop.example/f")), "shop.example");
    EXPECT_EQ(BrowserPageContext::domainOf(QString("shop.example")), std::nullopt);
    EXPECT_EQ(BrowserPageContext::domainOf(QString(" ")), std::nullopt);
    EXPECT_EQ(BrowserPageContext::domainOf(std::nullopt), std::nullopt);
    EXPECT_EQ(BrowserPageContext::domainOf(QString("file:///Users/ann/a.html")), std::nullopt);
}

TEST(BrowserPageContext, supportedBrowsers)
{
    // The browsers' Linux ids, and the ids places stored by the macOS edition hold.
    for (const char* id : {"org.mozilla.firefox", "com.google.Chrome", "com.google.chrome.beta",
                           "org.chromium.Chromium", "com.brave.Browser", "com.microsoft.Edge",
                           "com.vivaldi.Vivaldi", "com.opera.Opera", "COM.APPLE.SAFARI",
                           "com.microsoft.edgemac", "com.operasoftware.Opera"})
        EXPECT_TRUE(BrowserPageContext::isSupportedBrowser(QString(id))) << id;
    // Near misses. A known id may be followed by a further dotted part, as in
    // com.google.chrome.beta above, but not by loose letters, as in chromex, and the start of an
    // id is not enough.
    for (const char* id : {"com.google.chromex", "com.google", "com.microsoft.edgex",
                           "org.freedesktop.FileManager1"})
        EXPECT_FALSE(BrowserPageContext::isSupportedBrowser(QString(id))) << id;
    EXPECT_FALSE(BrowserPageContext::isSupportedBrowser(std::nullopt));
}

TEST(BrowserPageContext, derivedFromPlace)
{
    PinwellContext place;
    place.applicationId = "com.apple.Safari";
    place.windowTitle = "   ";
    place.urlString = " https://www.shop.example/a/ ";
    std::optional<BrowserPageContext> page = BrowserPageContext::from(place);
    ASSERT_TRUE(page);
    // No application name was set, so the fallback name is used. An empty name, tried further
    // down, counts as set and is kept.
    EXPECT_EQ(page->browserName, "Browser");
    EXPECT_EQ(page->browserApplicationIdentifier, "com.apple.Safari");
    // A blank title becomes absent instead of being kept as spaces.
    EXPECT_EQ(page->pageTitle, std::nullopt);
    EXPECT_EQ(page->rawURLString, "https://www.shop.example/a/");
    EXPECT_EQ(page->normalizedURLString, "https://shop.example/a");
    EXPECT_EQ(page->domain, "shop.example");

    place.applicationName = "";
    EXPECT_EQ(BrowserPageContext::from(place)->browserName, "");

    // The address is still valid, but without a supported browser's id there is no page.
    place.applicationId = "com.apple.mail";
    EXPECT_FALSE(BrowserPageContext::from(place));
}
