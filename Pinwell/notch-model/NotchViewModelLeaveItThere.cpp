// Notes that ask to be left at another place ("when I open Figma, check the comments").
#include "NotchViewModel.h"

#include "Pinwell/language-engine/LeaveItThere.h"
#include "Pinwell/model/BrowserPageContext.h"

#include <QPointer>

namespace pinwell {

namespace {

// Handles a note that names another place to be left at: the draft is read, its place looked up,
// and the note submitted for that place. submitLeaveItThere returns true when it has dealt with
// the press, be it by submitting, by showing a message or by asking for access, and false when the
// note is to be treated as one for this place. destinationScope turns the target into the scope of
// the cue: a supported browser gets browser scope, folders and files get application scope.
PinWellScope destinationScope(const LeaveItThereTarget& target)
{
    switch (target.kind()) {
    case LeaveItThereTarget::Kind::website:
        return PinWellScope::website;
    case LeaveItThereTarget::Kind::application:
        return BrowserPageContext::isSupportedBrowser(
                   std::get<LeaveItThereTarget::Application>(target.value).applicationId)
                   ? PinWellScope::browser
                   : PinWellScope::application;
    case LeaveItThereTarget::Kind::folder:
    case LeaveItThereTarget::Kind::file:
        break;
    }
    return PinWellScope::application;
}

} // namespace

// The press-again rule: the first press explains, a second press with the same text saves the
// note here after all.
bool NotchViewModel::pressAgainToLeaveHere(const QString& message)
{
    if (!m_leaveItThere->isFirstPress(m_drafts->noteDraft()))
        return false;
    setValidationMessage(message);
    return true;
}

bool NotchViewModel::submitLeaveItThere(const std::optional<QUuid>& identity)
{
    // The sentence shape is tested before the applications are fetched, so an ordinary note leaves
    // early. The remembered press goes too, so it can't count towards a later sentence.
    if (!LeaveItThereReading::hasSentenceShape(m_drafts->noteDraft())) {
        m_leaveItThere->forgetPress();
        return false;
    }
    const QList<LeaveItThereApp> applications = m_leaveItThere->applications();
    const LeaveItThereResult result = m_leaveItThere->resolve(m_drafts->noteDraft(), applications);

    switch (result.kind()) {
    case LeaveItThereResult::Kind::destination: {
        const auto& destination = std::get<LeaveItThereResult::Destination>(result.value);
        m_leaveItThere->forgetPress();
        // Without m_places this check is passed over and the cue is submitted. Returning true
        // after the message keeps the caller from saving the note here.
        if (destination.target.kind() == LeaveItThereTarget::Kind::website && m_places &&
            !m_places->leaveItThereWebsitesAvailable()) {
            setValidationMessage(QStringLiteral(
                "Turn on webpage recognition in Settings to leave a cue on a website."));
            return true;
        }
        // Asked before the reminder reading is cleared, so a refused cue leaves that reading in
        // place. The press still counts as dealt with.
        if (m_composerSave->refusesNewCue())
            return true;
        m_noteReading.reminder().clear();
        m_composerSave->submit(ContinuationPayload::note(destination.note),
                               destinationScope(destination.target), destination.target, identity);
        return true;
    }
    case LeaveItThereResult::Kind::unknownItem: {
        const bool several = std::get<LeaveItThereResult::UnknownItem>(result.value).several;
        if (!several) {
            QPointer<NotchViewModel> self(this);
            const QString text = m_drafts->noteDraft();
            const QUuid session = m_captureSessionID;
            const bool started = m_leaveItThere->requestItemAccess([self, text, session, identity] {
                // The answer may arrive after the view model is gone, the text was edited or
                // another capture session began. It is then dropped, so it can't save a note other
                // than the one it was asked for.
                if (!self || self->m_drafts->noteDraft() != text ||
                    self->m_captureSessionID != session)
                    return;
                self->m_leaveItThere->raiseItemsRevision();
                self->saveNoteDraft(identity);
            });
            if (started) {
                // The access request takes the place of the explanation. With the press forgotten,
                // a lookup that fails again explains first and doesn't pass for a second press.
                m_leaveItThere->forgetPress();
                return true;
            }
        }
        return pressAgainToLeaveHere(
            several ? QStringLiteral("More than one folder or file has that name. Press again to "
                                     "leave it here.")
                    : QStringLiteral(
                          "Couldn’t find that folder or file. Press again to leave it here."));
    }
    case LeaveItThereResult::Kind::missingNote: {
        const auto& target = std::get<LeaveItThereResult::MissingNote>(result.value).target;
        m_leaveItThere->forgetPress();
        setValidationMessage(localized(QStringLiteral("Add what to do in {0}."))
                                 .replace(QStringLiteral("{0}"), target.name()));
        return true;
    }
    case LeaveItThereResult::Kind::none:
        m_leaveItThere->forgetPress();
        return false;
    case LeaveItThereResult::Kind::unknownPlace:
        // Only a near miss asks for a second press; with any other unknown place the note is
        // handed back at once.
        if (LeaveItThere::isNearMissPlace(m_drafts->noteDraft(), applications))
            return pressAgainToLeaveHere(
                QStringLiteral("Couldn’t find that app or website. Press again to leave it here."));
        m_leaveItThere->forgetPress();
        return false;
    }
    return false;
}

} // namespace pinwell
