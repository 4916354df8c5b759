#include "NotchViewModel.h"

#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

NotchViewModel::NotchViewModel(Services services, QObject* parent)
    : QObject(parent), m_repository(services.repository), m_preferences(services.preferences),
      m_notificationService(services.notificationService), m_contentAccess(services.contentAccess),
      m_clock(services.clock), m_files(services.files), m_localize(std::move(services.localize)),
      m_playSound(std::move(services.playSound)),
      m_leaveItThereApps(std::move(services.leaveItThereApps)),
      m_leaveItThereItems(services.leaveItThereItems),
      m_makeFileBookmark(std::move(services.makeFileBookmark)),
      m_makeFileShelfStore(std::move(services.makeFileShelfStore)),
      m_requireFramerProjectForCapture(services.requireFramerProjectForCapture),
      m_refreshFileManagerSelectionAtCapture(services.refreshFileManagerSelectionAtCapture),
      m_noteReading(NoteReading::Services{m_preferences, m_clock, std::move(services.calendar),
                                          std::move(services.timeZone)}),
      m_captureResolutionTask(m_clock), m_saveConfirmationTask(m_clock), m_editorFocusTask(m_clock),
      m_cues(std::make_unique<CueOperations>(
          CueOperations::Services{m_repository, m_preferences, m_notificationService,
                                  m_contentAccess, m_clock, m_localize, services.previewStore},
          static_cast<CueFollowUps&>(*this)))
{
    PinwellContext place;
    place.createdAt = m_clock.now();
    m_pill.setCurrentContext(place);
    forwardPillSignals();
    m_previews = std::make_unique<LinkPreviews>(
        LinkPreviews::Services{*m_cues, services.previewStore, std::move(services.previewFetcher)});
    m_reminders =
        std::make_unique<CueReminders>(CueReminders::Services{*m_cues, m_notificationService});
    m_saving = std::make_unique<SaveStatus>(*m_cues, [this] { retryFailedSave(); });
    m_waking = std::make_unique<CueWaking>(
        CueWaking::Services{*m_cues, m_repository, m_notificationService, m_clock,
                            [this](const QString& english, const QString& description) {
                                return withDescription(english, description);
                            },
                            [this] { m_pillWaking->refreshForCurrentContext(); }});
    m_pillWaking = std::make_unique<PillWaking>(PillWaking::Services{
        m_pill, *m_waking, *m_cues, *m_saving, m_preferences, m_panelRequests, m_clock, m_playSound,
        [this](const QString& english) { return localized(english); }, [this] { dismiss(); },
        [this](const PinwellContext& place) { openComposer(place, true); }});
    m_checklist = std::make_unique<ChecklistDraft>();
    connect(m_saving.get(), &SaveStatus::isSavingChanged, m_checklist.get(),
            [this] { m_checklist->setLocked(m_saving->isSaving()); });
}

NotchViewModel::~NotchViewModel() = default;

void NotchViewModel::applyContextObservation(const ContextObservation& observation)
{
    m_pillWaking->observe(observation);
    rememberLinkCapturePreference(m_pill.currentContext());
    m_pillWaking->refreshForCurrentContext();
    evaluateCaptureHint(observation);
}

void NotchViewModel::dismiss()
{
    setLeaveItThereConfirmation(std::nullopt);
    setShowsFileShelf(false);
    m_pill.setIsCaptureHint(false);
    m_captureHintOrigin.reset();
    m_captureResolutionTask.cancel();
    ++m_captureResolutionGeneration;
    setIsResolvingCaptureContext(false);
    m_captureSessionID = QUuid::createUuid();
    m_saveConfirmationTask.cancel();
    m_pillWaking->rest();
    setValidationMessage(std::nullopt);
}

void NotchViewModel::forwardPillSignals()
{
    connect(&m_pill, &PillState::stateChanged, this, &NotchViewModel::stateChanged);
    connect(&m_pill, &PillState::displayStateChanged, this, &NotchViewModel::displayStateChanged);
    connect(&m_pill, &PillState::currentContextChanged, this,
            &NotchViewModel::currentContextChanged);
    connect(&m_pill, &PillState::presentedCueIDsChanged, this,
            &NotchViewModel::presentedCueIDsChanged);
    connect(&m_pill, &PillState::reminderChanged, this, &NotchViewModel::reminderChanged);
    connect(&m_pill, &PillState::contextMatchChanged, this, &NotchViewModel::contextMatchChanged);
    connect(&m_pill, &PillState::trayCueCountChanged, this, &NotchViewModel::trayCueCountChanged);
    connect(&m_pill, &PillState::isPeekHoveredChanged, this, &NotchViewModel::isPeekHoveredChanged);
    connect(&m_pill, &PillState::isCaptureHintChanged, this, &NotchViewModel::isCaptureHintChanged);
}

CueWindowModel NotchViewModel::windowModel()
{
    return {*m_cues,          *m_previews,     *m_reminders, *m_saving,
            m_windowRequests, m_browserAccess, *this};
}

template <typename T>
bool NotchViewModel::publish(T& field, const T& value, void (NotchViewModel::*signal)())
{
    if (field == value)
        return false;
    field = value;
    emit(this->*signal)();
    return true;
}

