#include "FakeScriptRunner.h"

namespace pinwell::platform {

QCoro::Task<AutomationPermission>
FakeScriptRunner::automationPermission(QString applicationIdentifier, bool askUser)
{
    m_permissionChecks.append({applicationIdentifier, askUser});
    co_await m_gate.wait();
    if (!m_queuedPermissions.isEmpty())
        co_return m_queuedPermissions.takeFirst();
    co_return m_permission;
}

QCoro::Task<FakeScriptRunner::Reply> FakeScriptRunner::run(ScriptRequest request)
{
    m_requests.append(request);
    co_await m_gate.wait();
    if (!m_queuedReplies.isEmpty())
        co_return m_queuedReplies.takeFirst();
    // A copy: GCC 12 moves from a member named in co_return, which would empty the standing
    // reply after its first use.
    Reply standing = m_reply;
    co_return standing;
}

} // namespace pinwell::platform
