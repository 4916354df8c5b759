#include "Platform/fake/FakeSingleInstance.h"

#include <QStringList>

namespace pinwell::platform {

InstanceClaim FakeSingleInstance::claim(const QList<QUrl>& urls)
{
    claims.append(urls);
    return answer;
}

bool FakeSingleInstance::receive(const QStringList& texts)
{
    const auto urls = acceptHandedOverURLs({QVariant(texts)});
    if (!urls)
        return false;
    if (!urls->isEmpty() && urlsReceived)
        urlsReceived(*urls);
    else if (texts.isEmpty() && activationRequested)
        activationRequested();
    return true;
}

} // namespace pinwell::platform
