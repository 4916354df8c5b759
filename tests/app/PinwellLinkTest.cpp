/*
 * Pins down how a pinwell link turns into a typed command, or into a refusal with a reason. Tables
 * of links run through two static functions, one giving the command and the other the reason, and
 * the two must agree on which links are good. The limit tests build their input from the class's
 * own maximum, while the expected messages spell the number out, so changing the limit means
 * changing those texts too. The last test checks the query lookup on its own. No state passes
 * between tests; they share only a constant cue id.
 */
#include "Pinwell/app/PinwellLink.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using Link = PinwellLink;

namespace {

const QString id = QStringLiteral("3F2504E0-4F89-41D3-9A0C-0305E82C3301");
const QUuid uuid = QUuid::fromString(id);

// Strict mode makes a malformed link an invalid QUrl. The tolerant default would repair it first,
// for instance by escaping a stray percent sign, and the refusal tests would then check a
// different link from the one written.
std::optional<Link> parse(const QString& text)
{
    return Link::parse(QUrl(text, QUrl::StrictMode));
}

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

TEST(PinwellLink, acceptsTheSevenCommandsInEveryWrittenForm)
{
    // The last "text" wins, and "+" stays a plus because only percent escapes are decoded. Control
    // characters are dropped inside the text too: U+0085, U+009B and U+007F vanish, leaving "abc".
    // A byte order mark goes only from the start, so the one after the line break stays. The
    // largest "until", 253402300799, is the last second of the year 9999 in UTC.
    const std::vector<std::pair<QString, Link>> accepted = {
        {"pinwell://leave?text=Buy%20milk", Link{Link::Leave{"Buy milk"}}},
        {"pinwell:leave?text=Hi", Link{Link::Leave{"Hi"}}},
        {"pinwell:///leave?text=Hi", Link{Link::Leave{"Hi"}}},
        {"pinwell://LEAVE/?text=Hi", Link{Link::Leave{"Hi"}}},
        {"Pinwell://leave/?text=Hi", Link{Link::Leave{"Hi"}}},
        {"PINWELL://leave?text=%20%20Hi%0A", Link{Link::Leave{"Hi"}}},
        {"pinwell://leave?text=a+b%2Bc%26d%3De", Link{Link::Leave{"a+b+c&d=e"}}},
        {"pinwell://leave?text=first&text=second", Link{Link::Leave{"second"}}},
        {"pinwell://leave?text=a%C2%85b%C2%9Bc%7F", Link{Link::Leave{"abc"}}},
        {"pinwell://leave?text=%20%EF%BB%BFfirst%0A%EF%BB%BFsecond",
         Link{Link::Leave{"first\n\uFEFFsecond"}}},
        {"pinwell://new", Link{Link::Compose{""}}},
        {"pinwell://new?text=%20", Link{Link::Compose{""}}},
        {"pinwell://library", Link{Link::Library{}}},
        {"pinwell://search?unknown=1", Link{Link::Search{}}},
        {"pinwell://done?id=" + id, Link{Link::Done{uuid}}},
        {"pinwell://show?id=" + id.toLower(), Link{Link::Show{uuid}}},
        {"pinwell://later?id=" + id + "&until=1767600000", Link{Link::Later{uuid, at(1767600000)}}},
        {"pinwell://later?id=" + id + "&until=1767600000.5",
         Link{Link::Later{uuid, QDateTime::fromMSecsSinceEpoch(1767600000500, Qt::UTC)}}},
        {"pinwell://later?id=" + id + "&until=253402300799",
         Link{Link::Later{uuid, at(253402300799)}}},
        {"pinwell://later?id=" + id + "&until=0.5",
         Link{Link::Later{uuid, QDateTime::fromMSecsSinceEpoch(500, Qt::UTC)}}},
    };
    // A refused link yields nullopt, which never equals a Link, so a wrong refusal fails here just
    // as a wrong command does.
    for (const auto& [url, expected] : accepted)
        EXPECT_EQ(parse(url), expected) << url.toStdString();
}

TEST(PinwellLink, refusesEverythingElseWithoutAnError)
{
    // Several rows sit just past an accepted one: 253402300800 is one second beyond the last valid
    // time, and 0.4999 just misses the accepted 0.5. In "text=Hi&text" the last item has no value,
    // so the earlier "Hi" does not rescue the note.
    const QStringList refused = {
        "pinwell://leave?text=%20%20",
        "pinwell://leave",
        "pinwell://leave?text",
        "pinwell://leave?TEXT=Hi",
        "pinwell://leave?text=Hi&text",
        "pinwell://done",
        "pinwell://done?id=not-a-uuid",
        "pinwell://done?id={" + id + "}",
        "pinwell://show?id=" + id + "0",
        "pinwell://later?id=" + id,
        "pinwell://later?id=" + id + "&until=0",
        "pinwell://later?id=" + id + "&until=-5",
        "pinwell://later?id=" + id + "&until=abc",
        "pinwell://later?id=" + id + "&until=inf",
        "pinwell://later?id=" + id + "&until=nan",
        "pinwell://later?id=" + id + "&until=1e300",
        // Too close to 1970 to round to a whole second after it.
        "pinwell://later?id=" + id + "&until=1e-300",
        "pinwell://later?id=" + id + "&until=0.4999",
        "pinwell://later?id=" + id + "&until=253402300800",
        "pinwell://later?id=" + id + "&until=0x10",
        "pinwell://later?id=" + id + "&until=%201767600000",
        "pinwell://later?until=1767600000",
        "pinwell://open?id=" + id,
        "pinwell://",
        "https://leave?text=Hi",
        "leave?text=Hi",
        "pinwellx://leave?text=Hi",
    };
    for (const QString& url : refused)
        EXPECT_EQ(parse(url), std::nullopt) << url.toStdString();
}

// Every refusal has its reason, to be told to whoever sent the link.
TEST(PinwellLink, eachRefusalSaysWhy)
{
    // Exactly the longest text accepted; one more "a" tips it over.
    const QString limit(Link::maximumTextLength, u'a');
    struct Case {
        QString url;
        std::optional<Link::Refusal> refusal;
    };
    // The flag is true just for refused leave links, whose text is a note that would be lost; an
    // https link with "leave" as its host does not count. "%00%01" is empty once control
    // characters are removed. "%ED%A0%80" encodes a lone surrogate and "%C0%AF" is an overlong
    // form, both invalid UTF-8, whereas "%EF%BF%BD" is a properly encoded U+FFFD and passes.
    const QList<Case> cases = {
        {"pinwell://leave?text=Hi", std::nullopt},
        {"pinwell://leave?text=%20%20", Link::Refusal{"The note is empty.", true}},
        {"pinwell://leave?text=%00%01", Link::Refusal{"The note is empty.", true}},
        {"pinwell://leave?text=" + limit + "a",
         Link::Refusal{"The note is longer than 2,000 characters.", true}},
        {"pinwell://new?text=" + limit + "a",
         Link::Refusal{"The note is longer than 2,000 characters.", false}},
        {"pinwell://done?id=not-a-uuid", Link::Refusal{"The link does not name a cue.", false}},
        {"pinwell://show", Link::Refusal{"The link does not name a cue.", false}},
        // Bytes that are no UTF-8 would be stored as replacement characters.
        {"pinwell://leave?text=%F0%9F",
         Link::Refusal{"The text in the link is not valid UTF-8.", true}},
        {"pinwell://leave?text=caf%E9",
         Link::Refusal{"The text in the link is not valid UTF-8.", true}},
        {"pinwell://leave?text=%ED%A0%80",
         Link::Refusal{"The text in the link is not valid UTF-8.", true}},
        {"pinwell://new?text=%C0%AF",
         Link::Refusal{"The text in the link is not valid UTF-8.", false}},
        {"pinwell://leave?text=%EF%BF%BD%20sent%20as%20such", std::nullopt},
        {"pinwell://leave?text=caf%C3%A9", std::nullopt},
        {"pinwell://later?id=" + id + "&until=nan",
         Link::Refusal{"The time in the link is not a valid date.", false}},
        {"pinwell://open?id=" + id,
         Link::Refusal{"This link is not a command Pinwell knows.", false}},
        {"https://leave?text=Hi",
         Link::Refusal{"This link is not a command Pinwell knows.", false}},
    };
    for (const Case& c : cases) {
        const QUrl url(c.url, QUrl::StrictMode);
        // The link is cut to 80 characters in the message because some rows carry a text as long
        // as the limit.
        EXPECT_EQ(Link::refusal(url), c.refusal) << c.url.left(80).toStdString();
        // A reason must exist exactly when parsing fails; otherwise a link could be dropped
        // silently or carried out and reported as refused.
        EXPECT_EQ(Link::parse(url).has_value(), !c.refusal) << c.url.left(80).toStdString();
    }
}

TEST(PinwellLink, theTextLimitCountsPerceivedCharactersAfterTrimmingForEveryCommand)
{
    const QString limit(Link::maximumTextLength, u'a');
    EXPECT_TRUE(parse("pinwell://leave?text=" + limit + "%20%20"));
    EXPECT_FALSE(parse("pinwell://leave?text=" + limit + "a"));
    // Library and search carry no text in their commands, yet an overlong one still refuses the
    // link.
    EXPECT_FALSE(parse("pinwell://library?text=" + limit + "a"));
    EXPECT_FALSE(parse("pinwell://search?text=" + limit + "a"));
    // A family emoji of seven code units is one character.
    QString families;
    // Each round adds three emoji joined by two U+200D, which is five code points and 18 UTF-8
    // bytes, so a limit counted in either would refuse this text.
    for (int i = 0; i < Link::maximumTextLength; ++i)
        families += QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                                      "\xF0\x9F\x91\xA7");
    QUrl url(QStringLiteral("pinwell://leave"));
    url.setQuery(QStringLiteral("text=") + QString::fromLatin1(QUrl::toPercentEncoding(families)));
    EXPECT_TRUE(Link::parse(url));
}

