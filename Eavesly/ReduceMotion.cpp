#include "ReduceMotion.h"

#include "Eavesly/detail/DesktopReduceMotion.h"

#include <QCoreApplication>
#include <QPointer>

namespace eavesly {

namespace {

ReduceMotionSource* installed = nullptr;

} // namespace

ReduceMotionSource& reduceMotionSource()
{
    if (installed)
        return *installed;
    // Owned by the application object, so it goes before Qt does.
    static QPointer<detail::DesktopReduceMotion> desktop;
    if (!desktop) {
        desktop = new detail::DesktopReduceMotion;
        desktop->setParent(QCoreApplication::instance());
    }
    return *desktop;
}

void setReduceMotionSource(ReduceMotionSource* source)
{
    installed = source;
    emit reduceMotionChanges().changed();
}

ReduceMotionChanges& reduceMotionChanges()
{
    static ReduceMotionChanges changes;
    return changes;
}

} // namespace eavesly
