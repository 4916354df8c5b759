#pragma once

namespace pinwell {

class BrowserContextAccess;
class CueOperations;
class CueReminders;
class LinkPreviews;
class PillRequests;
class SaveStatus;
class WindowRequests;

// What the windows (the dashboard, the inspector and settings) work with: the commands on saved
// cues and the lists they show, the link previews and site icons, the reminders' report, the
// state of the composer's save, how much of the page in front can be read, the requests they
// make of the program and the few the settings make of the pill. The pill's controller builds
// each piece and hands them out together; the windows never include the controller itself.
class CueWindowModel {
public:
    CueWindowModel(CueOperations& cues, LinkPreviews& previews, CueReminders& reminders,
                   SaveStatus& saving, WindowRequests& requests,
                   BrowserContextAccess& browserAccess, PillRequests& pill)
        : m_cues(&cues), m_previews(&previews), m_reminders(&reminders), m_saving(&saving),
          m_requests(&requests), m_browserAccess(&browserAccess), m_pill(&pill)
    {
    }

    CueOperations& cues() const { return *m_cues; }
    LinkPreviews& previews() const { return *m_previews; }
    CueReminders& reminders() const { return *m_reminders; }
    SaveStatus& saving() const { return *m_saving; }
    WindowRequests& windowRequests() const { return *m_requests; }
    BrowserContextAccess& browserAccess() const { return *m_browserAccess; }
    PillRequests& pill() const { return *m_pill; }

private:
    CueOperations* m_cues;
    LinkPreviews* m_previews;
    CueReminders* m_reminders;
    SaveStatus* m_saving;
    WindowRequests* m_requests;
    BrowserContextAccess* m_browserAccess;
    PillRequests* m_pill;
};

} // namespace pinwell
