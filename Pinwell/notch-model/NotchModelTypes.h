#pragma once

#include "Pinwell/language-engine/LeaveItThereTarget.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"
#include "Pinwell/storage/CueBackupArchive.h"
#include "Pinwell/storage/RepositoryError.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

// The small values the pill's controller and its pieces publish or take, shared with the views.
namespace pinwell {

// A stretch of text, in UTF-16 code units.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const TextRange&) const = default;
};

// The last deleted cue, kept so that Undo can bring it back with its link preview.
struct DeletedCueUndo {
    Continuation cue;
    std::optional<LinkPreviewSnapshot> preview;
    bool operator==(const DeletedCueUndo&) const = default;
};

// A reminder time the user accepted, with the exact note text it was accepted for.
struct AcceptedReminderSuggestion {
    QString note;
    QDateTime date;
    bool operator==(const AcceptedReminderSuggestion&) const = default;
};

// A composer pass the person left, set aside while a script's note goes through the composer:
// the note draft with its reminder, and the place, type and wake scope the kept drafts belong to.
// The drafts of the other types stay where they are.
struct SetAsideComposerDraft {
    QString note;
    std::optional<QDateTime> noteReminder;
    std::optional<AcceptedReminderSuggestion> acceptedSuggestion;
    std::optional<PinwellContext> place;
    AttachmentType type = AttachmentType::note;
    PinWellScope scope = PinWellScope::application;
    bool retained = false;
};

// A checklist row and its selection that the checklist editor restores once.
struct ChecklistRestoration {
    QUuid rowID;
    std::optional<TextRange> selection;
    bool operator==(const ChecklistRestoration&) const = default;
};

// Another place named in the note draft, and where its name stands in the text.
struct LeaveItThereMatch {
    LeaveItThereTarget target;
    TextRange name;
    bool operator==(const LeaveItThereMatch&) const = default;
};

// Why a backup snapshot, restore preview or restore gave no result.
struct BackupFailure {
    // Another restore or Recently Deleted operation is running.
    struct RestoreRunning {
        bool operator==(const RestoreRunning&) const = default;
    };
    // The cue operations were torn down (the program is quitting) before the work finished.
    struct Stopped {
        bool operator==(const Stopped&) const = default;
    };
    std::variant<CueBackupError, StorageError, RestoreRunning, Stopped> value;

    BackupFailure(CueBackupError e) : value(e) {}
    BackupFailure(StorageError e) : value(std::move(e)) {}
    BackupFailure(RestoreRunning e) : value(e) {}
    BackupFailure(Stopped e) : value(e) {}
    // The English sentence shown to the user.
    QString message() const;
    bool operator==(const BackupFailure&) const = default;
};

// Reads the address the front browser shows now; none when it cannot.
using LinkAutofillReader = std::function<QCoro::Task<std::optional<QString>>()>;

using PreviewMessageMap = QHash<QUuid, QString>;
using PlaceIconMap = QHash<QString, QByteArray>;
using ChecklistSelectionMap = QHash<QUuid, TextRange>;

} // namespace pinwell
