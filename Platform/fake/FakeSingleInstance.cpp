#include "Platform/fake/FakeSingleInstance.h"

#include <QStringList>

namespace pinwell::platform {

Claim FakeSingleInstance::claim(const QList<QUrl>& urls, const QList<QUuid>& identities)
{
    claims.append(urls);
    claimedIdentities.append(identities);
    return answer;
}

Claim FakeSingleInstance::handOverToRunning(const QList<QUrl>& urls, const QList<QUuid>& identities)
{
    claims.append(urls);
    claimedIdentities.append(identities);
    if (answer.outcome == InstanceClaim::handedOver || answer.outcome == InstanceClaim::unanswered)
        return answer;
    return {InstanceClaim::unavailable, {}};
}

std::optional<QStringList> FakeSingleInstance::receive(const QStringList& texts,
                                                       const QList<QUuid>& identities)
{
    if (!acceptHandedOverURLs({QVariant(texts)}))
        return std::nullopt;
    QStringList answers = answerHandOver(texts);
    deliverHandOver(texts, identities);
    return answers;
}

} // namespace pinwell::platform
