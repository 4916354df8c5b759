/*
 * Collapses repeated rebuild requests into one queued call on the owner's event loop.
 */
#include "Pinwell/details/DeferredRebuild.h"

#include <QMetaObject>
#include <utility>

namespace pinwell {

DeferredRebuild::DeferredRebuild(QObject* owner, std::function<void()> rebuild)
    : m_owner(owner), m_rebuild(std::move(rebuild))
{
}

void DeferredRebuild::schedule()
{
    if (std::exchange(m_scheduled, true))
        return;
    QMetaObject::invokeMethod(
        m_owner,
        [this] {
            // The rebuild must call ran(), or the flag stays set and later schedule() calls return
            // early.
            if (m_scheduled)
                m_rebuild();
        },
        Qt::QueuedConnection);
}

} // namespace pinwell
