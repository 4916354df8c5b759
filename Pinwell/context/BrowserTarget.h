#pragma once

#include <QString>
#include <optional>

namespace pinwell {

// One browser process to read, and how it can be read.
struct BrowserTarget {
    // Where the page's address is read: the address field of the browser's window, or the
    // attributes of the web document itself (Firefox names its address field only by position).
    enum class AddressSource { addressField, webDocument };

    qint32 processIdentifier = 0;
    QString applicationId; // as the running application reports it
    QString applicationName;
    AddressSource addressSource = AddressSource::webDocument;

    bool operator==(const BrowserTarget&) const = default;

    // None when the identifier is absent or names no supported browser.
    static std::optional<BrowserTarget> make(const std::optional<QString>& applicationId,
                                             const std::optional<QString>& applicationName,
                                             qint32 processIdentifier);
};

} // namespace pinwell
