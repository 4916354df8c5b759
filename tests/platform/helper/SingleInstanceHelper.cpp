#include "Platform/linux/DBusSingleInstance.h"

#include <QCoreApplication>
#include <cstdio>

// Exit status: 0 handed over, 3 primary, 4 unavailable, 5 unanswered. What the instance refused
// goes to standard error, one line per URL handed over.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        urls.append(QUrl(argument));
    const pinwell::platform::SystemClock clock;
    pinwell::platform::DBusSingleInstance instance(clock);
    const pinwell::platform::Claim claim = instance.claim(urls);
    for (const QString& refusal : claim.refusals)
        std::fprintf(stderr, "%s\n", qPrintable(refusal));
    switch (claim.outcome) {
    case pinwell::platform::InstanceClaim::handedOver:
        return 0;
    case pinwell::platform::InstanceClaim::unanswered:
        return 5;
    case pinwell::platform::InstanceClaim::primary:
        return 3;
    case pinwell::platform::InstanceClaim::unavailable:
        return 4;
    }
    return 1;
}
