#include "Pinwell/integrations/LinkPreviewHTML.h"

#include <gtest/gtest.h>

using namespace pinwell;
namespace html = pinwell::LinkPreviewHTML;

namespace {

std::optional<QString> text(const char* s)
{
    return QString::fromUtf8(s);
}

struct FieldsCase {
    const char* name;
    const char* page;
    html::Fields expected;
};

class FieldsTable : public testing::TestWithParam<FieldsCase> {};

TEST_P(FieldsTable, ReadsThePreviewFields)
{
    EXPECT_EQ(html::fields(QString::fromUtf8(GetParam().page)), GetParam().expected);
}

const FieldsCase fieldsCases[] = {
    {"OpenGraph",
     R"(<html><head><meta property="og:title" content="Hello &amp; bye">
        <meta property="og:image" content="/img.png"><meta property="og:site_name" content="Site">
        <meta property="og:description" content="Desc"><link rel="icon" href="/fav.png">
        <title>Ignored</title></head></html>)",
     {text("Hello & bye"), text("/img.png"), text("/fav.png"), text("Site"), text("Desc")}},
    {"TwitterFallbacks",
     R"(<meta name="twitter:title" content="T"><meta name="twitter:image" content="i.jpg">
        <meta name="twitter:description" content="D">)",
     {text("T"), text("i.jpg"), {}, {}, text("D")}},
    {"TitleElementAndNameDescription",
     "<title lang=en>\n  A   title\n\twith lines </title><meta name=\"description\" content=\"d\">",
     {text("A title with lines"), {}, {}, {}, text("d")}},
    {"FirstOgTitleWins",
     R"(<meta property="og:title" content="First"><meta property="og:title" content="Second">)",
     {text("First"), {}, {}, {}, {}}},
    {"BlankOgTitleDoesNotFallBack",
     R"(<meta property="og:title" content="   "><title>Element</title>)",
     {}},
    {"CapitalisedPropertyKeepsContentCase",
     R"(<META PROPERTY="OG:Title" CONTENT="MiXeD">)",
     {text("MiXeD"), {}, {}, {}, {}}},
    {"PropertyBeatsName",
     R"(<meta property="og:title" name="description" content="X">)",
     {text("X"), {}, {}, {}, {}}},
    {"QuotingStyles",
     R"(<meta property='og:title' content='Single'><meta property=og:site_name content=Bare>
        <meta property="og:description" content="">)",
     {text("Single"), {}, {}, text("Bare"), {}}},
    {"IconWithoutHrefDoesNotBlockLaterIcon",
     R"(<link rel="icon"><link rel="apple-touch-icon" href="/touch.png">
        <link rel="Shortcut Icon" href="/short.ico"><link rel="icon" href="/late.png">)",
     {{}, {}, text("/short.ico"), {}, {}}},
    {"EntitiesDecodedOnce",
     R"(<title>&amp;lt;b&amp;gt; &#x27;x&#39; &nbsp; &quot;q&quot;</title>)",
     {text("&lt;b&gt; &#x27;x' &nbsp; \"q\""), {}, {}, {}, {}}},
    {"MetaTagsNeedAWordBoundary",
     R"(<metadata property="og:title" content="No"><title>Yes</title>)",
     {text("Yes"), {}, {}, {}, {}}},
    {"UnclosedTitle", "<title>never closed", {}},
    {"UnclosedMetaTag", "<meta property=\"og:title\" content=\"x\"", {}},
    {"GreaterThanInsideQuotesEndsTheTag",
     R"(<meta content="a>b" property="og:title"><meta property="og:title" content="ok">)",
     {text("ok"), {}, {}, {}, {}}},
};

