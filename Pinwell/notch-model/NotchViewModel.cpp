/*
 * Builds the parts behind the pill, wires them to each other and republishes the pill's state as
 * signals of its own. The constructor hands each part references to the parts it works on, plus
 * callbacks into this object for what must be looked up at the time of the call. At run time an
 * observed place passes through the waking, autofill and capture hint parts, while results of
 * saving and of resolving the capture place come back through signals. The parts share the pill
 * state, the capture place and an id for the current opening, which dismissing replaces so that
 * work begun for an earlier opening can be told apart.
 */
#include "NotchViewModel.h"

#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

// Several initializers read members such as m_preferences, m_clock and m_localize instead of the
// arguments, so the class must declare those before m_noteReading, m_editorFocusTask and m_cues.
// In the body the order of creation matters too: a part passed as a dereferenced pointer must
// already exist, while a part named only inside a lambda may be created later, since the lambda
// reads the pointer when it is called.
NotchViewModel::NotchViewModel(Services services, QObject* parent)
    : QObject(parent), m_repository(services.repository), m_preferences(services.preferences),
      m_notificationService(services.notificationService), m_contentAccess(services.contentAccess),
      m_clock(services.clock), m_files(services.files), m_localize(std::move(services.localize)),
      m_playSound(std::move(services.playSound)),
      m_requireFramerProjectForCapture(services.requireFramerProjectForCapture),
      m_refreshFileManagerSelectionAtCapture(services.refreshFileManagerSelectionAtCapture),
      m_noteReading(NoteReading::Services{.preferences = m_preferences,
                                          .clock = m_clock,
                                          .calendar = std::move(services.calendar),
                                          .timeZone = std::move(services.timeZone)}),
      m_editorFocusTask(m_clock),
      m_cues(std::make_unique<CueOperations>(
          CueOperations::Services{.repository = m_repository,
                                  .preferences = m_preferences,
                                  .notificationService = m_notificationService,
                                  .contentAccess = m_contentAccess,
                                  .clock = m_clock,
                                  .localize = m_localize,
                                  .previewStore = services.previewStore},
          static_cast<CueFollowUps&>(*this)))
{
    // The pill starts with a place that carries only a creation time. It is set before the signals
    // are forwarded, so this first value is not announced by this object.
    PinwellContext place;
    place.createdAt = m_clock.now();
    m_pill.setCurrentContext(place);
    forwardPillSignals();
    // Given the same store as the cue operations above, so both work on one set of stored
    // previews. The fetcher is moved out of the services here and cannot be used further down.
    m_previews = std::make_unique<LinkPreviews>(
        LinkPreviews::Services{.cues = *m_cues,
                               .store = services.previewStore,
                               .fetcher = std::move(services.previewFetcher)});
    // The composer save is created further down, so a retry must not be asked for until the
    // constructor is through.
    m_saving = std::make_unique<SaveStatus>(*m_cues, [this] { m_composerSave->retry(); });
    m_waking = std::make_unique<CueWaking>(
        CueWaking::Services{.cues = *m_cues,
                            .repository = m_repository,
                            .notificationService = m_notificationService,
                            .clock = m_clock});
    // A cue coming due changes what the pill should show although the place is the same, so the
    // pill is refreshed without waiting for a new observation.
    connect(m_waking.get(), &CueWaking::nextCueCameDue, this,
            [this] { m_pillWaking->refreshForCurrentContext(); });
    m_reminders = std::make_unique<CueReminders>(CueReminders::Services{
        .cues = *m_cues, .notificationService = m_notificationService, .waking = *m_waking});
    // Its localize callback goes through localized(), which falls back to the English text. Parts
    // that are given m_localize directly may receive an empty function.
    m_pillWaking = std::make_unique<PillWaking>(PillWaking::Services{
        .pill = m_pill,
        .waking = *m_waking,
        .cues = *m_cues,
        .saving = *m_saving,
        .preferences = m_preferences,
        .panel = m_panelRequests,
        .clock = m_clock,
        .playSound = m_playSound,
        .localize = [this](const QString& english) { return localized(english); },
        .dismiss = [this] { dismiss(); },
        .openComposer = [this](const PinwellContext& place) { openComposer(place, true); }});
    m_checklist = std::make_unique<ChecklistDraft>();
    // The hint asks about drafts of all the listed kinds, not just the one on screen: a file draft
    // counts even when the note is empty. The drafts part is created just below, so the callback
    // must not run before then.
    m_captureHint = std::make_unique<CaptureHint>(CaptureHint::Services{
        .preferences = m_preferences,
        .clock = m_clock,
        .pill = m_pill,
        .saving = *m_saving,
        .cues = *m_cues,
        .panel = m_panelRequests,
        .pillWaking = *m_pillWaking,
        .composerHoldsDraft = [this] {
            return !m_drafts->noteDraft().isEmpty() || !m_drafts->linkDraft().isEmpty() ||
                   !m_drafts->linkMessageDraft().isEmpty() ||
                   composerHasDraft(AttachmentType::checklist) ||
                   m_drafts->fileDraftURL().has_value();
        }});
    m_drafts = std::make_unique<ComposerDrafts>(
        ComposerDrafts::Services{.files = m_files,
                                 .localize = m_localize,
                                 .makeFileBookmark = std::move(services.makeFileBookmark),
                                 .makeFileShelfStore = std::move(services.makeFileShelfStore)});
    connect(m_drafts.get(), &ComposerDrafts::noteDraftEdited, this,
            &NotchViewModel::noteDraftDidChange);
    m_leaveItThere = std::make_unique<LeaveItThereReading>(
        LeaveItThereReading::Services{.clock = m_clock,
                                      .applications = std::move(services.leaveItThereApps),
                                      .items = services.leaveItThereItems});
    // Takes references to most of the parts above, so it has to be created after them. The capture
    // place, the opening id and the shortfall come as callbacks because they can change between
    // one save and the next.
    m_composerSave = std::make_unique<ComposerSave>(ComposerSave::Services{
        .repository = m_repository,
        .preferences = m_preferences,
        .notificationService = m_notificationService,
        .cues = *m_cues,
        .saving = *m_saving,
        .reminders = *m_reminders,
        .previews = *m_previews,
        .waking = *m_waking,
        .pillWaking = *m_pillWaking,
        .pill = m_pill,
        .leaveItThere = *m_leaveItThere,
        .drafts = *m_drafts,
        .noteReading = m_noteReading,
        .clock = m_clock,
        .localize = m_localize,
        .playSound = m_playSound,
        .showMessage =
            [this](const std::optional<QString>& message) { setValidationMessage(message); },
        .capturePlace =
            [this] { return m_captureContext ? *m_captureContext : m_pill.currentContext(); },
        .filePlace = [this](const PinwellContext& place) { return fileDraftContext(place); },
        .captureShortfall = [this](const PinwellContext& place) -> std::optional<QString> {
            // No text means the place meets its profile's requirement; otherwise the text says
            // what is lacking. It is English and not translated here.
            const AppContextProfile profile = captureProfile(place);
            if (meetsCaptureRequirement(place, profile))
                return std::nullopt;
            return captureRequirementText(profile);
        },
        .opening = [this] { return m_captureSessionID; },
        .dismiss = [this] { dismiss(); }});
    connect(m_composerSave.get(), &ComposerSave::cueStored, this,
            &NotchViewModel::recordLocalCompletion);
    connect(m_composerSave.get(), &ComposerSave::draftSaved, this,
            &NotchViewModel::resetDraftsAfterSave);
    m_captureResolution = std::make_unique<CaptureResolution>(CaptureResolution::Services{
        .clock = m_clock, .pill = m_pill, .opening = [this] { return m_captureSessionID; }});
    connect(m_captureResolution.get(), &CaptureResolution::started, this,
            [this] { setValidationMessage(std::nullopt); });
    connect(m_captureResolution.get(), &CaptureResolution::resolved, this,
            [this](const PinwellContext& place) {
                // The resolved place becomes both the capture place and the pill's current one, so
                // the two agree before the message is cleared. When resolving gives up, neither is
                // changed and only the message is set.
                setCaptureContext(place);
                m_pill.setCurrentContext(place);
                setValidationMessage(std::nullopt);
            });
    connect(m_captureResolution.get(), &CaptureResolution::gaveUp, this,
            [this](const AppContextProfile& profile) {
                setValidationMessage(captureRequirementText(profile));
            });
    m_linkAutofill = std::make_unique<LinkAutofill>(LinkAutofill::Services{
        .drafts = *m_drafts,
        .isOpen =
            [this](const QUuid& openingID) {
                // An answer belongs to the composer only if its opening is still the current one
                // and the pill is still expanded. If autofill began under id A and dismiss() has
                // since set id B, this is false even when the pill has been expanded again.
                return m_captureSessionID == openingID &&
                       m_pill.displayState() == NotchDisplayState::expanded;
            },
        .showsLinkForm =
            [this] {
                // The pointer is null in any state other than attaching, so the type is read only
                // when there is one.
                const auto* attaching = std::get_if<NotchState::Attaching>(&m_pill.state().value);
                return attaching && attaching->type == AttachmentType::link;
            }});
    // The lock follows changes of the saving state, so the checklist cannot drift from it while a
    // save is running. With the checklist as the receiver, the connection ends when the checklist
    // is destroyed.
    connect(m_saving.get(), &SaveStatus::isSavingChanged, m_checklist.get(),
            [this] { m_checklist->setLocked(m_saving->isSaving()); });
}

