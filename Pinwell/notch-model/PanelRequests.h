#pragma once

namespace pinwell {

// What the pill's controller and the views inside the pill ask of the panel that shows it: a
// peek, the keyboard, and the pill held open while a dialog opened from it is up. The panel's
// controller answers every request (NotchPanelControllerRequests.cpp).
class PanelRequests {
public:
    virtual ~PanelRequests() = default;

    // The passive peek of a woken cue shows now; false when the panel refuses.
    virtual bool requestPassivePeek() = 0;
    // The capture hint's peek shows now; false when the panel refuses.
    virtual bool requestCaptureHintPeek() = 0;
    // The pill takes the keyboard, or its text editor does.
    virtual void requestInteractionFocus() = 0;
    virtual void requestTextFocus() = 0;
    // The pill stays open from the first call until the matching end.
    virtual void beginReminderInteraction() = 0;
    virtual void endReminderInteraction() = 0;
};

// Passes each request on to the answers set last. Until some are set, a request does nothing:
// a woken cue still peeks in the controller's own state, and the capture hint does not show.
class PanelRequestsRelay final : public PanelRequests {
public:
    void setAnswers(PanelRequests* answers) { m_answers = answers; }
    PanelRequests* answers() const { return m_answers; }

    bool requestPassivePeek() override { return !m_answers || m_answers->requestPassivePeek(); }
    bool requestCaptureHintPeek() override
    {
        return m_answers && m_answers->requestCaptureHintPeek();
    }
    void requestInteractionFocus() override
    {
        if (m_answers)
            m_answers->requestInteractionFocus();
    }
    void requestTextFocus() override
    {
        if (m_answers)
            m_answers->requestTextFocus();
    }
    void beginReminderInteraction() override
    {
        if (m_answers)
            m_answers->beginReminderInteraction();
    }
    void endReminderInteraction() override
    {
        if (m_answers)
            m_answers->endReminderInteraction();
    }

private:
    PanelRequests* m_answers = nullptr;
};

} // namespace pinwell
