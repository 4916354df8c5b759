// The inspector's state and actions: which cue it shows, note editing, copying, deleting and
// opening content (through the controller, or directly for a Recently Deleted cue).
#include "Pinwell/details/CueInspector.h"

#include "Pinwell/details/CuePlainText.h"
#include "Pinwell/details/CuePreviewImageLoader.h"
#include "Pinwell/integrations/OffThread.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueReminders.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/notch-model/WindowRequests.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace pinwell {

CueInspector::CueInspector(DetailsServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_cue(m_services.model.cues()),
      m_linkCopyFeedback(m_services.clock), m_copyFeedbackTimer(m_services.clock.makeTimer())
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setAccessibleName(tr_("Cue inspector"));

    // One editor serves every edit and holds the draft as its text; the event filter catches
    // Escape in it.
    m_noteEditor = new QPlainTextEdit(this);
    m_noteEditor->hide();
    m_noteEditor->installEventFilter(this);

    m_copyFeedbackTimer->setSingleShot(true);
    m_copyFeedbackTimer->onTimeout = [this] {
        m_copiedWholeCue = false;
        scheduleRebuild();
    };

    FollowedCue::onChange(m_services.model, this, [this] { scheduleRebuild(); });
    connect(&m_services.model.cues(), &CueOperations::recentlyDeletedCuesChanged, this,
            &CueInspector::scheduleRebuild);
    connect(&m_services.model.reminders(), &CueReminders::reminderReportChanged, this,
            &CueInspector::scheduleRebuild);
    connect(&m_services.language, &LanguageStore::selectionChanged, this, [this] {
        setAccessibleName(tr_("Cue inspector"));
        scheduleRebuild();
    });
    connect(&m_linkCopyFeedback, &LinkCopyFeedback::copiedChanged, this,
            &CueInspector::scheduleRebuild);
    rebuild();
}

CueInspector::~CueInspector()
{
    // An edit still open when the inspector goes away is handed to the draft store, as on a change
    // of cue.
    setAsideNoteDraft();
}

// Uses the draft store from the services when there is one, which lets drafts outlast this
// inspector, and otherwise the inspector's own.
KeptNoteDrafts& CueInspector::keptDrafts()
{
    return m_services.keptNoteDrafts ? *m_services.keptNoteDrafts : m_ownDrafts;
}

QString CueInspector::tr_(const QString& english) const
{
    return m_services.language.lookup(english);
}

QTimeZone CueInspector::timeZone() const
{
    return m_services.timeZone ? m_services.timeZone() : QTimeZone::systemTimeZone();
}

void CueInspector::setContinuationID(const QUuid& cueID)
{
    if (cueID == m_cue.id())
        return;
    // The order matters: the draft is filed under the old cue's identity, so this must come before
    // setID, and resetTransientState clears the editor, so it must come after the draft is kept
    // and before another is loaded.
    setAsideNoteDraft();
    m_cue.setID(cueID);
    m_recoveryAccessError.reset();
    m_linkCopyFeedback.reset();
    resetTransientState();
    // A note edit set aside for this cue comes back.
    if (const auto kept = keptDrafts().draft(cueID)) {
        m_noteEditor->setPlainText(*kept);
        m_isEditingNote = true;
    }
    rebuild();
}

void CueInspector::setOptions(const Options& options)
{
    m_options = options;
    scheduleRebuild();
}

void CueInspector::setRecoveryMode(bool recoveryMode)
{
    if (recoveryMode == m_recoveryMode)
        return;
    m_recoveryMode = recoveryMode;
    scheduleRebuild();
}

std::optional<Continuation> CueInspector::continuation() const
{
    // The same identity is looked up among the deleted cues in recovery mode and among the current
    // ones otherwise; callers must expect none.
    return m_recoveryMode ? m_cue.deletedCue() : m_cue.cue();
}

bool CueInspector::isBusy() const
{
    return m_cue.isBusy();
}

QString CueInspector::noteDraft() const
{
    return m_isEditingNote ? m_noteEditor->toPlainText() : QString();
}

// Ends an edit and the copy feedback without keeping the text, so callers that want the draft back
// must call setAsideNoteDraft first. The new session identity makes finishNoteSave ignore the
// answer to a save that is still under way.
void CueInspector::resetTransientState()
{
    m_isEditingNote = false;
    m_noteEditor->clear();
    m_noteEditor->hide();
    m_noteSavePending = false;
    m_noteEditSessionID = QUuid::createUuid();
    m_copiedWholeCue = false;
    m_copyFeedbackID = QUuid::createUuid();
    m_copyFeedbackTimer->stop();
}

void CueInspector::setAsideNoteDraft()
{
    if (m_isEditingNote && !m_cue.id().isNull())
        keptDrafts().keep(m_cue.id(), m_noteEditor->toPlainText());
}

