#include "Pinwell/integrations/UpdateFeedConfiguration.h"

#include <QByteArray>

#ifndef PINWELL_UPDATE_FEED_URL
#define PINWELL_UPDATE_FEED_URL ""
#endif
#ifndef PINWELL_UPDATE_PUBLIC_ED_KEY
#define PINWELL_UPDATE_PUBLIC_ED_KEY ""
#endif

namespace pinwell {

namespace {

std::optional<QUrl> httpsFeed(const QVariant& entry)
{
    if (entry.typeId() != QMetaType::QString)
        return std::nullopt;
    const QUrl url(entry.toString(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https"))
        return std::nullopt;
    return url;
}

std::optional<QString> signingKey(const QVariant& entry)
{
    if (entry.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString trimmed = entry.toString().trimmed();
    const auto decoded =
        QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Padding is required, as with the standard Base64 form.
    if (!decoded || trimmed.size() % 4 != 0 || decoded.decoded.size() != 32)
        return std::nullopt;
    return trimmed;
}

} // namespace

UpdateFeedConfiguration UpdateFeedConfiguration::fromInfoDictionary(const QVariantMap& info)
{
    return {httpsFeed(info.value(QLatin1String(feedURLKey))),
            signingKey(info.value(QLatin1String(publicEDKeyKey)))};
}

QVariantMap ownInfoDictionary()
{
    QVariantMap info;
    const QString feed = QStringLiteral(PINWELL_UPDATE_FEED_URL);
    const QString key = QStringLiteral(PINWELL_UPDATE_PUBLIC_ED_KEY);
    if (!feed.isEmpty())
        info.insert(QLatin1String(UpdateFeedConfiguration::feedURLKey), feed);
    if (!key.isEmpty())
        info.insert(QLatin1String(UpdateFeedConfiguration::publicEDKeyKey), key);
    return info;
}

} // namespace pinwell
