#pragma once

#include "Pinwell/details/DeferredRebuild.h"
#include "Pinwell/details/DetailsServices.h"
#include "Pinwell/details/FollowedCue.h"
#include "Pinwell/details/KeptNoteDrafts.h"
#include "Pinwell/details/LinkCopyFeedback.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <memory>

class QMenu;
class QPlainTextEdit;
class QVBoxLayout;

namespace pinwell {

class PinwellButton;

// One cue shown whole, as the dashboard shows it beside its list: a header with the kind, the
// summary or status, the cue actions menu and the close button; a body of the cue's content
// (note, checklist, link card or files), its details and its message; and a footer of actions
// (Done and Do Later; "Mark as waiting" for a done cue; Restore and Delete permanently in
// recovery mode). It keeps no copy of the cue: every change the controller publishes is shown
// at once, and a cue that leaves the list turns it into "This cue is no longer available.".
//
// A note being edited keeps its draft for that cue until it is saved or cancelled: showing
// another cue or closing the inspector sets the draft aside, and it comes back with the cue.
class CueInspector : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool showsIdentityPreview = true;
        bool showsAttachmentActions = true;
        bool contentOnly = false;
        bool compact = true;
    };

    explicit CueInspector(DetailsServices services, QWidget* parent = nullptr);
    ~CueInspector() override;

    // ---- Inputs. ----
    void setContinuationID(const QUuid& cueID);
    QUuid continuationID() const { return m_cue.id(); }
    void setOptions(const Options& options);
    const Options& options() const { return m_options; }
    void setRecoveryMode(bool recoveryMode);
    bool recoveryMode() const { return m_recoveryMode; }
    std::function<void()> onClose;
    std::function<void()> onRestore;
    std::function<void()> onPermanentlyDelete;

    // ---- What it shows. ----
    // The cue, looked up in the active list (or Recently Deleted in recovery mode).
    std::optional<Continuation> continuation() const;
    bool isEditingNote() const { return m_isEditingNote; }
    QString noteDraft() const;
    bool noteSavePending() const { return m_noteSavePending; }
    bool copiedWholeCue() const { return m_copiedWholeCue; }
    bool recoveryAccessPending() const { return m_recoveryAccessPending; }
    const std::optional<QString>& recoveryAccessError() const { return m_recoveryAccessError; }
    LinkCopyFeedback& linkCopyFeedback() { return m_linkCopyFeedback; }
    // The items of the cue actions menu as they are now (for the header's button).
    QMenu* actionsMenu() const { return m_actionsMenu; }

    // ---- Actions. ----
    void beginNoteEditing();
    void saveNote();
    void cancelNoteEditing();
    void copyWholeCue();
    void deleteCueAndClose();
    void useChecklistAgain();
    void copyLink();
    // Opens (or, with `reveal`, shows in the file manager) the cue's content.
    void openCueContent(bool reveal);
    void openAttachment(const QUuid& attachmentID, bool reveal);
    void openSavedPage();
    // Lays the view out again from the controller's state now (normally on the next turn of the
    // event loop after a change).
    void rebuild();

signals:
    void rebuilt();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRebuild();
    void resetTransientState();
    void setAsideNoteDraft();
    void finishNoteSave(bool saved, const QUuid& session);
    void performRecoveryAccess(Continuation cue, bool page, bool reveal);
    bool isBusy() const;
    QString tr_(const QString& english) const;
    QTimeZone timeZone() const;

    // Building (CueInspectorLayout.cpp, CueInspectorSections.cpp, CueInspectorFooter.cpp).
    QWidget* buildUnavailable();
    QWidget* buildHeader(const Continuation& cue);
    void rebuildActionsMenu(const Continuation& cue);
    QWidget* buildKindContent(const Continuation& cue);
    QWidget* buildNoteSection(const Continuation& cue);
    QWidget* buildChecklistSection(const Continuation& cue);
    QWidget* buildLinkCard(const Continuation& cue);
    QWidget* buildAttachments(const Continuation& cue);
    QWidget* buildFileActions(const Continuation& cue, const FileAttachment& file, bool single);
    QWidget* buildDetailsSection(const Continuation& cue);
    QWidget* buildFooter(const Continuation& cue);
    QWidget* buildActionBar(const Continuation& cue);
    QMenu* buildDoLaterMenu(QWidget* parent, const QUuid& cueID);
    QWidget* buildRecoveryError(bool contentOnly);
    // The preview's picture, decoded off the main thread once per preview; empty until then.
    QImage heroImage(const std::optional<LinkPreviewSnapshot>& preview);

    DetailsServices m_services;
    FollowedCue m_cue;
    Options m_options;
    bool m_recoveryMode = false;

    bool m_recoveryAccessPending = false;
    std::optional<QString> m_recoveryAccessError;
    LinkCopyFeedback m_linkCopyFeedback;
    bool m_isEditingNote = false;
    bool m_noteSavePending = false;
    QUuid m_noteEditSessionID = QUuid::createUuid();
    bool m_copiedWholeCue = false;
    QUuid m_copyFeedbackID = QUuid::createUuid();
    std::unique_ptr<platform::Timer> m_copyFeedbackTimer;
    // Drafts of notes set aside when another cue was shown or the inspector closed.
    KeptNoteDrafts& keptDrafts();
    KeptNoteDrafts m_ownDrafts;

    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_page;
    std::optional<LinkPreviewSnapshot> m_heroPreview;
    QImage m_heroImage;
    quint64 m_heroGeneration = 0;
    // The note editor lives across rebuilds so that typing, the cursor and focus survive them.
    QPlainTextEdit* m_noteEditor = nullptr;
    QMenu* m_actionsMenu = nullptr;
    DeferredRebuild m_deferredRebuild{this, [this] { rebuild(); }};
};

} // namespace pinwell
