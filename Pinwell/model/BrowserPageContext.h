#pragma once

#include <QString>
#include <optional>

namespace pinwell {

struct PinwellContext;

// A place seen as a page in one of the supported browsers. Derived on demand, never stored.
struct BrowserPageContext {
    QString browserName;
    QString browserApplicationIdentifier;
    std::optional<QString> pageTitle;
    std::optional<QString> rawURLString;
    std::optional<QString> normalizedURLString;
    std::optional<QString> domain;

    bool operator==(const BrowserPageContext& other) const;

    // The view of a place in a supported browser; nothing for any other application.
    static std::optional<BrowserPageContext> from(const PinwellContext& place);

    // Whether the application id, lower-cased, is a supported browser's or begins with one
    // followed by "." (for example "com.google.chrome.canary").
    static bool isSupportedBrowser(const std::optional<QString>& applicationId);

    // The canonical page address: http or https only, scheme and host lower-cased, one leading
    // "www." and the fragment removed, default ports dropped, one trailing "/" of a longer path
    // removed, tracking parameters dropped and the other query items sorted.
    static std::optional<QString> normalizeURLString(const std::optional<QString>& address);

    // The website of an address of any scheme: its host lower-cased, one leading "www." removed.
    static std::optional<QString> domainOf(const std::optional<QString>& address);
};

} // namespace pinwell
