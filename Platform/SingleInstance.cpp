#include "Platform/SingleInstance.h"

#include <QStringList>

namespace pinwell::platform {

namespace {

std::optional<QUrl> acceptedURL(const QString& text)
{
    if (text.size() > maxHandedOverURLBytes || text.toUtf8().size() > maxHandedOverURLBytes)
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("pinwell"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QList<QUrl>> acceptHandedOverURLs(const QVariantList& arguments)
{
    if (arguments.size() != 1 || arguments[0].metaType() != QMetaType::fromType<QStringList>())
        return std::nullopt;
    const QStringList texts = arguments[0].toStringList();
    if (texts.size() > maxHandedOverURLs)
        return std::nullopt;
    QList<QUrl> urls;
    for (const QString& text : texts) {
        if (const auto url = acceptedURL(text))
            urls.append(*url);
    }
    return urls;
}

} // namespace pinwell::platform
