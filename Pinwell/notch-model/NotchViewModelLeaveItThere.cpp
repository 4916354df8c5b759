// Notes that ask to be left at another place ("when I open Figma, check the comments").
#include "NotchViewModel.h"

#include "Pinwell/language-engine/LeaveItThere.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/services/LeaveItThereItems.h"

#include <QCoreApplication>
#include <QPointer>

namespace pinwell {

namespace {

QString preparedText(QString text)
{
    return text.replace(QChar(0x2019), QChar(u'\''));
}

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

// Runs `work` on the main thread later; the finder calls its completions on a thread of its own.
void onMainThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

const QList<LeaveItThereApp>& NotchViewModel::liveLeaveItThereApps()
{
    const QDateTime current = now();
    if (!m_liveLeaveItThereApps || m_liveLeaveItThereApps->read > current ||
        m_liveLeaveItThereApps->read.secsTo(current) >= liveApplicationsSeconds)
        m_liveLeaveItThereApps = LiveApplications{
            m_leaveItThereApps ? m_leaveItThereApps() : QList<LeaveItThereApp>{}, current};
    return m_liveLeaveItThereApps->apps;
}

std::optional<LeaveItThereMatch> NotchViewModel::parseLeaveItThere()
{
    if (!LeaveItThere::matchesSentencePattern(preparedText(m_drafts->noteDraft())))
        return std::nullopt;
    const QList<LeaveItThereApp> applications = liveLeaveItThereApps();
    LeaveItThereItemFinder finder;
    if (m_leaveItThereItems) {
        QPointer<NotchViewModel> self(this);
        LeaveItThereItemFinding* items = m_leaveItThereItems;
        finder = [self, items](const QString& name, LeaveItThereItemKind kind) {
            const auto answer = items->lookup(name, kind, false, [self] {
                onMainThread([self] {
                    if (self)
                        self->raiseLeaveItThereItemsRevision();
                });
            });
            return answer.value_or(LeaveItThereItemLookup::none());
        };
    }
    const auto parsed = LeaveItThere::parse(m_drafts->noteDraft(), applications, finder);
    const auto* found = std::get_if<LeaveItThere::Parsed::Found>(&parsed.value);
    if (!found)
        return std::nullopt;
    return LeaveItThereMatch{found->target, TextRange{found->name.location, found->name.length}};
}

void NotchViewModel::raiseLeaveItThereItemsRevision()
{
    ++m_leaveItThereItemsRevision;
    emit leaveItThereItemsRevisionChanged();
}

// The press-again rule: the first press explains, a second press with the same text saves the
// note here after all.
bool NotchViewModel::pressAgainToLeaveHere(const QString& message)
{
    if (m_leaveItThereUnknownDraft == m_drafts->noteDraft()) {
        m_leaveItThereUnknownDraft.reset();
        return false;
    }
    m_leaveItThereUnknownDraft = m_drafts->noteDraft();
    setValidationMessage(message);
    return true;
}

bool NotchViewModel::submitLeaveItThere()
{
    if (!LeaveItThere::matchesSentencePattern(preparedText(m_drafts->noteDraft()))) {
        m_leaveItThereUnknownDraft.reset();
        return false;
    }
    const QList<LeaveItThereApp> applications =
        m_leaveItThereApps ? m_leaveItThereApps() : QList<LeaveItThereApp>{};
    LeaveItThereItemFinder finder;
    if (m_leaveItThereItems) {
        LeaveItThereItemFinding* items = m_leaveItThereItems;
        finder = [items](const QString& name, LeaveItThereItemKind kind) {
            return items->lookup(name, kind, true, {}).value_or(LeaveItThereItemLookup::none());
        };
    }
    const LeaveItThereResult result =
        LeaveItThere::resolve(m_drafts->noteDraft(), applications, finder);

    switch (result.kind()) {
    case LeaveItThereResult::Kind::destination: {
        const auto& destination = std::get<LeaveItThereResult::Destination>(result.value);
        m_leaveItThereUnknownDraft.reset();
        if (destination.target.kind() == LeaveItThereTarget::Kind::website && m_places &&
            !m_places->leaveItThereWebsitesAvailable()) {
            setValidationMessage(QStringLiteral(
                "Turn on webpage recognition in Settings to leave a cue on a website."));
            return true;
        }
        if (m_saving->isSaving() || refuseWhileSaveFailed())
            return true;
        m_noteReading.reminder().clear();
        m_leaveItThereDestination = destination.target;
        prepareCueForSave(ContinuationPayload::note(destination.note),
                          destinationScope(destination.target));
        m_leaveItThereDestination.reset();
        return true;
    }
    case LeaveItThereResult::Kind::unknownItem: {
        const bool several = std::get<LeaveItThereResult::UnknownItem>(result.value).several;
        if (!several && m_leaveItThereItems) {
            QPointer<NotchViewModel> self(this);
            const QString text = m_drafts->noteDraft();
            const QUuid session = m_captureSessionID;
            const bool started = m_leaveItThereItems->requestAccessIfNeeded([self, text, session] {
                onMainThread([self, text, session] {
                    if (!self || self->m_drafts->noteDraft() != text ||
                        self->m_captureSessionID != session)
                        return;
                    self->raiseLeaveItThereItemsRevision();
                    self->saveNoteDraft();
                });
            });
            if (started) {
                m_leaveItThereUnknownDraft.reset();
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
        m_leaveItThereUnknownDraft.reset();
        setValidationMessage(localized(QStringLiteral("Add what to do in {0}."))
                                 .replace(QStringLiteral("{0}"), destinationName(target)));
        return true;
    }
    case LeaveItThereResult::Kind::none:
        m_leaveItThereUnknownDraft.reset();
        return false;
    case LeaveItThereResult::Kind::unknownPlace:
        if (LeaveItThere::isNearMissPlace(m_drafts->noteDraft(), applications))
            return pressAgainToLeaveHere(
                QStringLiteral("Couldn’t find that app or website. Press again to leave it here."));
        m_leaveItThereUnknownDraft.reset();
        return false;
    }
    return false;
}

} // namespace pinwell
