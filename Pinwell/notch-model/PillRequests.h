#pragma once

namespace pinwell {

// What the settings ask of the pill; the pill's controller answers
// (NotchViewModelPillRequests.cpp).
class PillRequests {
public:
    virtual ~PillRequests() = default;

    // The capture hint shows now, as a preview, with the pill at rest first.
    virtual void previewCaptureHint() = 0;
    // The chosen language changed: the resting title, the woken cues, the reminders and the
    // desktop notifications are worded again.
    virtual void languageChanged() = 0;
    // The phrases learned from saved notes were forgotten: the composer asks for its completion
    // again.
    virtual void learnedPhrasesCleared() = 0;
};

} // namespace pinwell
