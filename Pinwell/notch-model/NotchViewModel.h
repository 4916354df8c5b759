#pragma once

#include "Pinwell/notch-model/PublishedValue.h"

#include "Pinwell/context/BrowserContextAccess.h"
#include "Pinwell/context/BrowserContextProvider.h"
#include "Pinwell/context/ContextObservation.h"
#include "Pinwell/context/ReturnVisitTracker.h"
#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/language-engine/LeaveItThereApp.h"
#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"
#include "Pinwell/language-engine/ReminderCalendar.h"
#include "Pinwell/model/AppContextProfile.h"
#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/DeletionCountdown.h"
#include "Pinwell/model/LeaveIcon.h"
#include "Pinwell/model/NotchDisplayState.h"
#include "Pinwell/model/NotchState.h"
#include "Pinwell/notch-model/CaptureHint.h"
#include "Pinwell/notch-model/CaptureResolution.h"
#include "Pinwell/notch-model/ChecklistDraft.h"
#include "Pinwell/notch-model/ComposerDrafts.h"
#include "Pinwell/notch-model/ComposerSave.h"
#include "Pinwell/notch-model/CueFollowUps.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueReminders.h"
#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/DelayedAction.h"
#include "Pinwell/notch-model/LeaveItThereReading.h"
#include "Pinwell/notch-model/LinkAutofill.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/notch-model/NotchModelTypes.h"
#include "Pinwell/notch-model/NoteReading.h"
#include "Pinwell/notch-model/PanelRequests.h"
#include "Pinwell/notch-model/PillRequests.h"
#include "Pinwell/notch-model/PillState.h"
#include "Pinwell/notch-model/PillWaking.h"
#include "Pinwell/notch-model/PlaceQueries.h"
#include "Pinwell/notch-model/SaveStatus.h"
#include "Pinwell/notch-model/TaskChain.h"
#include "Pinwell/notch-model/WindowRequests.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/services/PinwellNotificationScheduling.h"
#include "Pinwell/services/ReminderReconciling.h"
#include "Pinwell/services/ReminderReport.h"
#include "Pinwell/storage/ContinuationRepository.h"
#include "Pinwell/storage/CueSavedSound.h"
#include "Pinwell/storage/LinkPreviewStoring.h"
#include "Platform/Clock.h"
#include "Platform/FileBookmarks.h"
#include "Platform/Result.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace pinwell {

class FileShelfStore;
class LeaveItThereItemFinding;
class PinwellPreferences;

// The one controller behind the notch and most commands. It turns context observations into
// wakes and peeks, composer drafts into saved cues, and every command on a saved cue into work
// queued on its mutation chain, the only path to the cue repository. Views observe its published
// properties and call its operations; it reaches the notch panel, the windows and the
// coordinator only through the request interfaces they answer. Main thread only.
//
// Messages in `operationError` are kept as catalog keys, looked up whenever a view shows them.
// Those in `validationMessage` are English, and views translate them when they show them,
// except those built with an error's description or a name, which are stored ready to show.
class NotchViewModel : public QObject, private CueFollowUps, private PillRequests {
    Q_OBJECT