void CueInspector::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const auto kept = keptDrafts().draft(m_cue.id());
    // An edit already open wins over the kept draft, so text being typed is not replaced.
    if (!m_isEditingNote && kept) {
        m_noteEditor->setPlainText(*kept);
        m_isEditingNote = true;
    }
    // The owner may have set its actions (close, restore, delete) after choosing the cue.
    scheduleRebuild();
}

void CueInspector::hideEvent(QHideEvent* event)
{
    // Closing sets an open edit aside; its draft returns when the cue is shown again.
    if (!event->spontaneous()) {
        setAsideNoteDraft();
        m_linkCopyFeedback.reset();
        resetTransientState();
        scheduleRebuild();
    }
    QWidget::hideEvent(event);
}

void CueInspector::beginNoteEditing()
{
    const auto cue = continuation();
    const auto* note = cue ? cue->payload.as<ContinuationPayload::Note>() : nullptr;
    // Only a note can be edited, and not while the inspector shows a Recently Deleted cue.
    if (!note || m_recoveryMode)
        return;
    m_noteEditSessionID = QUuid::createUuid();
    m_noteEditor->setPlainText(note->text);
    m_isEditingNote = true;
    // Rebuilt at once and not scheduled, because the focus and cursor steps below act on the
    // editor straight away.
    rebuild();
    m_noteEditor->setFocus();
    m_noteEditor->moveCursor(QTextCursor::End);
}

void CueInspector::saveNote()
{
    // A blank note is not saved, and a second save is ignored until the first is answered.
    if (!m_isEditingNote || m_noteSavePending || m_noteEditor->toPlainText().trimmed().isEmpty())
        return;
    // The answer may come after the edit has ended or the inspector is gone. The session identity
    // detects the first and the QPointer the second.
    const QUuid session = m_noteEditSessionID;
    m_noteSavePending = true;
    QPointer<CueInspector> self(this);
    m_services.model.cues().updateNote(m_cue.id(), m_noteEditor->toPlainText(),
                                       [self, session](bool saved) {
                                           if (self)
                                               self->finishNoteSave(saved, session);
                                       });
    scheduleRebuild();
}

void CueInspector::finishNoteSave(bool saved, const QUuid& session)
{
    // A save begun on one cue and answered after a move to another carries the old session, so it
    // cannot end the edit now open.
    if (session != m_noteEditSessionID || !m_isEditingNote)
        return;
    m_noteSavePending = false;
    if (saved) {
        // Forgotten so that the saved text does not come back as a draft the next time the cue is
        // shown.
        keptDrafts().forget(m_cue.id());
        resetTransientState();
    } else {
        // After a failure the text stays in the editor, and with the pending flag cleared it can
        // be saved again.
        m_noteEditor->setFocus();
    }
    scheduleRebuild();
}

void CueInspector::cancelNoteEditing()
{
    // An edit cannot be cancelled while its save is under way; the answer decides how it ends.
    if (m_noteSavePending)
        return;
    keptDrafts().forget(m_cue.id());
    resetTransientState();
    rebuild();
}

bool CueInspector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_noteEditor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        cancelNoteEditing();
        // Escape is consumed even when cancelNoteEditing declines because of a pending save, so it
        // does not reach the editor or whatever lies behind it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CueInspector::copyWholeCue()
{
    const auto cue = continuation();
    if (!cue)
        return;
    m_copiedWholeCue = m_services.clipboard.write(plainCopyText(*cue, m_services.language));
    m_copyFeedbackID = QUuid::createUuid();
    // Stopping first gives a repeated copy its full feedback time. After a failed write no timer
    // runs, as there is no feedback to end.
    m_copyFeedbackTimer->stop();
    if (m_copiedWholeCue)
        m_copyFeedbackTimer->start(LinkCopyFeedback::pause);
    scheduleRebuild();
}

void CueInspector::deleteCueAndClose()
{
    CueOperations& cues = m_services.model.cues();
    const QUuid cueID = m_cue.id();
    cues.setOperationError(std::nullopt);
    cues.markBusy(cueID);
    // The queued work captures the operations object and the identity, not the inspector, because
    // onClose may destroy the inspector before the work runs. onClose comes last for the same
    // reason: no member is used after it.
    cues.enqueueMutation([&cues, cueID] { return cues.deleteCue(cueID); });
    if (onClose)
        onClose();
}

void CueInspector::useChecklistAgain()
{
    m_services.model.windowRequests().requestReuseChecklist(m_cue.id());
}

void CueInspector::copyLink()
{
    if (const auto cue = continuation())
        m_linkCopyFeedback.copy(*cue, m_services.clipboard);
}

