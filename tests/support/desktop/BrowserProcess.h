#pragma once

#include <QProcess>
#include <QTemporaryDir>

namespace pinwell::test {

// A browser started by a test with a fresh profile of its own; stopped when the object goes
// (asked to end, killed after 10 s).
class BrowserProcess {
public:
    BrowserProcess() = default;
    BrowserProcess(const BrowserProcess&) = delete;
    BrowserProcess& operator=(const BrowserProcess&) = delete;
    virtual ~BrowserProcess();

    qint32 processId() const { return qint32(m_process.processId()); }

protected:
    QTemporaryDir m_profile;
    QProcess m_process;
};

} // namespace pinwell::test
