#pragma once

#include <QUuid>

namespace pinwell {

// What the pill and the windows ask of the program around them: windows to open, the file
// picker, and the pill held open while a dialog opened from it is up. The app answers every
// request (AppCoordinatorWindowRequests.cpp says who reacts to each).
class WindowRequests {
public:
    virtual ~WindowRequests() = default;

    virtual void requestOpenDashboard() = 0;
    // The dashboard showing one cue.
    virtual void requestOpenContinuation(const QUuid& cueID) = 0;
    virtual void requestOpenSettings() = 0;
    virtual void requestOpenShortcutSettings() = 0;
    virtual void requestOpenChecklistLibrary() = 0;
    // The composer opened with a copy of a saved checklist.
    virtual void requestReuseChecklist(const QUuid& cueID) = 0;
    // The file picker, whose files go to the open composer.
    virtual void requestFilePicker() = 0;
    // The pill stays open from the first call until the matching end.
    virtual void beginReminderInteraction() = 0;
    virtual void endReminderInteraction() = 0;
};

// Passes each request on to the answers set last; until some are set, a request does nothing.
class WindowRequestsRelay final : public WindowRequests {
public:
    void setAnswers(WindowRequests* answers) { m_answers = answers; }

    void requestOpenDashboard() override
    {
        if (m_answers)
            m_answers->requestOpenDashboard();
    }
    void requestOpenContinuation(const QUuid& cueID) override
    {
        if (m_answers)
            m_answers->requestOpenContinuation(cueID);
    }
    void requestOpenSettings() override
    {
        if (m_answers)
            m_answers->requestOpenSettings();
    }
    void requestOpenShortcutSettings() override
    {
        if (m_answers)
            m_answers->requestOpenShortcutSettings();
    }
    void requestOpenChecklistLibrary() override
    {
        if (m_answers)
            m_answers->requestOpenChecklistLibrary();
    }
    void requestReuseChecklist(const QUuid& cueID) override
    {
        if (m_answers)
            m_answers->requestReuseChecklist(cueID);
    }
    void requestFilePicker() override
    {
        if (m_answers)
            m_answers->requestFilePicker();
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
    WindowRequests* m_answers = nullptr;
};

} // namespace pinwell