INSTANTIATE_TEST_SUITE_P(Pages, FieldsTable, testing::ValuesIn(fieldsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LinkPreviewHTML, LimitsTextFieldsInUserPerceivedCharacters)
{
    const QString longTitle = QString(600, QLatin1Char('a'));
    EXPECT_EQ(html::fields(QStringLiteral("<title>%1</title>").arg(longTitle)).title,
              QString(512, QLatin1Char('a')));
    // Each flag is one character of two code points (four UTF-16 units).
    QString flags;
    for (int i = 0; i < 200; ++i)
        flags += QString::fromUtf8("\U0001F1E9\U0001F1EA");
    const auto name =
        html::fields(QStringLiteral("<meta property=og:site_name content=%1>").arg(flags)).siteName;
    ASSERT_TRUE(name);
    EXPECT_EQ(name->size(), 128 * 4);
}

TEST(LinkPreviewHTML, TagLongerThanTheLimitIsSkipped)
{
    const QString padding(8200, QLatin1Char(' '));
    const QString page = QStringLiteral("<meta%1property=og:title content=long>"
                                        "<meta property=og:site_name content=short>")
                             .arg(padding);
    const auto fields = html::fields(page);
    EXPECT_FALSE(fields.title);
    EXPECT_EQ(fields.siteName, QStringLiteral("short"));
}

TEST(LinkPreviewHTML, HostilePagesAreReadInLinearTime)
{
    // Each of these takes quadratic time (or worse) in a backtracking reader; the page limit
    // keeps them at 1 MiB.
    const QString manyOpenTags = QStringLiteral("<meta a").repeated(150'000);
    const QString hugeAttribute =
        QStringLiteral("<meta ") + QString(1'000'000, QLatin1Char('a')) + QStringLiteral(">");
    const QString manyOpenQuotes =
        QStringLiteral("<link ") + QStringLiteral("a=\" ").repeated(2000) + QStringLiteral(">");
    const QString manyTitles = QStringLiteral("<title>").repeated(150'000);
    for (const QString& page : {manyOpenTags, hugeAttribute, manyOpenQuotes, manyTitles})
        EXPECT_EQ(html::fields(page), html::Fields{});
}

TEST(LinkPreviewHTML, OnlyTheFirstMebibyteIsRead)
{
    const QString filler(1'048'576 - 10, QLatin1Char('x'));
    EXPECT_FALSE(html::fields(filler + QStringLiteral("<title>late</title>")).title);
    EXPECT_EQ(html::fields(filler.left(100) + QStringLiteral("<title>early</title>")).title,
              QStringLiteral("early"));
}

TEST(LinkPreviewHTML, DecodesUtf8CutInsideACharacter)
{
    const QByteArray page = QByteArray("<title>caf") + QByteArray("\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(html::decodeText(page), QString::fromUtf8("<title>caf\xC3\xA9\xE2\x82\xAC"));
    EXPECT_EQ(html::decodeText(page.chopped(1)), QString::fromUtf8("<title>caf\xC3\xA9"));
    EXPECT_EQ(html::decodeText(page.chopped(2)), QString::fromUtf8("<title>caf\xC3\xA9"));
    EXPECT_EQ(html::decodeText(QByteArray("\xE2")), QString());
    EXPECT_EQ(html::decodeText(QByteArray()), QString());
}

TEST(LinkPreviewHTML, RefusesOtherEncodings)
{
    // Latin-1 "café au lait": the é is not valid UTF-8 and is not at the end.
    EXPECT_FALSE(html::decodeText(QByteArray("caf\xE9 au lait")));
    EXPECT_FALSE(html::decodeText(QByteArray("\xFF\xFE<\0t\0", 6)));
}

TEST(LinkPreviewHTML, CleanedText)
{
    EXPECT_EQ(html::cleanedText(std::nullopt, 10), std::nullopt);
    EXPECT_EQ(html::cleanedText(QStringLiteral(" \n\t "), 10), std::nullopt);
    EXPECT_EQ(html::cleanedText(QStringLiteral(" a \n b\u2028c "), 10), QStringLiteral("a b c"));
    EXPECT_EQ(html::cleanedText(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
}

TEST(LinkPreviewHTML, Matches)
{
    const auto found = html::matches(QStringLiteral("<(a)(x)?>"), QStringLiteral("<A>\n<a>"));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (QStringList{QStringLiteral("<A>"), QStringLiteral("A"), QString()}));
    EXPECT_TRUE(html::matches(QStringLiteral("(unclosed"), QStringLiteral("x")).empty());
}

} // namespace
