#pragma once

#include "Pinwell/context/BrowserContextProvider.h"

namespace pinwell {

// The active tab of a browser, as its reader saw it.
struct DetectedBrowserPage {
    QString browserApplicationIdentifier;
    QString browserName;
    std::optional<QString> title;
    std::optional<QString> urlString;
    std::optional<QString> domain;
    std::optional<QString> normalizedPageID;
    BrowserContextCapability capability = BrowserContextCapability::application;
    BrowserContextConfidence confidence = BrowserContextConfidence::application;
    BrowserContextSource source = BrowserContextSource::browserOnly;

    bool operator==(const DetectedBrowserPage&) const = default;
};

struct BrowserTabDetection {
    std::optional<DetectedBrowserPage> page; // absent only for an application that is no browser
    BrowserContextAccessState accessState = BrowserContextAccessState::notBrowser;

    bool operator==(const BrowserTabDetection&) const = default;

    // The page's title and address, trimmed, empty ones dropped; none when nothing is left.
    std::optional<BrowserTabSnapshot> snapshot() const;
};

} // namespace pinwell
