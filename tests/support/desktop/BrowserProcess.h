#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace pinwell::test {

// The test's environment with the machine's own XDG data and config folders, which a real
// browser needs (its themes, schemas and desktop entries) and the harness keeps from tests.
QProcessEnvironment desktopEnvironment();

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