    // Capture hint.
    Q_PROPERTY(bool isCaptureHint READ isCaptureHint NOTIFY isCaptureHintChanged)
    // Notch state.
    Q_PROPERTY(pinwell::NotchState state READ state NOTIFY stateChanged)
    Q_PROPERTY(pinwell::NotchDisplayState displayState READ displayState NOTIFY displayStateChanged)
    Q_PROPERTY(int trayCueCount READ trayCueCount NOTIFY trayCueCountChanged)
    // Current place and reminder card.
    Q_PROPERTY(
        pinwell::PinwellContext currentContext READ currentContext NOTIFY currentContextChanged)
    Q_PROPERTY(std::optional<pinwell::Continuation> reminder READ reminder NOTIFY reminderChanged)
    Q_PROPERTY(pinwell::ContextMatch contextMatch READ contextMatch NOTIFY contextMatchChanged)
    Q_PROPERTY(bool isPeekHovered READ isPeekHovered NOTIFY isPeekHoveredChanged)
    // Composer layout.
    Q_PROPERTY(
        pinwell::LeaveIcon leaveIcon READ leaveIcon WRITE setLeaveIcon NOTIFY leaveIconChanged)
    Q_PROPERTY(pinwell::PinWellScope selectedWakeScope READ selectedWakeScope NOTIFY
                   selectedWakeScopeChanged)
    // Saving and errors.
    Q_PROPERTY(std::optional<QString> validationMessage READ validationMessage WRITE
                   setValidationMessage NOTIFY validationMessageChanged)
    Q_PROPERTY(std::optional<pinwell::PinwellContext> captureContext READ captureContext NOTIFY
                   captureContextChanged)
    // Diagnostics (nothing in the program turns them on).
    Q_PROPERTY(bool diagnosticsEnabled READ diagnosticsEnabled WRITE setDiagnosticsEnabled NOTIFY
                   diagnosticsEnabledChanged)
    Q_PROPERTY(QString diagnosticText READ diagnosticText WRITE setDiagnosticText NOTIFY
                   diagnosticTextChanged)
    // Woken cues.
    Q_PROPERTY(QList<QUuid> presentedCueIDs READ presentedCueIDs NOTIFY presentedCueIDsChanged)

public:
    // What the controller works with. Everything is owned by whoever builds the controller and
    // must outlive it.
    struct Services {
        ContinuationRepository& repository;
        PinwellPreferences& preferences;
        PinwellNotificationScheduling& notificationService;
        CueContentAccessing& contentAccess;
        platform::Clock& clock;
        // The file system facts behind bookmarks, file checks and shelf verification.
        const platform::FileBookmarks& files;
        // The language lookup: the English text in the chosen language.
        std::function<QString(const QString&)> localize;
        // Plays a cue sound.
        std::function<void(CueSavedSound)> playSound;
        // Without a store and a fetcher no preview is fetched, stored or loaded.
        LinkPreviewStoring* previewStore = nullptr;
        std::shared_ptr<const LinkPreviewFetching> previewFetcher;
        // The applications a leave-it-there sentence may name, and the named-item lookup.
        std::function<QList<LeaveItThereApp>()> leaveItThereApps;
        LeaveItThereItemFinding* leaveItThereItems = nullptr;
        // A bookmark of a chosen file, or the sentence saying why none could be made. Empty:
        // the bookmark service over `files`.
        std::function<platform::Result<QByteArray, QString>(const QUrl&)> makeFileBookmark;
        // The file shelf made when a drop arrives before one was attached. Empty: the shelf in
        // the program's data folder.
        std::function<std::unique_ptr<FileShelfStore>()> makeFileShelfStore;
        // The user's calendar and time zone now; empty: the system's.
        std::function<ReminderCalendar()> calendar;
        std::function<QTimeZone()> timeZone;
        // A Framer place must have its project read before capture; the file manager's
        // selection is read again at capture.
        bool requireFramerProjectForCapture = true;
        bool refreshFileManagerSelectionAtCapture = true;
    };

    static constexpr double editorFocusDelaySeconds = 0.08;
    static constexpr double setAsideMinimumSeconds = 30.0;

    // Touches no file, starts no work and observes nothing; the owner attaches the file shelf
    // and sets the request answers afterwards, and queues the first load.
    explicit NotchViewModel(Services services, QObject* parent = nullptr);
    ~NotchViewModel() override;

    // The panel that shows the pill answers its peeks and focus requests; until it does, every
    // request does nothing and every peek is refused.
    void setPanelRequests(PanelRequests* answers) { m_panelRequests.setAnswers(answers); }
    PanelRequests& panel() const { return m_panelRequests; }
    PanelRequests* panelRequests() const { return m_panelRequests.answers(); }
    // The app answers what the pill asks about the place in front; until it does, nothing is
    // asked (see PlaceQueries).
    void setPlaceQueries(PlaceQueries* answers);
    PlaceQueries* placeQueries() const { return m_places; }

    // The windows and the file picker the pill asks for; the app answers them. Until it does,
    // every request does nothing.
    void setWindowRequests(WindowRequests* answers) { m_windowRequests.setAnswers(answers); }
    WindowRequests& windowRequests() const { return m_windowRequests; }
    // What the dashboard, the inspector and settings work with, without the pill.
    CueWindowModel windowModel();

