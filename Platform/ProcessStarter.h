#pragma once

#include <QString>
#include <QStringList>

namespace pinwell::platform {

// Starts programs that run on their own, with an argument vector and never through a shell.
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // True when the program was started. `workingDirectory` may be empty.
    virtual bool startDetached(const QString& program, const QStringList& arguments,
                               const QString& workingDirectory) = 0;
};

} // namespace pinwell::platform
