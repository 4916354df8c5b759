#pragma once

#include <QString>
#include <optional>

namespace pinwell {

// One browser process to read, and how it can be read.
struct BrowserTarget {
    enum class ScriptKind { safari, chromium, dia, accessibilityOnly };

    qint32 processIdentifier = 0;
    QString bundleIdentifier; // as the running application reports it
    QString applicationName;
    ScriptKind scriptKind = ScriptKind::accessibilityOnly;

    bool operator==(const BrowserTarget&) const = default;

    // None when the identifier is absent or names no supported browser.
    static std::optional<BrowserTarget> make(const std::optional<QString>& bundleIdentifier,
                                             const std::optional<QString>& applicationName,
                                             qint32 processIdentifier);
};

} // namespace pinwell
