#include "support/desktop/BrowserProcess.h"

namespace pinwell::test {

BrowserProcess::~BrowserProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

} // namespace pinwell::test
