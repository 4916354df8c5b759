#pragma once

#include "Pinwell/model/AppContextCapability.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/ContextObservationReliability.h"

#include <QString>
#include <optional>
#include <utility>

namespace pinwell {

struct PinwellContext;

// What an application offers: the family of reader that describes it, the capability a new cue
// requires there, and whether its place is read again just before capture.
struct AppContextProfile {
    enum class ReaderFamily { browser, fileManagerFolder, framerProject, nativeDocument };

    ReaderFamily readerFamily = ReaderFamily::nativeDocument;
    std::optional<AppContextCapability> requiredCaptureCapability;
    bool refreshBeforeCapture = false;

    bool operator==(const AppContextProfile&) const = default;

    static AppContextProfile profile(const std::optional<QString>& applicationId,
                                     bool framerSupported, bool refreshFileManager);
};

// The best resource the place offers, with the confidence a match on it would carry.
std::pair<ContextMatch::Confidence, std::optional<AppContextCapability>>
detectedCapability(const PinwellContext& place, ContextObservationReliability reliability);

// Whether a cue may be left at the place under the profile.
bool meetsCaptureRequirement(const PinwellContext& place, const AppContextProfile& profile);

} // namespace pinwell
