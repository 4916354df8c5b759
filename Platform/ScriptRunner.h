#pragma once

#include "Platform/Result.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell::platform {

// The fixed reads that can be asked of a scriptable application. Requests are values chosen
// from this list, never script text, so nothing from outside can become part of a script.
enum class ScriptKind {
    safariActiveTab,        // title and address of the front window's current tab, Safari style
    chromiumActiveTab,      // the same, Chromium style
    fileManagerFrontWindow, // the file manager's front window: folder and selection
};

struct ScriptRequest {
    ScriptKind kind = ScriptKind::chromiumActiveTab;
    QString applicationIdentifier; // the application the request is sent to

    bool operator==(const ScriptRequest&) const = default;
};

enum class AutomationPermission { granted, notPermitted, consentRequired, unavailable };

struct ScriptFailure {
    static constexpr qint32 notPermitted = -1743; // the user refused control of the application

    std::optional<qint32> errorNumber; // none: scripting is not supported at all

    bool operator==(const ScriptFailure&) const = default;
};

// Sends scripted reads to other applications. The reply is the list of texts the application
// answered, in order.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;

    virtual QCoro::Task<AutomationPermission> automationPermission(QString applicationIdentifier,
                                                                   bool askUser) = 0;
    virtual QCoro::Task<Result<QStringList, ScriptFailure>> run(ScriptRequest request) = 0;
};

} // namespace pinwell::platform
