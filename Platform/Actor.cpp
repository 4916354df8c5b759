#include "Actor.h"

#include <QMetaObject>
#include <utility>

namespace pinwell::platform {

Actor::Actor() : m_home(std::make_unique<QObject>())
{
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

Actor::~Actor()
{
    // Queued behind every call already made, so those calls still run.
    QMetaObject::invokeMethod(
        m_worker, [thread = &m_thread] { thread->quit(); }, Qt::QueuedConnection);
    m_thread.wait();
    // Their results were bound for m_home, which goes with the actor.
    for (detail::ActorCallBase* call : std::exchange(*m_pending, {}))
        call->abandon();
}

bool Actor::isWorkerThread() const
{
    return QThread::currentThread() == &m_thread;
}

void Actor::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_worker, std::move(job), Qt::QueuedConnection);
}

void Actor::deliver(const QPointer<QObject>& home, std::function<void()> job)
{
    if (home)
        QMetaObject::invokeMethod(home.data(), std::move(job), Qt::QueuedConnection);
}

} // namespace pinwell::platform
