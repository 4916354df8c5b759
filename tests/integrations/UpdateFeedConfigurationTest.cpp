/*
 * Checks how the feed address and the signing key are read from an info dictionary. Each part is
 * tested alone through info(), which leaves the other entry out, and then both together, since a
 * configuration is valid only when both were accepted. The last test pins down that the Linux
 * build has an empty dictionary and so no valid configuration.
 */
#include "Pinwell/integrations/UpdateFeedConfiguration.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

QString keyOf(int bytes)
{
    return QString::fromLatin1(QByteArray(bytes, '\x5a').toBase64());
}

QVariantMap info(QVariant feed, QVariant key)
{
    // An invalid QVariant means the entry is absent, which differs from an entry that is present
    // but empty.
    QVariantMap map;
    if (feed.isValid())
        map.insert(UpdateFeedConfiguration::feedURLKey, feed);
    if (key.isValid())
        map.insert(UpdateFeedConfiguration::publicEDKeyKey, key);
    return map;
}

} // namespace

TEST(UpdateFeedConfiguration, FeedAddress)
{
    struct Case {
        QVariant entry;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {QString("https://updates.example.com/appcast.xml"), true},
        {QString("HTTPS://updates.example.com/appcast.xml"), true},
        {QString("http://updates.example.com/appcast.xml"), false},
        {QString("updates.example.com/appcast.xml"), false},
        {QString("ftp://updates.example.com/a"), false},
        {QString(""), false},
        {42, false},
        {QVariant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toString().toStdString());
        const auto config = UpdateFeedConfiguration::fromInfoDictionary(info(c.entry, {}));
        EXPECT_EQ(config.feedURL.has_value(), c.accepted);
        // The key is absent in these cases, so even an accepted address does not make the
        // configuration valid.
        EXPECT_FALSE(config.isValid());
    }
}

TEST(UpdateFeedConfiguration, SigningKey)
{
    struct Case {
        QVariant entry;
        std::optional<QString> stored;
    };
    const QString key = keyOf(32);
    // Keys of 31, 32 and 33 bytes all encode to 44 base64 characters, so only the decoded size
    // tells them apart. Surrounding white space is trimmed before storing. The "!" replaces the
    // character at index 20, which keeps the length at 44 but leaves the base64 alphabet.
    const std::vector<Case> cases = {
        {key, key},
        {"  " + key + "\n", key},
        {keyOf(31), std::nullopt},
        {keyOf(33), std::nullopt},
        {key.left(20) + "!" + key.mid(21), std::nullopt},
        {QString(""), std::nullopt},
        {QByteArray(32, 'a'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toString().toStdString());
        const auto config = UpdateFeedConfiguration::fromInfoDictionary(info({}, c.entry));
        EXPECT_EQ(config.publicEDKey, c.stored);
    }
}

TEST(UpdateFeedConfiguration, ValidOnlyWithBoth)
{
    const auto config = UpdateFeedConfiguration::fromInfoDictionary(
        info(QString("https://updates.example.com/appcast.xml"), keyOf(32)));
    EXPECT_TRUE(config.isValid());
    EXPECT_FALSE(UpdateFeedConfiguration::fromInfoDictionary({}).isValid());
}

TEST(UpdateFeedConfiguration, LinuxBuildCarriesNoUpdateChannel)
{
    EXPECT_TRUE(ownInfoDictionary().isEmpty());
    EXPECT_FALSE(UpdateFeedConfiguration::fromInfoDictionary(ownInfoDictionary()).isValid());
}
