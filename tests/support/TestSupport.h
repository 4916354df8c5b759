#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

namespace pinwell::test {

// Runs the event loop until the task finishes and returns its value.
template <typename T> T await(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

// Processes queued events until the condition holds or the deadline passes; returns the condition.
bool spinUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(5));

// A temporary folder whose XDG variables point into it for the life of the object.
class ScopedXdgHome {
public:
    ScopedXdgHome();
    ~ScopedXdgHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldData, m_oldConfig, m_oldCache;
};

} // namespace pinwell::test
