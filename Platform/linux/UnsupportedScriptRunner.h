#pragma once

#include "Platform/ScriptRunner.h"

namespace pinwell::platform {

// Linux applications take no scripts from other programs: every request answers that
// scripting is unsupported, without starting anything, so readers fall back to accessibility.
class UnsupportedScriptRunner final : public ScriptRunner {
public:
    QCoro::Task<AutomationPermission> automationPermission(QString applicationIdentifier,
                                                           bool askUser) override;
    QCoro::Task<Result<QStringList, ScriptFailure>> run(ScriptRequest request) override;
};

} // namespace pinwell::platform
