#include "support/desktop/BrowserProcess.h"

#include <utility>

namespace pinwell::test {

QProcessEnvironment desktopEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [machine, variable] :
         {std::pair("PINWELL_SYSTEM_DATA_DIRS", "XDG_DATA_DIRS"),
          std::pair("PINWELL_SYSTEM_CONFIG_DIRS", "XDG_CONFIG_DIRS")}) {
        if (environment.contains(machine))
            environment.insert(variable, environment.value(machine));
    }
    return environment;
}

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
