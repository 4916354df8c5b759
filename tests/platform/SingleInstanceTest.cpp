#include "Platform/SingleInstance.h"
#include "Platform/fake/FakeSingleInstance.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace pinwell::platform;

namespace {

QString pinwellURLOfBytes(qsizetype bytes)
{
    const QString start = QStringLiteral("pinwell://new?text=");
    return start + QString(bytes - start.size(), QLatin1Char('a'));
}

struct AcceptanceCase {
    const char* name;
    QStringList sent;
    QStringList accepted;
};

} // namespace

TEST(HandedOverURLs, keepOnlyBoundedPinwellURLsInOrder)
{
    const QString longest = pinwellURLOfBytes(maxHandedOverURLBytes);
    const QString tooLong = pinwellURLOfBytes(maxHandedOverURLBytes + 1);
    // Two-byte characters: few enough characters, too many bytes.
    const QString tooManyBytes =
        QStringLiteral("pinwell://new?text=") + QString(maxHandedOverURLBytes / 2, QChar(0xe9));
    const AcceptanceCase cases[] = {
        {"plain", {"pinwell://leave?text=Hi"}, {"pinwell://leave?text=Hi"}},
        {"order kept",
         {"pinwell://library", "pinwell:search", "pinwell:///leave?text=x"},
         {"pinwell://library", "pinwell:search", "pinwell:///leave?text=x"}},
        {"scheme in capitals", {"PINWELL://LEAVE?text=Hi"}, {"pinwell://leave?text=Hi"}},
        {"percent-encoded text",
         {"pinwell://new?text=a%20b%2Bc"},
         {"pinwell://new?text=a%20b%2Bc"}},
        {"other schemes dropped",
         {"https://example.com", "pinwell://library", "file:///etc/passwd", "javascript:alert(1)"},
         {"pinwell://library"}},
        {"no scheme", {"leave?text=Hi", "//leave", ""}, {}},
        {"not a URL", {"pinwell://leave?text=a b", "pinwell://le ave", "pinwell://%zz"}, {}},
        {"longest accepted", {longest}, {longest}},
        {"one byte too long", {tooLong, "pinwell://search"}, {"pinwell://search"}},
        {"too many bytes", {tooManyBytes}, {}},
        {"nothing", {}, {}},
    };
    for (const AcceptanceCase& c : cases) {
        const auto urls = acceptHandedOverURLs({QVariant(c.sent)});
        ASSERT_TRUE(urls) << c.name;
        QStringList texts;
        for (const QUrl& url : *urls)
            texts.append(url.toString(QUrl::FullyEncoded));
        EXPECT_EQ(texts, c.accepted) << c.name;
    }
}

TEST(HandedOverURLs, refuseMoreThanTheLimitWhole)
{
    QStringList sent(maxHandedOverURLs, QStringLiteral("pinwell://library"));
    EXPECT_EQ(acceptHandedOverURLs({QVariant(sent)})->size(), maxHandedOverURLs);
    sent.append(QStringLiteral("pinwell://search"));
    EXPECT_FALSE(acceptHandedOverURLs({QVariant(sent)}));
}

TEST(HandedOverURLs, refuseAnythingButOneListOfStrings)
{
    const QStringList urls{"pinwell://library"};
    const QVariantList refused[] = {
        {},
        {QVariant(urls), QVariant(urls)},
        {QVariant(QStringLiteral("pinwell://library"))},
        {QVariant(42)},
        {QVariant(QVariantList{QStringLiteral("pinwell://library"), 7})},
        {QVariant(QByteArray("pinwell://library"))},
        {QVariant::fromValue(QList<int>{1, 2})},
        {QVariant()},
    };
    for (const QVariantList& arguments : refused)
        EXPECT_FALSE(acceptHandedOverURLs(arguments)) << arguments.size();
}

TEST(FakeSingleInstance, answersAsToldAndRecordsTheURLs)
{
    FakeSingleInstance instance;
    instance.answer = {InstanceClaim::handedOver, {"no such cue"}};
    EXPECT_EQ(instance.claim({QUrl("pinwell://library")}),
              (Claim{InstanceClaim::handedOver, {"no such cue"}}));
    ASSERT_EQ(instance.claims.size(), 1);
    EXPECT_EQ(instance.claims[0], QList<QUrl>{QUrl("pinwell://library")});
}

TEST(FakeSingleInstance, deliversWhatTheRealOneAccepts)
{
    FakeSingleInstance instance;
    QList<QList<QUrl>> received;
    instance.urlsReceived = [&](const QList<QUrl>& urls) { received.append(urls); };
    EXPECT_TRUE(instance.receive({"pinwell://library", "https://example.com", "pinwell:search"}));
    EXPECT_TRUE(instance.receive({"https://example.com"}));
    EXPECT_FALSE(instance.receive(QStringList(maxHandedOverURLs + 1, "pinwell://library")));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], (QList<QUrl>{QUrl("pinwell://library"), QUrl("pinwell:search")}));
}
