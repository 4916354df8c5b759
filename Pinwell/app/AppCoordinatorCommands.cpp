// The "pinwell:" URL commands.
#include "Pinwell/app/AppCoordinator.h"

#include "Pinwell/app/DashboardWindowController.h"
#include "Pinwell/app/PillSurfaces.h"
#include "Pinwell/app/PinwellLink.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/RepositoryError.h"

#include <QPointer>

namespace pinwell {

// A second note sent while the first is being saved finds the first in the composer: it waits
// its turn instead of being refused. Notes sent one after another while the commands before them
// run wait together and are saved together; any other command comes between them.
void AppCoordinator::queueCapture(const QString& text, bool submit, std::optional<QUuid> identity,
                                  std::function<void(const QString&)> settled)
{
    if (submit) {
        if (!m_waitingNotes) {
            auto notes = std::make_shared<QList<WaitingNote>>();
            m_waitingNotes = notes;
            m_commands.enqueue([this, notes] {
                if (m_waitingNotes == notes)
                    m_waitingNotes.reset();
                return leaveTogether(*notes);
            });
        }
        m_waitingNotes->append({text, identity.value_or(QUuid()), std::move(settled)});
        return;
    }
    m_waitingNotes.reset();
    m_commands.enqueue([this, text, submit, identity, settled = std::move(settled)] {
        return captureThenSettle(text, submit, identity, settled);
    });
}

QCoro::Task<void> AppCoordinator::leaveTogether(QList<WaitingNote> notes)
{
    if (notes.size() == 1) {
        std::optional<QUuid> identity;
        if (!notes.constFirst().identity.isNull())
            identity = notes.constFirst().identity;
        co_await captureThenSettle(notes.constFirst().text, true, identity,
                                   notes.constFirst().settled);
        co_return;
    }
    for (WaitingNote& note : notes) {
        if (note.identity.isNull())
            note.identity = QUuid::createUuid();
    }
    const QStringList reasons = co_await saveNotesTogether(notes);
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (notes[i].settled)
            notes[i].settled(reasons.value(i));
    }
}

QCoro::Task<void> AppCoordinator::captureThenSettle(QString text, bool submit,
                                                    std::optional<QUuid> identity,
                                                    std::function<void(const QString&)> settled)
{
    QPointer<AppCoordinator> self(this);
    m_notSavedReason.reset();
    co_await waitForLauncherToYield(std::move(text), submit, identity);
    const QString reason = self ? self->m_notSavedReason.value_or(QString()) : QString();
    if (settled)
        settled(reason);
}

void AppCoordinator::handleURL(const QUrl& url, const QUuid& identity,
                               std::function<void(const QString&)> settled)
{
    const std::optional<PinwellLink> link = PinwellLink::parse(url);
    if (link && link->kind() == PinwellLink::Kind::leave) {
        std::optional<QUuid> own;
        if (!identity.isNull())
            own = identity;
        queueCapture(std::get<PinwellLink::Leave>(link->value).text, true, own, std::move(settled));
        return;
    }
    handleURL(url);
    if (settled)
        settled({});
}

void AppCoordinator::handleURL(const QUrl& url)
{
    const std::optional<PinwellLink> link = PinwellLink::parse(url);
    if (!link) {
        // A note meant to be saved must not vanish without a word.
        if (const auto refusal = PinwellLink::refusal(url); refusal && refusal->leave)
            tellNoteNotSaved(refusal->reason);
        return;
    }
    const bool namesCue = link->kind() == PinwellLink::Kind::done ||
                          link->kind() == PinwellLink::Kind::later ||
                          link->kind() == PinwellLink::Kind::show;
    // Before the load the cue list is empty, and the cue would be taken for gone.
    if (namesCue && !m_model->cues().cuesLoaded()) {
        m_heldCueCommands.append(url);
        if (m_cueLoadFailure)
            tellCueCommandsNotCarriedOut();
        return;
    }
    switch (link->kind()) {
    case PinwellLink::Kind::leave:
        queueCapture(std::get<PinwellLink::Leave>(link->value).text, true);
        break;
    case PinwellLink::Kind::compose:
        queueCapture(std::get<PinwellLink::Compose>(link->value).text, false);
        break;
    case PinwellLink::Kind::done:
        m_model->cues().markDone(std::get<PinwellLink::Done>(link->value).id);
        break;
    case PinwellLink::Kind::later: {
        const auto& later = std::get<PinwellLink::Later>(link->value);
        m_model->cues().setAside(later.id, later.until);
        break;
    }
    case PinwellLink::Kind::show:
        openContinuation(std::get<PinwellLink::Show>(link->value).id);
        break;
    case PinwellLink::Kind::library:
        openDashboard();
        break;
    case PinwellLink::Kind::search:
        searchCues();
        break;
    }
}

void AppCoordinator::performHeldCueCommands()
{
    if (!m_model->cues().cuesLoaded())
        return;
    m_cueLoadFailure.reset();
    const QList<QUrl> held = std::exchange(m_heldCueCommands, {});
    for (const QUrl& url : held)
        handleURL(url);
}

void AppCoordinator::tellCueCommandsNotCarriedOut()
{
    if (m_heldCueCommands.isEmpty() || !m_cueLoadFailure)
        return;
    m_heldCueCommands.clear();
    const LanguageStore& language = m_environment.language;
    m_notice.show(language.lookup(QStringLiteral("Command not carried out")),
                  m_cueLoadFailure->text(language));
}

// A later whose time cannot be taken, a cue named by done, show or later that the loaded cues
// do not hold, or a note to leave that the program will not save now (getting started, paused,
// an ignored app in front, a cue file it could not read). Before the cues are loaded no cue is
// known, and the command is left to tell of itself.
QString AppCoordinator::refusalOf(const QUrl& url) const
{
    const std::optional<PinwellLink> link = PinwellLink::parse(url);
    if (!link)
        return {};
    if (link->kind() == PinwellLink::Kind::leave) {
        if (const auto refusal = captureRefusal())
            return refusalText(*refusal);
        return m_cueLoadFailure ? m_cueLoadFailure->english() : QString();
    }
    std::optional<QUuid> id;
    if (const auto* done = std::get_if<PinwellLink::Done>(&link->value))
        id = done->id;
    else if (const auto* show = std::get_if<PinwellLink::Show>(&link->value))
        id = show->id;
    else if (const auto* later = std::get_if<PinwellLink::Later>(&link->value)) {
        if (const std::optional<QString> refusal = m_model->cues().setAsideRefusal(later->until))
            return *refusal;
        id = later->id;
    }
    if (id && m_cueLoadFailure)
        return m_cueLoadFailure->english();
    if (!id || !m_model->cues().cuesLoaded() || m_model->cues().findCue(*id))
        return {};
    return RepositoryError::continuationNotFound(*id).message();
}

} // namespace pinwell
