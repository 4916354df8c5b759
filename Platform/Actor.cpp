#include "Actor.h"

#include "Platform/ThreadHandOff.h"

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
    postTo(m_worker, [thread = &m_thread] {
        thread->quit();
        markHandOff(thread);
    });
    m_thread.wait();
    markTakeOver(&m_thread);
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
    postTo(m_worker, std::move(job));
}

void Actor::deliver(const QPointer<QObject>& home, std::function<void()> job)
{
    postTo(home.data(), std::move(job));
}

} // namespace pinwell::platform
