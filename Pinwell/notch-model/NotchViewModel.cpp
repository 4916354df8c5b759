#include "NotchViewModel.h"

#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

NotchViewModel::NotchViewModel(Services services, QObject* parent)
    : QObject(parent), m_repository(services.repository), m_preferences(services.preferences),
      m_notificationService(services.notificationService), m_contentAccess(services.contentAccess),
      m_clock(services.clock), m_files(services.files), m_localize(std::move(services.localize)),
      m_playSound(std::move(services.playSound)),
      m_requireFramerProjectForCapture(services.requireFramerProjectForCapture),
      m_refreshFileManagerSelectionAtCapture(services.refreshFileManagerSelectionAtCapture),
      m_noteReading(NoteReading::Services{m_preferences, m_clock, std::move(services.calendar),
                                          std::move(services.timeZone)}),
      m_editorFocusTask(m_clock),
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
    m_saving = std::make_unique<SaveStatus>(*m_cues, [this] { m_composerSave->retry(); });
    m_waking = std::make_unique<CueWaking>(
        CueWaking::Services{*m_cues, m_repository, m_notificationService, m_clock,
                            [this](const QString& english, const QString& description) {
                                return withDescription(english, description);
                            },
                            [this] { m_pillWaking->refreshForCurrentContext(); }});
    m_reminders = std::make_unique<CueReminders>(
        CueReminders::Services{*m_cues, m_notificationService, *m_waking});
    m_pillWaking = std::make_unique<PillWaking>(PillWaking::Services{
        m_pill, *m_waking, *m_cues, *m_saving, m_preferences, m_panelRequests, m_clock, m_playSound,
        [this](const QString& english) { return localized(english); }, [this] { dismiss(); },
        [this](const PinwellContext& place) { openComposer(place, true); }});
    m_checklist = std::make_unique<ChecklistDraft>();
    m_captureHint = std::make_unique<CaptureHint>(CaptureHint::Services{
        m_preferences, m_clock, m_pill, *m_saving, *m_cues, m_panelRequests, *m_pillWaking, [this] {
            return !m_drafts->noteDraft().isEmpty() || !m_drafts->linkDraft().isEmpty() ||
                   !m_drafts->linkMessageDraft().isEmpty() ||
                   composerHasDraft(AttachmentType::checklist) ||
                   m_drafts->fileDraftURL().has_value();
        }});
    m_drafts = std::make_unique<ComposerDrafts>(
        ComposerDrafts::Services{m_files, m_localize, std::move(services.makeFileBookmark),
                                 std::move(services.makeFileShelfStore)});
    connect(m_drafts.get(), &ComposerDrafts::noteDraftEdited, this,
            &NotchViewModel::noteDraftDidChange);
    m_leaveItThere = std::make_unique<LeaveItThereReading>(LeaveItThereReading::Services{
        m_clock, std::move(services.leaveItThereApps), services.leaveItThereItems});
    m_composerSave = std::make_unique<ComposerSave>(ComposerSave::Services{
        m_repository,
        m_preferences,
        m_notificationService,
        *m_cues,
        *m_saving,
        *m_reminders,
        *m_previews,
        *m_waking,
        *m_pillWaking,
        m_pill,
        *m_leaveItThere,
        *m_drafts,
        m_noteReading,
        m_clock,
        m_localize,
        m_playSound,
        [this](const std::optional<QString>& message) { setValidationMessage(message); },
        [this] { return m_captureContext ? *m_captureContext : m_pill.currentContext(); },
        [this](const PinwellContext& place) { return fileDraftContext(place); },
        [this](const PinwellContext& place) -> std::optional<QString> {
            const AppContextProfile profile = captureProfile(place);
            if (meetsCaptureRequirement(place, profile))
                return std::nullopt;
            return captureRequirementText(profile);
        },
        [this] { return m_captureSessionID; },
        [this](const Continuation& cue) { recordLocalCompletion(cue); },
        [this](AttachmentType type) { resetDraftsAfterSave(type); },
        [this] { dismiss(); }});
    m_captureResolution = std::make_unique<CaptureResolution>(
        CaptureResolution::Services{m_clock, m_pill, [this] { return m_captureSessionID; }});
    connect(m_captureResolution.get(), &CaptureResolution::started, this,
            [this] { setValidationMessage(std::nullopt); });
    connect(m_captureResolution.get(), &CaptureResolution::resolved, this,
            [this](const PinwellContext& place) {
                setCaptureContext(place);
                m_pill.setCurrentContext(place);
                setValidationMessage(std::nullopt);
            });
    connect(m_captureResolution.get(), &CaptureResolution::gaveUp, this,
            [this](const AppContextProfile& profile) {
                setValidationMessage(captureRequirementText(profile));
            });
    m_linkAutofill = std::make_unique<LinkAutofill>(LinkAutofill::Services{
        *m_drafts,
        [this](const QUuid& openingID) {
            return m_captureSessionID == openingID &&
                   m_pill.displayState() == NotchDisplayState::expanded;
        },
        [this] {
            const auto* attaching = std::get_if<NotchState::Attaching>(&m_pill.state().value);
            return attaching && attaching->type == AttachmentType::link;
        }});
    connect(m_saving.get(), &SaveStatus::isSavingChanged, m_checklist.get(),
            [this] { m_checklist->setLocked(m_saving->isSaving()); });
}

NotchViewModel::~NotchViewModel() = default;

void NotchViewModel::setPlaceQueries(PlaceQueries* answers)
{
    m_places = answers;
    m_linkAutofill->setPlaceQueries(answers);
    m_captureResolution->setPlaceQueries(answers);
}

void NotchViewModel::applyContextObservation(const ContextObservation& observation)
{
    m_pillWaking->observe(observation);
    m_linkAutofill->rememberPreference(m_pill.currentContext());
    m_pillWaking->refreshForCurrentContext();
    m_captureHint->evaluate(observation);
}

void NotchViewModel::dismiss()
{
    m_leaveItThere->setLeaveItThereConfirmation(std::nullopt);
    m_drafts->setShowsFileShelf(false);
    m_pill.setIsCaptureHint(false);
    m_captureHint->forgetOrigin();
    m_captureResolution->cancel();
    m_captureSessionID = QUuid::createUuid();
    m_composerSave->cancelConfirmation();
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

// ---- Published setters. ----

void NotchViewModel::setLeaveIcon(LeaveIcon value)
{
    publishChange(*this, m_leaveIcon, value, &NotchViewModel::leaveIconChanged);
}

void NotchViewModel::setValidationMessage(const std::optional<QString>& value)
{
    publishChange(*this, m_validationMessage, value, &NotchViewModel::validationMessageChanged);
}

void NotchViewModel::setDiagnosticsEnabled(bool value)
{
    publishChange(*this, m_diagnosticsEnabled, value, &NotchViewModel::diagnosticsEnabledChanged);
}

void NotchViewModel::setDiagnosticText(const QString& value)
{
    publishChange(*this, m_diagnosticText, value, &NotchViewModel::diagnosticTextChanged);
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

void NotchViewModel::setSelectedWakeScope(PinWellScope scope)
{
    publishChange(*this, m_selectedWakeScope, scope, &NotchViewModel::selectedWakeScopeChanged);
}

} // namespace pinwell