    // The commands on saved cues, their chain and the lists the windows show.
    CueOperations& cues() const { return *m_cues; }
    // The link previews and site icons the cards show.
    LinkPreviews& previews() const { return *m_previews; }
    // The system notifications of the cues' reminders and the report they give back.
    CueReminders& reminders() const { return *m_reminders; }
    // Whether a cue is being written, and the one a failed write keeps for Retry.
    SaveStatus& saving() const { return *m_saving; }
    // The composer's drafts written as new cues, and what follows each write.
    ComposerSave& composerSave() const { return *m_composerSave; }
    // The rows of the checklist being written.
    ChecklistDraft& checklist() const { return *m_checklist; }
    // The note, link and file drafts and the file shelf.
    ComposerDrafts& drafts() const { return *m_drafts; }
    // The address of the page in front offered as the link draft.
    LinkAutofill& linkAutofill() const { return *m_linkAutofill; }
    // Whether the link draft is a complete http or https address, one a save would take.
    bool linkDraftIsComplete() const;
    // The offer to leave a cue for the page just left in a browser.
    CaptureHint& captureHint() const { return *m_captureHint; }
    // The capture-time read of the place the composer opened at.
    CaptureResolution& captureResolution() const { return *m_captureResolution; }
    // The note read as a sentence that names another place.
    LeaveItThereReading& leaveItThere() const { return *m_leaveItThere; }
    // Which cues wake where and when: matches, visits, due reminders, return dates.
    CueWaking& waking() const { return *m_waking; }
    // How cues wake in the pill: the tray count, the woken cues, peeks, the reminder card and the
    // resting title.
    PillWaking& pillWaking() const { return *m_pillWaking; }
    // How much of the page in front can be read; the app keeps it current.
    BrowserContextAccess& browserAccess() const { return m_browserAccess; }

    // ---- Published state. ----

    bool isCaptureHint() const { return m_pill.isCaptureHint(); }
    const NotchState& state() const { return m_pill.state(); }
    NotchDisplayState displayState() const { return m_pill.displayState(); }
    int trayCueCount() const { return m_pill.trayCueCount(); }
    const PinwellContext& currentContext() const { return m_pill.currentContext(); }
    const std::optional<Continuation>& reminder() const { return m_pill.reminder(); }
    const ContextMatch& contextMatch() const { return m_pill.contextMatch(); }
    bool isPeekHovered() const { return m_pill.isPeekHovered(); }
    LeaveIcon leaveIcon() const { return m_leaveIcon; }
    void setLeaveIcon(LeaveIcon value);
    PinWellScope selectedWakeScope() const { return m_selectedWakeScope; }
    const std::optional<QString>& validationMessage() const { return m_validationMessage; }
    void setValidationMessage(const std::optional<QString>& value);
    const std::optional<PinwellContext>& captureContext() const { return m_captureContext; }
    bool diagnosticsEnabled() const { return m_diagnosticsEnabled; }
    void setDiagnosticsEnabled(bool value);
    const QString& diagnosticText() const { return m_diagnosticText; }
    void setDiagnosticText(const QString& value);
    const QList<QUuid>& presentedCueIDs() const { return m_pill.presentedCueIDs(); }

    // ---- State the views read without a change signal of its own. ----

    PinwellPreferences& preferences() const { return m_preferences; }
    // The services the composer's file views read files and reveal them through.
    const platform::FileBookmarks& fileBookmarks() const { return m_files; }
    platform::Clock& clock() const { return m_clock; }
    CueContentAccessing& contentAccess() const { return m_contentAccess; }
    AttachmentType lastComposerType() const { return m_lastComposerType; }
    bool resumedComposerDraft() const { return m_resumedComposerDraft; }
    const QUuid& captureSessionID() const { return m_captureSessionID; }

    // ---- The context feed and rest (NotchViewModel.cpp; the waking in PillWaking). ----

    // Every observation of the context engine, while the getting-started window is not shown.
    void applyContextObservation(const ContextObservation& observation);
    // Returns the notch to rest from any state; drafts, the woken cues and errors stay.
    void dismiss();

    // ---- Follow-ups of the cue operations (NotchViewModelCueFollowUps.cpp). ----

    QCoro::Task<void> rescheduleCueReminder(Continuation cue) override;
    void acknowledgeDueReminder(const Continuation& cue) override;
    // Dismisses the notch and asks the coordinator to show the cue.
    void openCueDetails(const QUuid& cueID);

    // ---- Initial load (NotchViewModelLoad.cpp). The first operation of the chain. ----

    // The cue operations' load, then the previews, the place icons and the reminders.
    QCoro::Task<void> loadCues();

    // ---- The composer (NotchViewModelComposer.cpp). ----

    std::optional<AttachmentType> preferredComposerType() const;
    // Sets the kept composer pass aside, so that the composer opens afresh at the next place;
    // and offers it back once the composer is closed again: its next opening resumes it.
    SetAsideComposerDraft setComposerDraftAside();
    void offerComposerDraftBack(const SetAsideComposerDraft& draft);
    void selectComposerType(AttachmentType type);
    bool beginEnteringNote();
    PinwellContext captureContextForComposer() const;
    void selectWakeScope(PinWellScope scope);
    bool composerHasDraft(AttachmentType type) const;
    // A file dropped in the file manager is left at the folder, not at the selected item.
    PinwellContext fileDraftContext(const PinwellContext& place) const;

