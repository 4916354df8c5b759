#pragma once

#include "Platform/ScriptRunner.h"
#include "Platform/fake/AnswerGate.h"

#include <QList>
#include <utility>

namespace pinwell::platform {

// A script runner whose answers a test sets. Queued answers are given first, in order; then the
// standing answer. Every request and permission check is recorded.
class FakeScriptRunner final : public ScriptRunner {
public:
    using Reply = Result<QStringList, ScriptFailure>;
    struct PermissionCheck {
        QString applicationIdentifier;
        bool askUser = false;
        bool operator==(const PermissionCheck&) const = default;
    };

    void setPermission(AutomationPermission permission) { m_permission = permission; }
    void queuePermission(AutomationPermission permission)
    {
        m_queuedPermissions.append(permission);
    }
    void setReply(Reply reply) { m_reply = std::move(reply); }
    void queueReply(Reply reply) { m_queuedReplies.append(std::move(reply)); }

    const QList<ScriptRequest>& requests() const { return m_requests; }
    const QList<PermissionCheck>& permissionChecks() const { return m_permissionChecks; }
    AnswerGate& gate() { return m_gate; }

    QCoro::Task<AutomationPermission> automationPermission(QString applicationIdentifier,
                                                           bool askUser) override;
    QCoro::Task<Reply> run(ScriptRequest request) override;

private:
    AutomationPermission m_permission = AutomationPermission::granted;
    QList<AutomationPermission> m_queuedPermissions;
    Reply m_reply{fail(ScriptFailure{})};
    QList<Reply> m_queuedReplies;
    QList<ScriptRequest> m_requests;
    QList<PermissionCheck> m_permissionChecks;
    AnswerGate m_gate;
};

} // namespace pinwell::platform
