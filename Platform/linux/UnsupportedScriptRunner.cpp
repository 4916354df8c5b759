#include "UnsupportedScriptRunner.h"

namespace pinwell::platform {

QCoro::Task<AutomationPermission> UnsupportedScriptRunner::automationPermission(QString, bool)
{
    co_return AutomationPermission::unavailable;
}

QCoro::Task<Result<QStringList, ScriptFailure>> UnsupportedScriptRunner::run(ScriptRequest)
{
    co_return Result<QStringList, ScriptFailure>{fail(ScriptFailure{})};
}

} // namespace pinwell::platform
