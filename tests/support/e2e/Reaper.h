#pragma once

#include <QProcess>
#include <QString>

namespace pinwell::e2e {

// A small watchdog in a session of its own that outlives the test process: it is told the
// process group of every service a test starts, and when its input closes (the test finished,
// failed, crashed or was killed) it stops the groups still listed and removes the test's folder.
class Reaper {
public:
    explicit Reaper(const QString& folder);
    ~Reaper();
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    void watchGroup(qint64 group);
    // The group was stopped: its number may be reused by others and must not be killed later.
    void forgetGroup(qint64 group);

private:
    QProcess m_process;
};

} // namespace pinwell::e2e