NotchViewModel::~NotchViewModel() = default;

// Both parts must get the same answers as this object, so the pointer is changed in all three
// places together.
void NotchViewModel::setPlaceQueries(PlaceQueries* answers)
{
    m_places = answers;
    m_linkAutofill->setPlaceQueries(answers);
    m_captureResolution->setPlaceQueries(answers);
}

// The order matters: the observation is taken in first, then autofill reads the pill's current
// place, and the capture hint is judged last, after the pill has been refreshed.
void NotchViewModel::applyContextObservation(const ContextObservation& observation)
{
    m_pillWaking->observe(observation);
    m_linkAutofill->rememberPreference(m_pill.currentContext());
    m_pillWaking->refreshForCurrentContext();
    m_captureHint->evaluate(observation);
}

// Ends the current opening: confirmations, the capture hint and a running resolution are dropped
// before the pill is put to rest. Draft texts are not cleared here; of the drafts, only the file
// shelf is closed.
void NotchViewModel::dismiss()
{
    m_leaveItThere->setLeaveItThereConfirmation(std::nullopt);
    m_drafts->setShowsFileShelf(false);
    m_pill.setIsCaptureHint(false);
    m_captureHint->forgetOrigin();
    m_captureResolution->cancel();
    // A fresh id makes comparisons with the old one fail, so late answers for the opening that
    // just ended are not taken for the next one.
    m_captureSessionID = QUuid::createUuid();
    m_composerSave->cancelConfirmation();
    m_pillWaking->rest();
    setValidationMessage(std::nullopt);
}