    // ---- Opening the composer (NotchViewModelOpenComposer.cpp). ----

    // `resume` continues a kept draft (explicit requests); hover and click pass false.
    void openComposer(const PinwellContext& place, bool resume);

    // ---- Link autofill (LinkAutofill, NotchViewModelOpenComposer.cpp). ----

    // Called by the panel when it lets the notch expand.
    void stageLinkCapture();

    // ---- Checklist drafts and the checklist library (NotchViewModelChecklist.cpp). ----

    bool isDraftEmpty() const;
    void resetComposerDrafts();
    QList<Continuation> reusableChecklists() const;
    // English; the view looks it up.
    QString checklistLibraryStatus() const;
    bool reuseChecklist(const QUuid& cueID);
    bool openComposerWithChecklist(const QUuid& cueID);

    // ---- The note draft's reminder and completion (NoteReading, NotchViewModelComposer.cpp). ----

    const NoteReading& noteReading() const { return m_noteReading; }
    NaturalLanguageReminderResult naturalLanguageReminder() const
    {
        return m_noteReading.naturalLanguageReminder(m_drafts->noteDraft());
    }
    bool parseReminderText() const
    {
        return m_noteReading.analysis(m_drafts->noteDraft()).hasTemporalIntent;
    }
    void setReminderDraftDate(const QDateTime& date);
    const std::optional<QDateTime>& noteReminderDraft() const
    {
        return m_noteReading.reminder().date;
    }
    // Offered only while the note is being written and no cue is being saved.
    std::optional<QString> localCompletionSuggestion() const;
    bool dismissCompletionSuggestion();
    void recordLocalCompletion(const Continuation& cue);

    // ---- The four attach actions and the file shelf (NotchViewModelDrafts.cpp). ----

    // A command's note is stored under the command's identity (`identity`), once.
    void saveNoteDraft(const std::optional<QUuid>& identity = std::nullopt);
    void saveLinkDraft();
    void saveFileDraft();
    void saveChecklistDraft();
    bool attachShelfItems(const QList<FileAttachment>& items);

    // ---- File attachments of the draft (NotchViewModelFileAttachments.cpp). ----

    // Files offered to the open composer (drop target, file picker, shelf).
    bool acceptsFileDrop(const QList<QUrl>& urls);
    bool addFileAttachments(const QList<QUrl>& urls);
    void removeFileAttachment(const FileAttachment& attachment);
    void removeFirstFileAttachment();
    // Files dropped on the notch: they go to the shelf, and the composer switches to a file.
    bool acceptDroppedFiles(const QList<QUrl>& urls, QPointF point);

    // ---- Saving (ComposerSave; the scope in NotchViewModelComposer.cpp). ----

    // Saves the payload at the chosen wake scope, once that scope is available at the place.
    void saveComposerPayload(const ContinuationPayload& payload,
                             const std::optional<QUuid>& identity = std::nullopt);

    // ---- Leave it there (LeaveItThereReading, NotchViewModelLeaveItThere.cpp). ----

    // True when the note draft named another place and was handled here.
    bool submitLeaveItThere(const std::optional<QUuid>& identity);
    // The live reading of the draft for the inline place icon.
    std::optional<LeaveItThereMatch> parseLeaveItThere()
    {
        return m_leaveItThere->parse(m_drafts->noteDraft());
    }

    // ---- Opening the composer from the capture hint (NotchViewModelCaptureHint.cpp). ----

    void openComposerFromCaptureHint();

signals:
    void isCaptureHintChanged();
    void stateChanged();
    void displayStateChanged();
    void trayCueCountChanged();
    void currentContextChanged();
    void reminderChanged();
    void contextMatchChanged();
    void isPeekHoveredChanged();
    void leaveIconChanged();
    void selectedWakeScopeChanged();
    void validationMessageChanged();
    void captureContextChanged();
    void diagnosticsEnabledChanged();
    void diagnosticTextChanged();
    void presentedCueIDsChanged();
    // Something without a property of its own changed (a dismissed or newly learnt
    // completion): views that read it ask again.
    void changed();

private:
    // What follows in the pill when the cue operations change the cues.
    void cueWorkEnded() override;
    void cueTimesChanged() override;
    void cueRewritten(const Continuation& cue) override;
    void cueLeftWoken(const QUuid& cueID) override;
    void cuePresent(const QUuid& cueID) override;
    void forgetVisits(const QSet<QUuid>& cueIDs) override;
    void pendingCuesChanged() override;
    std::optional<LinkPreviewSnapshot> linkPreviewOf(const QUuid& cueID) const override;
    void linkPreviewRestored(const QUuid& cueID, const LinkPreviewSnapshot& preview) override;
    void cuesDeleted(const QSet<QUuid>& cueIDs) override;
    void linkPreviewsCleared() override;
    void allCueDataDeleted() override;
    QCoro::Task<void> reconcileReminders() override;

