#pragma once

#include "Pinwell/details/FileReferenceRelink.h"
#include "Pinwell/model/FileAttachment.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/ui-kit/PinwellButton.h"

#include <QPointer>
#include <QUuid>
#include <functional>

namespace pinwell {

namespace platform {
class FileBookmarks;
class FileChooser;
} // namespace platform

// One repair of a saved file reference, from the click to the queued update. The person chooses
// the file or folder and confirms (FileReferenceRelink), and the new verified reference replaces
// the old one through the controller, only while the cue still holds the reference the repair
// began with. It outlives the button (views are rebuilt while the dialogs are up) and removes
// itself when done; the controller's interaction hold it begins is ended exactly once.
class FileReferenceRepair : public QObject {
    Q_OBJECT
public:
    // `chooser` is the desktop's own file chooser; null: Qt's dialog.
    FileReferenceRepair(CueWindowModel model, const platform::FileBookmarks& files,
                        const LanguageStore& language, const QUuid& cueID,
                        const FileAttachment& attachment, QWidget* window,
                        platform::FileChooser* chooser = nullptr);

    // Begins the interaction and opens the picker.
    void start();
    // The picker's answer (none: cancelled) goes to the confirmation.
    void chosen(const std::optional<QString>& path);
    // A confirmed path is made into a verified reference and its update queued; a failure is
    // shown through the controller's operation error.
    void confirmed(const QString& path);

private:
    void apply(const FileReferenceRelink::Outcome& outcome);
    // Ends the interaction and removes the repair.
    void finish();

    CueWindowModel m_model;
    QUuid m_cueID;
    FileAttachment m_attachment;
    QPointer<FileReferenceRelink> m_relink;
    bool m_interacting = false;
};

// "Locate original file…" for one file reference of a saved cue; disabled while the cue is busy.
class FileReferenceRepairButton : public PinwellButton {
    Q_OBJECT
public:
    FileReferenceRepairButton(CueWindowModel model, const platform::FileBookmarks& files,
                              platform::FileChooser* chooser, const LanguageStore& language,
                              const QUuid& cueID, const FileAttachment& attachment,
                              QWidget* parent = nullptr);
};

} // namespace pinwell
