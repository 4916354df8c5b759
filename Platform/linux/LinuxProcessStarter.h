#pragma once

#include "Platform/ProcessStarter.h"

namespace pinwell::platform {

class LinuxProcessStarter final : public ProcessStarter {
public:
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override;
};

} // namespace pinwell::platform