QDateTime NotchViewModel::now() const
{
    return m_clock.now();
}

QString NotchViewModel::localized(const QString& english) const
{
    return m_localize ? m_localize(english) : english;
}

QString NotchViewModel::withDescription(const QString& englishTemplate,
                                        const QString& description) const
{
    return filledTemplate(localized(englishTemplate), {localized(description)});
}

ReminderReconciling* NotchViewModel::reconciling() const
{
    return dynamic_cast<ReminderReconciling*>(&m_notificationService);
}

AppContextProfile NotchViewModel::captureProfile(const PinwellContext& place) const
{
    return AppContextProfile::profile(place.applicationId, m_requireFramerProjectForCapture,
                                      m_refreshFileManagerSelectionAtCapture);
}

QString NotchViewModel::captureRequirementText(const AppContextProfile& profile) const
{
    return profile.readerFamily == AppContextProfile::ReaderFamily::fileManagerFolder
               ? QStringLiteral("File manager context unavailable. Draft kept.")
               : QStringLiteral("Project not detected. Draft kept.");
}

const Continuation* NotchViewModel::findCue(const QUuid& cueID) const
{
    return m_cues->findCue(cueID);
}

platform::Result<QByteArray, QString> NotchViewModel::makeFileBookmark(const QUrl& url) const
{
    if (m_makeFileBookmark)
        return m_makeFileBookmark(url);
    auto made = FileBookmarkService::makeBookmark(url, m_files);
    if (made.isError())
        return platform::fail(FileBookmarkService::message(
            made.error(), [this](const QString& english) { return localized(english); }));
    return platform::ok(std::move(made).value());
}

// ---- Published setters. ----

void NotchViewModel::setShowsFileShelf(bool value)
{
    publish(m_showsFileShelf, value, &NotchViewModel::showsFileShelfChanged);
}

void NotchViewModel::setFileShelfViewportHeight(double value)
{
    publish(m_fileShelfViewportHeight, value, &NotchViewModel::fileShelfViewportHeightChanged);
}

void NotchViewModel::setNoteDraft(const QString& value)
{
    const QString previous = m_noteDraft;
    publish(m_noteDraft, value, &NotchViewModel::noteDraftChanged);
    noteDraftDidChange(previous);
}

void NotchViewModel::setLinkDraft(const QString& value)
{
    const QString previous = m_linkDraft;
    publish(m_linkDraft, value, &NotchViewModel::linkDraftChanged);
    linkDraftDidChange(previous);
}

void NotchViewModel::setLinkMessageDraft(const QString& value)
{
    publish(m_linkMessageDraft, value, &NotchViewModel::linkMessageDraftChanged);
}

void NotchViewModel::setLeaveIcon(LeaveIcon value)
{
    publish(m_leaveIcon, value, &NotchViewModel::leaveIconChanged);
}

void NotchViewModel::setValidationMessage(const std::optional<QString>& value)
{
    publish(m_validationMessage, value, &NotchViewModel::validationMessageChanged);
}

void NotchViewModel::setFileMessageDraft(const QString& value)
{
    publish(m_fileMessageDraft, value, &NotchViewModel::fileMessageDraftChanged);
}

void NotchViewModel::setDiagnosticsEnabled(bool value)
{
    publish(m_diagnosticsEnabled, value, &NotchViewModel::diagnosticsEnabledChanged);
}

void NotchViewModel::setDiagnosticText(const QString& value)
{
    publish(m_diagnosticText, value, &NotchViewModel::diagnosticTextChanged);
}

// ---- Internal setters of read-only published state. ----

void NotchViewModel::setCaptureContext(const std::optional<PinwellContext>& place)
{
    if (m_captureContext.has_value() == place.has_value() &&
        (!place || *m_captureContext == *place))
        return;
    m_captureContext = place;
    emit captureContextChanged();
}

void NotchViewModel::setIsResolvingCaptureContext(bool value)
{
    publish(m_isResolvingCaptureContext, value, &NotchViewModel::isResolvingCaptureContextChanged);
}

void NotchViewModel::setSelectedWakeScope(PinWellScope scope)
{
    publish(m_selectedWakeScope, scope, &NotchViewModel::selectedWakeScopeChanged);
}

void NotchViewModel::setLeaveItThereConfirmation(const std::optional<LeaveItThereTarget>& target)
{
    publish(m_leaveItThereConfirmation, target, &NotchViewModel::leaveItThereConfirmationChanged);
}

void NotchViewModel::setFileDraftURL(const std::optional<QUrl>& url)
{
    publish(m_fileDraftURL, url, &NotchViewModel::fileDraftURLChanged);
}

void NotchViewModel::setFileDraftAttachments(const QList<FileAttachment>& attachments)
{
    publish(m_fileDraftAttachments, attachments, &NotchViewModel::fileDraftAttachmentsChanged);
}

void NotchViewModel::setFileShelfArrivalIDs(const QSet<QUuid>& ids)
{
    publish(m_fileShelfArrivalIDs, ids, &NotchViewModel::fileShelfArrivalIDsChanged);
}

} // namespace pinwell
