#include "ScreenProvider.h"

#include "Eavesly/x11/QtScreenProvider.h"

#include <QCoreApplication>
#include <QPointer>

namespace eavesly {

ScreenProvider& ScreenProvider::system()
{
    // Owned by the application object, so it goes before Qt does.
    static QPointer<detail::QtScreenProvider> provider;
    if (!provider) {
        provider = new detail::QtScreenProvider;
        provider->setParent(QCoreApplication::instance());
    }
    return *provider;
}

} // namespace eavesly
