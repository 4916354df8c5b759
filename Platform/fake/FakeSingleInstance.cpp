#include "Platform/fake/FakeSingleInstance.h"

#include <QStringList>

namespace pinwell::platform {

Claim FakeSingleInstance::claim(const QList<QUrl>& urls)
{
    claims.append(urls);
    return answer;
}

std::optional<QStringList> FakeSingleInstance::receive(const QStringList& texts)
{
    if (!acceptHandedOverURLs({QVariant(texts)}))
        return std::nullopt;
    QStringList answers = answerHandOver(texts);
    deliverHandOver(texts);
    return answers;
}

} // namespace pinwell::platform
