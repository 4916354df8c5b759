/*
 * Pins down the tables and text helpers that the place reading rests on. The site tests check the
 * built-in names, domains and aliases as data: their sizes, their uniqueness and the shape of each
 * domain. The remaining tests call the static helpers of LeaveItTherePhrases directly with short
 * inputs, from name comparison through item and website phrases to ranges, note cleaning and edit
 * distance. No state passes between tests, and an empty optional stands for input that a helper
 * doesn't accept.
 */
#include "Pinwell/language-engine/KnownSites.h"
#include "Pinwell/language-engine/LeaveItTherePhrases.h"
#include "Pinwell/language-engine/Regex.h"

#include <QSet>
#include <gtest/gtest.h>

using pinwell::KnownSites;
using pinwell::LeaveItThereItemKind;
using P = pinwell::LeaveItTherePhrases;

namespace {

TEST(KnownSites, everyNameHasACurrentLookingDomain)
{
    // The sizes add up to 326, the total checked after the loop. Adding a site means raising its
    // group's number here and both totals below.
    const QList<qsizetype> groupSizes = {55, 36, 22, 49, 30, 34, 26, 24, 17, 25, 8};
    // A fatal check, because the loop below indexes groups() by the length of groupSizes.
    ASSERT_EQ(KnownSites::groups().size(), groupSizes.size());
    QSet<QString> names;
    // Lower-case labels joined by dots, none starting or ending with a hyphen, and a last label of
    // at least two letters. Being anchored at both ends, it also turns down a scheme, a port or a
    // path.
    const auto host = pinwell::Regex::compile(
        QStringLiteral("^(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z]{2,}$"));
    for (qsizetype g = 0; g < groupSizes.size(); ++g) {
        EXPECT_EQ(KnownSites::groups()[g].size(), groupSizes[g]) << "group " << g;
        for (const auto& site : KnownSites::groups()[g]) {
            EXPECT_FALSE(names.contains(site.name)) << site.name.toStdString();
            names.insert(site.name);
            EXPECT_EQ(site.name, site.name.toLower());
            EXPECT_TRUE(host.contains(site.domain)) << site.domain.toStdString();
            EXPECT_FALSE(site.domain.startsWith("www.")) << site.domain.toStdString();
        }
    }
    EXPECT_EQ(names.size(), 326);
    // A name listed twice would collapse into one key and make this smaller than the sum of the
    // groups.
    EXPECT_EQ(KnownSites::domainsByName().size(), 326);
}

TEST(KnownSites, aliasesPointAtTheirSites)
{
    int count = 0;
    // Shared by all sites, so an alias may belong to one site only; otherwise its target would be
    // ambiguous.
    QSet<QString> seen;
    for (const auto& [name, aliases] : KnownSites::aliases()) {
        EXPECT_TRUE(KnownSites::domainsByName().contains(name)) << name.toStdString();
        for (const QString& alias : aliases) {
            EXPECT_FALSE(seen.contains(alias));
            seen.insert(alias);
            ++count;
        }
    }
    EXPECT_EQ(KnownSites::aliases().size(), 33);
    EXPECT_EQ(count, 112);
    // The Arabic names go through the comparison form first, which is the form the lookup is
    // given; the Latin names below are already lower case and plain.
    EXPECT_EQ(P::knownSiteDomain(P::normalizedApplicationName("فيسبوك")), "facebook.com");
    EXPECT_EQ(P::knownSiteDomain(P::normalizedApplicationName("أبشر")), "absher.sa");
    EXPECT_EQ(P::knownSiteDomain("stack overflow"), "stackoverflow.com");
    EXPECT_EQ(P::knownSiteDomain("swift forums"), "forums.swift.org");
    EXPECT_EQ(P::knownSiteDomain("twitter"), "x.com");
    EXPECT_EQ(P::knownSiteDomain("nothing here"), std::nullopt);
}

TEST(ApplicationNames, comparisonForm)
{
    EXPECT_EQ(P::normalizedApplicationName("Figma.app"), "figma");
    EXPECT_EQ(P::normalizedApplicationName("figma"), "figma");
    EXPECT_EQ(P::normalizedApplicationName("FIGMA"), "figma");
    // Accents and case are dropped, the ends are trimmed and inner runs of spaces become one.
    EXPECT_EQ(P::normalizedApplicationName("  Café   Crème \n"), "cafe creme");
    EXPECT_EQ(P::normalizedApplicationName(QStringLiteral("ＦＩＧＭＡ")), "figma");
    // Arabic spelling variants are folded too: an alef with hamza becomes a bare alef, and in the
    // next line a final ta marbuta becomes ha.
    EXPECT_EQ(P::normalizedApplicationName(QStringLiteral("إنستغرام")), QStringLiteral("انستغرام"));
    EXPECT_EQ(P::normalizedApplicationName(QStringLiteral("مكتبة")), QStringLiteral("مكتبه"));
    EXPECT_EQ(P::normalizedApplicationName(QString()), QString());
}

TEST(ApplicationNames, coreName)
{
    EXPECT_EQ(P::coreApplicationName("Visual Studio Code"), "code");
    EXPECT_EQ(P::coreApplicationName("Adobe Photoshop 2025"), "photoshop");
    // With nothing to cut away there is no separate core name, so the result is empty rather than
    // the same name again.
    EXPECT_EQ(P::coreApplicationName("Spotify"), std::nullopt);
    EXPECT_EQ(P::coreApplicationName("Google Chrome"), "chrome");
    EXPECT_EQ(P::coreApplicationName("Zoom Client for Mac"), "zoom");
    EXPECT_EQ(P::coreApplicationName("Firefox ESR"), "firefox");
    EXPECT_EQ(P::coreApplicationName("Adobe"), std::nullopt); // the vendor alone stays
}

TEST(ItemPhrases, table)
{
    using K = LeaveItThereItemKind;
    using I = P::ItemPhrase;
    // The last field is true when a word for folder or file was written. "report.pdf" is a file by
    // its extension alone and gets false.
    EXPECT_EQ(P::itemPhrase("the Reports folder"), (I{"Reports", K::folder, true}));
    EXPECT_EQ(P::itemPhrase("folder called Invoices 2024"), (I{"Invoices 2024", K::folder, true}));
    EXPECT_EQ(P::itemPhrase("report.pdf"), (I{"report.pdf", K::file, false}));
    EXPECT_EQ(P::itemPhrase("Budget-Datei"), (I{"Budget", K::file, true}));
    EXPECT_EQ(P::itemPhrase(QStringLiteral("資料フォルダ")),
              (I{QStringLiteral("資料"), K::folder, true}));
    EXPECT_EQ(P::itemPhrase("carpeta llamada Fotos"), (I{"Fotos", K::folder, true}));
    EXPECT_EQ(P::itemPhrase("\"Taxes\" folder"), (I{"Taxes", K::folder, true}));
    EXPECT_EQ(P::itemPhrase("figma.io"), std::nullopt);     // a top-level domain
    EXPECT_EQ(P::itemPhrase("release.2024"), std::nullopt); // no letter in the extension
    EXPECT_EQ(P::itemPhrase("this folder"), std::nullopt);
    EXPECT_EQ(P::itemPhrase("a new file"), std::nullopt);
    EXPECT_EQ(P::itemPhrase(QStringLiteral("この資料フォルダ")), std::nullopt);
    EXPECT_EQ(P::itemPhrase("Figma"), std::nullopt);
    // A name may have 80 characters at most: 81 give nothing, and 80 in the next check still pass.
    EXPECT_EQ(P::itemPhrase("folder " + QString(81, u'x')), std::nullopt);
    EXPECT_EQ(P::itemPhrase("folder " + QString(80, u'x')),
              (I{QString(80, u'x'), K::folder, true}));
    EXPECT_EQ(P::itemPhrase("the a/b folder"), std::nullopt);
}

TEST(WebsitePhrases, table)
{
    using W = P::WebsitePhrase;
    // The flag is true only if a word for website was cut off. Words such as "app" and "again" are
    // cut as well but leave it false, and "website" alone has no name beside it, so it stays
    // whole.
    EXPECT_EQ(P::websitePhrase("the YouTube website"), (W{"YouTube", true}));
    EXPECT_EQ(P::websitePhrase("website figma.com"), (W{"figma.com", true}));
    EXPECT_EQ(P::websitePhrase("Slack again"), (W{"Slack", false}));
    EXPECT_EQ(P::websitePhrase("my Notes app again."), (W{"Notes", false}));
    EXPECT_EQ(P::websitePhrase(QStringLiteral("YouTubeのサイト")), (W{"YouTube", true}));
    EXPECT_EQ(P::websitePhrase("website"), (W{"website", false}));
}

TEST(WebsitePhrases, domains)
{
    for (const char* text : {"example.com", "www.example.com", "https://www.Example.com",
                             "http://example.com/path?q=1#x", "EXAMPLE.COM/"})
        EXPECT_EQ(P::websiteDomain(text), "example.com") << text;
    // This helper takes a file name for a host, while itemPhrase reads the same text as a file.
    // Code that tries both gets a result that depends on which it asks first.
    EXPECT_EQ(P::websiteDomain("report.pdf"), "report.pdf");
    EXPECT_EQ(P::websiteDomain("YouTube"), "youtube.com");
    // The attached Arabic preposition and article are taken off before the lookup; in the next
    // line nothing but such a prefix is there, so no site is found.
    EXPECT_EQ(P::websiteDomain(QStringLiteral("بالفيسبوك")), "facebook.com");
    EXPECT_EQ(P::websiteDomain(QStringLiteral("لل")), std::nullopt);
    EXPECT_EQ(P::websiteDomain("not a site"), std::nullopt);
    EXPECT_EQ(P::websiteDomain("localhost"), std::nullopt);
}

TEST(SentenceHelpers, wordEnds)
{
    // Offsets are exclusive ends: "open" covers 2 to 5 and ends at 6, "Figma" ends at 13, "now" at
    // 17.
    EXPECT_EQ(P::wordEnds("  open  Figma now", 0), (QList<qsizetype>{6, 13, 17}));
    EXPECT_EQ(P::wordEnds("open ", 4), QList<qsizetype>{});
    // The emoji takes two UTF-16 units, 2 and 3, so "b" is at 4 and its word ends at 5.
    EXPECT_EQ(P::wordEnds(QStringLiteral("a 😀b c"), 1), (QList<qsizetype>{5, 7}));
}

TEST(SentenceHelpers, nameRange)
{
    const QString text = QStringLiteral("when I open the Figma app, ok");
    // The arguments are a start and a length. Units 11 to 24 hold " the Figma app"; dropping the
    // space and the article moves the start to 16 and leaves 9 units.
    EXPECT_EQ(P::nameRange(11, 14, text), (P::Range{16, 9})); // "Figma app"
    const QString site = QStringLiteral("on le site Figma! now");
    EXPECT_EQ(P::nameRange(2, 15, site), (P::Range{11, 5}));
    EXPECT_EQ(P::nameRange(0, 4, "the "), (P::Range{0, 3})); // a prefix as long as the rest stays
}

TEST(SentenceHelpers, cleanNote)
{
    EXPECT_EQ(P::cleanNote("  remind me to send the deck "), "send the deck");
    // The comma keeps "that" in the note, whereas the German "daran," two lines down goes together
    // with its comma.
    EXPECT_EQ(P::cleanNote("Please remind me that, it is due"), "that, it is due");
    EXPECT_EQ(P::cleanNote("rappelle-moi de payer"), "payer");
    EXPECT_EQ(P::cleanNote("Erinnere mich daran, Bericht schicken"), "Bericht schicken");
    EXPECT_EQ(P::cleanNote(QStringLiteral("提醒我检查评论")), QStringLiteral("检查评论"));
    EXPECT_EQ(P::cleanNote(QStringLiteral("ذكرني أن أتصل")), QStringLiteral("أتصل"));
    EXPECT_EQ(P::cleanNote(QStringLiteral("レポートを送るのをリマインドして")),
              QStringLiteral("レポートを送るの"));
    // The Japanese request word is cut from the end of a sentence but stays when it is the whole
    // text. The English "remind me" below leaves an empty note instead.
    EXPECT_EQ(P::cleanNote(QStringLiteral("リマインド")), QStringLiteral("リマインド"));
    EXPECT_EQ(P::cleanNote(QStringLiteral("、check it：")), QStringLiteral("check it"));
    EXPECT_EQ(P::cleanNote("remember"), "remember");
    EXPECT_EQ(P::cleanNote("remind me"), "");
}

TEST(SentenceHelpers, editDistance)
{
    EXPECT_EQ(P::editDistance("figma", "fgma", 1), 1);
    // Two swapped neighbours cost two edits, not one.
    EXPECT_EQ(P::editDistance("figma", "figam", 2), 2);
    // The result is the limit plus one, not the real distance, so it only says "too far".
    EXPECT_EQ(P::editDistance("figma", "fi", 1), 2); // lengths differ by more than the limit
    EXPECT_EQ(P::editDistance("", "abc", 5), 3);
    EXPECT_EQ(P::editDistance(QStringLiteral("😀a"), QStringLiteral("😀b"), 1), 1);
}

} // namespace