    // What the settings ask of the pill (NotchViewModelPillRequests.cpp).
    void previewCaptureHint() override;
    void languageChanged() override;
    void learnedPhrasesCleared() override;

    // Publishing: a value is assigned and announced only when it differs.

    // The pill state's announcements become the controller's own.
    void forwardPillSignals();
    QDateTime now() const;
    QString localized(const QString& english) const;
    AppContextProfile captureProfile(const PinwellContext& place) const;
    QString captureRequirementText(const AppContextProfile& profile) const;
    const Continuation* findCue(const QUuid& cueID) const;
    void setCaptureContext(const std::optional<PinwellContext>& place);
    void setSelectedWakeScope(PinWellScope scope);

    // Context feed.

    // Composer.
    void requestDeferredTextFocus(AttachmentType type);
    bool pressAgainToLeaveHere(const QString& message);
    void noteDraftDidChange();
    PinWellScope reusedChecklistScope(const Continuation& cue) const;

    // The English template translated, its "{0}" filled with a description (translated too).
    QString withDescription(const QString& englishTemplate, const QString& description) const;
    // After a save: the saved type's draft is cleared, and the composer next resumes a kept one.
    void resetDraftsAfterSave(AttachmentType type);

    // Services.
    ContinuationRepository& m_repository;
    PinwellPreferences& m_preferences;
    PinwellNotificationScheduling& m_notificationService;
    CueContentAccessing& m_contentAccess;
    platform::Clock& m_clock;
    const platform::FileBookmarks& m_files;
    std::function<QString(const QString&)> m_localize;
    std::function<void(CueSavedSound)> m_playSound;
    bool m_requireFramerProjectForCapture;
    bool m_refreshFileManagerSelectionAtCapture;

    bool m_hasRetainedDraftsAfterSave = false;

    // The composer opens at the capture hint's page.
    bool m_openingCaptureHintOrigin = false;

    // What the pill shows; the waking and the composer change it, the properties above forward it.
    PillState m_pill;

    // The note draft's reminder and completion.
    NoteReading m_noteReading;

    // Composer layout.
    LeaveIcon m_leaveIcon = LeaveIcon::place;
    AttachmentType m_lastComposerType = AttachmentType::note;
    bool m_resumedComposerDraft = false;
    bool m_openingSavedChecklist = false;
    PinWellScope m_selectedWakeScope = PinWellScope::application;

    // Saving and errors.
    std::optional<QString> m_validationMessage;
    std::optional<PinwellContext> m_captureContext;

    // Diagnostics.
    bool m_diagnosticsEnabled = false;
    QString m_diagnosticText = QStringLiteral("Waiting for display geometry…");

    // Timers, composer identities and the mutation chain.
    DelayedAction m_editorFocusTask;
    QUuid m_captureSessionID = QUuid::createUuid();
    QUuid m_editorFocusRequestID = QUuid::createUuid();

    mutable WindowRequestsRelay m_windowRequests;
    mutable PanelRequestsRelay m_panelRequests;
    PlaceQueries* m_places = nullptr;
    mutable BrowserContextAccess m_browserAccess;

    // Which cues wake where and when; its return dates wait on the cue operations' chain.
    std::unique_ptr<CueWaking> m_waking;
    // How they wake in the pill.
    std::unique_ptr<PillWaking> m_pillWaking;
    std::unique_ptr<CaptureHint> m_captureHint;
    // Last, so that they go first: their chains drop the queued work before the rest goes.
    std::unique_ptr<LinkPreviews> m_previews;
    std::unique_ptr<CueReminders> m_reminders;
    std::unique_ptr<SaveStatus> m_saving;
    std::unique_ptr<ComposerSave> m_composerSave;
    std::unique_ptr<ChecklistDraft> m_checklist;
    std::unique_ptr<ComposerDrafts> m_drafts;
    std::unique_ptr<LinkAutofill> m_linkAutofill;
    std::unique_ptr<CaptureResolution> m_captureResolution;
    std::unique_ptr<LeaveItThereReading> m_leaveItThere;
    std::unique_ptr<CueOperations> m_cues;
};

} // namespace pinwell
