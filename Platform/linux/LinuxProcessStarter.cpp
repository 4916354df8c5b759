#include "Platform/linux/LinuxProcessStarter.h"

#include <QProcess>

namespace pinwell::platform {

bool LinuxProcessStarter::startDetached(const QString& program, const QStringList& arguments,
                                        const QString& workingDirectory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace pinwell::platform