void CueInspector::openCueContent(bool reveal)
{
    if (m_recoveryMode) {
        if (const auto cue = continuation()) {
            // A deleted cue is opened directly, without the busy mark and the mutation queue that
            // serve current cues.
            performRecoveryAccess(*cue, false, reveal);
            return;
        }
    }
    CueOperations& cues = m_services.model.cues();
    const QUuid cueID = m_cue.id();
    cues.markBusy(cueID);
    cues.setOperationError(std::nullopt);
    cues.enqueueMutation([&cues, cueID, reveal] { return cues.openCue(cueID, reveal); });
}

void CueInspector::openAttachment(const QUuid& attachmentID, bool reveal)
{
    const auto cue = continuation();
    if (m_recoveryMode && cue) {
        for (const FileAttachment& file : cue->fileAttachments()) {
            if (file.id != attachmentID)
                continue;
            // Works on a copy in which the chosen file is the only one, since the access calls
            // take a whole cue. For a cue with files A, B and C, asking for B passes a cue whose
            // payload is B with no additional files; the stored cue is unchanged. An identity that
            // matches no file does nothing.
            Continuation single = *cue;
            single.payload =
                ContinuationPayload::file(file.displayName, file.originalPath, file.bookmarkData);
            single.additionalFileAttachments = std::nullopt;
            performRecoveryAccess(single, false, reveal);
        }
        return;
    }
    CueOperations& cues = m_services.model.cues();
    const QUuid cueID = m_cue.id();
    cues.markBusy(cueID);
    cues.setOperationError(std::nullopt);
    // As in openCueContent, the work holds no pointer to the inspector, so it can run after the
    // inspector has closed.
    cues.enqueueMutation([&cues, cueID, attachmentID, reveal] {
        return cues.openFileAttachment(cueID, attachmentID, reveal);
    });
}

void CueInspector::openSavedPage()
{
    if (!m_recoveryMode) {
        m_services.model.cues().openSavedPage(m_cue.id());
        return;
    }
    if (const auto cue = continuation())
        performRecoveryAccess(*cue, true, false);
}

void CueInspector::performRecoveryAccess(Continuation cue, bool page, bool reveal)
{
    // One access runs at a time for the whole inspector, and further requests are dropped, not
    // queued.
    if (m_recoveryAccessPending)
        return;
    m_recoveryAccessPending = true;
    m_recoveryAccessError.reset();
    scheduleRebuild();
    const QUuid requestedFor = m_cue.id();
    QPointer<CueInspector> self(this);
    CueContentAccessing& access = m_services.recoveryAccess;
    // The lambda captures nothing on purpose: it is a temporary that is gone once the coroutine
    // first suspends, and captures would go with it. Parameters live in the coroutine's own frame,
    // so the cue and the identity last until the end.
    [](QPointer<CueInspector> self, CueContentAccessing& access, Continuation cue, bool page,
       bool reveal, QUuid requestedFor) -> QCoro::Task<void> {
        // The page takes precedence: reveal counts only when page is false.
        auto opening = page     ? access.openPage(cue)
                       : reveal ? access.revealFile(cue)
                                : access.open(cue);
        const auto opened = co_await std::move(opening);
        if (!self)
            co_return;
        // An error is shown only if the inspector is still on the cue it belongs to. The pending
        // flag is cleared either way, or no later access could start.
        if (opened.isError() && self->m_cue.id() == requestedFor)
            self->m_recoveryAccessError = message(opened.error());
        self->m_recoveryAccessPending = false;
        self->scheduleRebuild();
    }(self, access, std::move(cue), page, reveal, requestedFor);
}

// Returns the decoded picture if it is ready and otherwise an empty image, while the decoding runs
// off the main thread. When it ends, a rebuild is scheduled, and a call with the same preview then
// gets the picture.
QImage CueInspector::heroImage(const std::optional<LinkPreviewSnapshot>& preview)
{
    // While the decoding runs, repeated calls with the same preview return the empty image here
    // and do not start it again.
    if (preview == m_heroPreview)
        return m_heroImage;
    m_heroPreview = preview;
    m_heroImage = QImage();
    // Raised even when the new preview has no image, so that an older decoding is dropped. If
    // preview A starts as 1 and B as 2, A's late result finds 2 and is not stored over B's.
    const quint64 generation = ++m_heroGeneration;
    if (!preview || !preview->image)
        return {};
    [](QPointer<CueInspector> self, QByteArray bytes, quint64 generation) -> QCoro::Task<void> {
        auto work = decodeLinkImages(bytes, std::nullopt);
        auto pending = runOffThread(std::move(work));
        const CuePreviewImages decoded = co_await pending;
        if (!self || self->m_heroGeneration != generation)
            co_return;
        self->m_heroImage = decoded.image;
        self->scheduleRebuild();
    }(QPointer<CueInspector>(this), *preview->image, generation);
    return {};
}

void CueInspector::scheduleRebuild()
{
    // The usual way to show a change of state. The constructor, a change of cue, and the start and
    // cancelling of a note edit call rebuild directly instead.
    m_deferredRebuild.schedule();
}

} // namespace pinwell