TEST(PinwellLink, onlyALeaveRefusedForItsLengthIsRefusedAsATooLongNote)
{
    const QString limit(Link::maximumTextLength, u'a');
    // The second row is trimmed at both ends and is still one character over. In the third the
    // short last "text" replaces the long one, so the link is accepted.
    const std::vector<std::pair<QString, bool>> cases = {
        {"pinwell://leave?text=" + limit + "a", true},
        {"PINWELL:///Leave/?text=%20" + limit + "a%0A", true},
        {"pinwell://leave?text=" + limit + "a&text=short", false},
        {"pinwell://leave?text=" + limit + "%20%20", false},
        {"pinwell://new?text=" + limit + "a", false},
        {"pinwell://search?text=" + limit + "a", false},
        {"https://leave?text=" + limit + "a", false},
    };
    for (const auto& [url, tooLong] : cases) {
        const auto why = Link::refusal(QUrl(url, QUrl::StrictMode));
        // An accepted link has no refusal and so compares unequal, which lets accepted links and
        // those refused otherwise share the value false.
        EXPECT_EQ(why == (Link::Refusal{"The note is longer than 2,000 characters.", true}),
                  tooLong)
            << url.toStdString();
        // Nothing is asserted about parsing for the other rows, since some of them are accepted
        // and some refused.
        if (tooLong) {
            EXPECT_FALSE(parse(url)) << url.toStdString();
        }
    }
}

TEST(PinwellLink, queryValueTakesTheLastItemAndTreatsOneWithoutValueAsAbsent)
{
    // "b" has no equals sign and counts as absent, while "c=" is present with an empty value. The
    // escaped "=" in "d" is decoded only after name and value are split. Names are case-sensitive,
    // and the lookup does not care that "x" is no command.
    const QUrl url(QStringLiteral("pinwell://x?a=1&b&a=2&c=&d=x%3Dy"));
    EXPECT_EQ(Link::queryValue(url, "a"), "2");
    EXPECT_EQ(Link::queryValue(url, "b"), std::nullopt);
    EXPECT_EQ(Link::queryValue(url, "c"), "");
    EXPECT_EQ(Link::queryValue(url, "d"), "x=y");
    EXPECT_EQ(Link::queryValue(url, "A"), std::nullopt);
    EXPECT_EQ(Link::queryValue(QUrl("pinwell://x"), "a"), std::nullopt);
}