// Signals are connected straight to signals, so listeners need to know only this object. A new
// pill signal that they need has to be added here as well, or it will not reach them.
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

// The window model refers to parts that this object owns, so it must not be used after this object
// is gone.
CueWindowModel NotchViewModel::windowModel()
{
    return {*m_cues,          *m_previews,     *m_reminders, *m_saving,
            m_windowRequests, m_browserAccess, *this};
}

QDateTime NotchViewModel::now() const
{
    return m_clock.now();
}

// Calling an empty std::function throws, so without a translator the English text is returned as
// it is.
QString NotchViewModel::localized(const QString& english) const
{
    return m_localize ? m_localize(english) : english;
}

// The description is English too and is translated on its own before it is put into the translated
// template.
QString NotchViewModel::withDescription(const QString& englishTemplate,
                                        const QString& description) const
{
    return filledTemplate(localized(englishTemplate), {localized(description)});
}

// Only the application id of the place counts. The two flags are those given at construction, so
// both callers judge a place by the same rules.
AppContextProfile NotchViewModel::captureProfile(const PinwellContext& place) const
{
    return AppContextProfile::profile(place.applicationId, m_requireFramerProjectForCapture,
                                      m_refreshFileManagerSelectionAtCapture);
}

QString NotchViewModel::captureRequirementText(const AppContextProfile& profile) const
{
    // Any profile that is not a file manager folder gets the project text, including reader
    // families added later.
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
    // Presence is compared first, so the values are read only when both exist. Two empty places
    // count as equal and emit nothing; going from empty to a place, or back, stores the value and
    // emits the signal.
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
