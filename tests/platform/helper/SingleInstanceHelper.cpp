#include "Platform/linux/DBusSingleInstance.h"

#include <QCoreApplication>

// Exit status: 0 handed over, 3 primary, 4 unavailable.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        urls.append(QUrl(argument));
    const pinwell::platform::SystemClock clock;
    pinwell::platform::DBusSingleInstance instance(clock);
    switch (instance.claim(urls)) {
    case pinwell::platform::InstanceClaim::handedOver:
        return 0;
    case pinwell::platform::InstanceClaim::primary:
        return 3;
    case pinwell::platform::InstanceClaim::unavailable:
        return 4;
    }
    return 1;
}
