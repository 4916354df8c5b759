#pragma once

#include "Pinwell/notch-model/PanelRequests.h"

#include <functional>

namespace pinwell::test {

// A panel that shows every peek unless told otherwise, counts the focus requests and keeps the
// count of holds of the pill (begins minus ends).
class FakePanelRequests final : public PanelRequests {
public:
    std::function<bool()> passivePeek = [] { return true; };
    std::function<bool()> captureHintPeek = [] { return true; };
    int captureHintPeeks = 0;
    int interactionFocus = 0;
    int textFocus = 0;
    int holds = 0;

    bool requestPassivePeek() override { return passivePeek(); }
    bool requestCaptureHintPeek() override
    {
        ++captureHintPeeks;
        return captureHintPeek();
    }
    void requestInteractionFocus() override { ++interactionFocus; }
    void requestTextFocus() override { ++textFocus; }
    void beginReminderInteraction() override { ++holds; }
    void endReminderInteraction() override { --holds; }
};

} // namespace pinwell::test
