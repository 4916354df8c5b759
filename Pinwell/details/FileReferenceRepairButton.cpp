/*
 * Turns a click into one repair of a cue's file reference. The button creates a
 * FileReferenceRepair, which opens an interaction hold and lets its FileReferenceRelink question
 * the person; the outcome returns through apply(), goes to the cue controller as an error or a
 * replacement, and finish() then releases the hold. The repair is a child of the window, not of
 * the button.
 */
#include "Pinwell/details/FileReferenceRepairButton.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/WindowRequests.h"

namespace pinwell {

FileReferenceRepairButton::FileReferenceRepairButton(
    CueWindowModel model, const platform::FileBookmarks& files, platform::FileChooser* chooser,
    const LanguageStore& language, const QUuid& cueID, const FileAttachment& attachment,
    QWidget* parent)
    : PinwellButton(language, QStringLiteral("Locate original file…"),
                    PinwellSecondaryButtonStyle{true}, parent)
{
    // Read once, when the button is built.
    setEnabled(!model.cues().busyContinuationIDs().contains(cueID));
    // The id and attachment are copied into the handler, while `files` and `language` are
    // references that must outlive the button. window() is asked at the click because the button
    // may be placed in its window only after construction.
    connect(
        this, &QAbstractButton::clicked, this,
        [this, model, &files, chooser, &language, cueID, attachment] {
            (new FileReferenceRepair(model, files, language, cueID, attachment, window(), chooser))
                ->start();
        });
}

// The relink is created here but asks nothing until start(). It reports to apply() before its own
// deletion.
FileReferenceRepair::FileReferenceRepair(CueWindowModel model, const platform::FileBookmarks& files,
                                         const LanguageStore& language, const QUuid& cueID,
                                         const FileAttachment& attachment, QWidget* window,
                                         platform::FileChooser* chooser)
    : QObject(window), m_model(model), m_cueID(cueID), m_attachment(attachment),
      m_relink(new FileReferenceRelink(
          language, files, chooser, attachment, window,
          [this](const FileReferenceRelink::Outcome& outcome) { apply(outcome); }))
{
}

void FileReferenceRepair::start()
{
    // Set together with the hold, so that finish() knows there is one to release.
    m_interacting = true;
    m_model.windowRequests().beginReminderInteraction();
    // The weak pointer turns null once the relink has deleted itself, and later calls then do
    // nothing.
    if (m_relink)
        m_relink->start();
}

void FileReferenceRepair::chosen(const std::optional<QString>& path)
{
    if (m_relink)
        m_relink->chosen(path);
}

void FileReferenceRepair::confirmed(const QString& path)
{
    if (m_relink)
        m_relink->confirmed(path);
}

void FileReferenceRepair::apply(const FileReferenceRelink::Outcome& outcome)
{
    // A cancel sets neither field: the cue stays as it was and only finish() runs.
    if (outcome.failure) {
        m_model.cues().setOperationError(*outcome.failure);
    } else if (outcome.replacement) {
        // The old reference goes along with its id so the update can be refused if the cue no
        // longer holds it.
        m_model.cues().replaceFileReference(m_cueID, m_attachment.id,
                                            ContinuationPayload::file(m_attachment.displayName,
                                                                      m_attachment.originalPath,
                                                                      m_attachment.bookmarkData),
                                            *outcome.replacement);
    }
    finish();
}

void FileReferenceRepair::finish()
{
    // Clearing the flag while reading it keeps a second call from ending the hold twice.
    if (std::exchange(m_interacting, false))
        m_model.windowRequests().endReminderInteraction();
    deleteLater();
}

} // namespace pinwell
