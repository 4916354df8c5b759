#include "Platform/SingleInstance.h"

#include <QStringList>

namespace pinwell::platform {

std::optional<QUrl> acceptHandedOverURL(const QString& text)
{
    if (text.size() > maxHandedOverURLBytes || text.toUtf8().size() > maxHandedOverURLBytes)
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("pinwell"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return url;
}

std::optional<QList<QUrl>> acceptHandedOverURLs(const QVariantList& arguments)
{
    if (arguments.size() != 1 || arguments[0].metaType() != QMetaType::fromType<QStringList>())
        return std::nullopt;
    const QStringList texts = arguments[0].toStringList();
    if (texts.size() > maxHandedOverURLs)
        return std::nullopt;
    QList<QUrl> urls;
    for (const QString& text : texts) {
        if (const auto url = acceptHandedOverURL(text))
            urls.append(*url);
    }
    return urls;
}

namespace {

QList<QUrl> deliveredURLs(const QStringList& texts, QList<qsizetype>* positions = nullptr)
{
    QList<QUrl> urls;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (const auto url = acceptHandedOverURL(texts[i])) {
            urls.append(*url);
            if (positions)
                positions->append(i);
        }
    }
    return urls;
}

} // namespace

Claim SingleInstance::claim(const QList<QUrl>& urls)
{
    QList<QUuid> identities;
    for (qsizetype i = 0; i < urls.size(); ++i)
        identities.append(QUuid::createUuid());
    return claim(urls, identities);
}

QStringList SingleInstance::answerHandOver(const QStringList& texts) const
{
    QList<qsizetype> positions;
    const QList<QUrl> urls = deliveredURLs(texts, &positions);
    QStringList answers(texts.size());
    if (urls.isEmpty() || !refusalsOf)
        return answers;
    const QStringList refusals = refusalsOf(urls);
    for (qsizetype i = 0; i < positions.size() && i < refusals.size(); ++i)
        answers[positions[i]] = refusals[i];
    return answers;
}

void SingleInstance::deliverHandOver(const QStringList& texts, const QList<QUuid>& identities,
                                     Settled settled) const
{
    QList<qsizetype> positions;
    const QList<QUrl> urls = deliveredURLs(texts, &positions);
    if (!urls.isEmpty() && urlsReceivedToSettle) {
        QList<QUuid> delivered;
        for (const qsizetype position : positions)
            delivered.append(identities.value(position));
        urlsReceivedToSettle(urls, delivered,
                             [positions, count = texts.size(),
                              settled = std::move(settled)](const QStringList& outcomes) {
                                 if (!settled)
                                     return;
                                 QStringList answers(count);
                                 for (qsizetype i = 0; i < positions.size() && i < outcomes.size();
                                      ++i)
                                     answers[positions[i]] = outcomes[i];
                                 settled(answers);
                             });
        return;
    }
    if (!urls.isEmpty() && urlsReceived)
        urlsReceived(urls);
    else if (texts.isEmpty() && activationRequested)
        activationRequested();
    if (settled)
        settled(QStringList(texts.size()));
}

} // namespace pinwell::platform
