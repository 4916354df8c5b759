// The four attach actions of the composer and the bridge from the file shelf to the file draft.
#include "NotchViewModel.h"

#include "Pinwell/model/CueText.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/services/VerifiedPreviewLease.h"
#include "Pinwell/storage/FileShelfStore.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <memory>
#include <vector>

namespace pinwell {

// Turns the note draft into a payload, taking any reminder phrase out of the text. A reading that
// is incomplete, invalid or past stops with a message and leaves the draft as it is.
void NotchViewModel::saveNoteDraft(const std::optional<QUuid>& identity)
{
    // A true result means the save has been dealt with there, so the note must not be submitted a
    // second time.
    if (submitLeaveItThere(identity))
        return;
    const NaturalLanguageReminderResult reading = naturalLanguageReminder();
    QString text = cue_text::cleaned(m_drafts->noteDraft());
    using Result = NaturalLanguageReminderResult;
    switch (reading.kind()) {
    case Result::Kind::reminder: {
        const auto& reminder = std::get<Result::Reminder>(reading.value);
        // The date is compared with the clock at save time, and a date equal to now counts as
        // passed.
        if (reminder.date <= now()) {
            setValidationMessage(
                QStringLiteral("That reminder time has already passed. Choose a future time."));
            return;
        }
        // The date is kept in the note reading and isn't handed to saveComposerPayload; the text
        // becomes the note without its reminder phrase.
        m_noteReading.reminder().date = reminder.date;
        text = cue_text::cleaned(reminder.note);
        break;
    }
    case Result::Kind::suggestion:
    case Result::Kind::plainNote:
        // A suggestion is saved like a plain note, so a date left from an earlier reading must not
        // go with it.
        m_noteReading.reminder().clear();
        break;
    case Result::Kind::needsTime:
    case Result::Kind::needsMeridiem:
        setValidationMessage(QStringLiteral("Confirm an exact reminder time first."));
        return;
    case Result::Kind::invalidReminderRequest:
        setValidationMessage(QStringLiteral("Choose a valid reminder date and time."));
        return;
    case Result::Kind::pastTime:
        setValidationMessage(
            QStringLiteral("That reminder time has already passed. Choose a future time."));
        return;
    }
    // This check follows the switch because the reminder case replaces the text, and a draft made
    // up of just a time can leave nothing to do.
    if (text.trimmed().isEmpty()) {
        setValidationMessage(QStringLiteral("Write the next action before attaching."));
        return;
    }
    saveComposerPayload(ContinuationPayload::note(text), identity);
}

bool NotchViewModel::linkDraftIsComplete() const
{
    const auto url = CueContentAccessService::webURL(m_drafts->linkDraft().trimmed());
    // A web address with a scheme other than http or https is treated as incomplete.
    return url &&
           (url->scheme() == QLatin1String("http") || url->scheme() == QLatin1String("https"));
}

void NotchViewModel::saveLinkDraft()
{
    if (!linkDraftIsComplete()) {
        setValidationMessage(QStringLiteral("Enter a complete http or https link."));
        return;
    }
    saveComposerPayload(ContinuationPayload::link(m_drafts->linkDraft().trimmed()));
}

void NotchViewModel::saveFileDraft()
{
    const std::optional<QUrl>& url = m_drafts->fileDraftURL();
    if (!url)
        return;
    QByteArray bookmark;
    // The bookmark that came with a drop is reused; otherwise one is made now, and a failure stops
    // the save with the file still in the draft.
    if (m_drafts->droppedFileBookmark()) {
        bookmark = *m_drafts->droppedFileBookmark();
    } else {
        auto made = m_drafts->makeFileBookmark(*url);
        if (made.isError()) {
            setValidationMessage(
                withDescription(QStringLiteral("Pinwell could not keep access to this file. Choose "
                                               "it again or retry. {0}"),
                                made.error()));
            return;
        }
        bookmark = std::move(made).value();
    }
    const QString path = url->toLocalFile();
    // Cleaning the path removes a trailing slash, which would give an empty name: "/work/plans/"
    // is named "plans". The path itself is stored uncleaned.
    saveComposerPayload(
        ContinuationPayload::file(QFileInfo(QDir::cleanPath(path)).fileName(), path, bookmark));
}

void NotchViewModel::saveChecklistDraft()
{
    QList<ChecklistItem> items;
    for (const QString& row : m_checklist->checklistDrafts()) {
        // Blank rows are skipped, so the rows "Milk" and "  " give one item. Items start unchecked
        // with a new id.
        const QString text = cue_text::cleaned(row).trimmed();
        if (!text.isEmpty())
            items.append(ChecklistItem{QUuid::createUuid(), text, false, std::nullopt});
    }
    if (items.isEmpty()) {
        setValidationMessage(QStringLiteral("Add something that’s left here."));
        return;
    }
    saveComposerPayload(ContinuationPayload::checklist(items));
}

// Takes all the items or none. It refuses while a save is running or when the file draft already
// has a file or a message, so that a started draft isn't overwritten.
bool NotchViewModel::attachShelfItems(const QList<FileAttachment>& items)
{
    if (m_saving->isSaving() || m_drafts->fileDraftURL() || !m_drafts->fileMessageDraft().isEmpty())
        return false;
    // Each item is proved to be the file it was when it was shelved; the leases hold access
    // until the files are attached.
    std::vector<std::unique_ptr<VerifiedPreviewLease>> leases;
    QList<QUrl> urls;
    for (const FileAttachment& item : items) {
        auto lease = VerifiedPreviewLease::make(
            ContinuationPayload::file(item.displayName, item.originalPath, item.bookmarkData),
            m_drafts->files());
        if (lease.isError()) {
            if (FileShelfStore* shelf = m_drafts->fileShelfStore())
                shelf->setError(localized(message(lease.error())));
            // One item that can't be verified ends the whole attempt before a file reaches the
            // draft, and the leases taken so far are released on return.
            return false;
        }
        // The address is read before the lease is moved into the list, since the local result no
        // longer holds it afterwards.
        urls.append(lease.value()->reference().url);
        leases.push_back(std::move(lease).value());
    }
    // On refusal the shelf stays open.
    if (!acceptsFileDrop(urls))
        return false;
    m_drafts->setShowsFileShelf(false);
    return true;
}

// Clears the draft that was just saved and leaves the other types alone, then decides what the
// composer shows next.
void NotchViewModel::resetDraftsAfterSave(AttachmentType type)
{
    switch (type) {
    case AttachmentType::note:
        m_drafts->setNoteDraft(QString());
        m_noteReading.reminder().clear();
        break;
    case AttachmentType::checklist:
        // An emptied checklist starts again with two blank rows.
        m_checklist->setChecklistDrafts({QString(), QString()});
        m_checklist->forgetEditing();
        break;
    case AttachmentType::link:
        m_drafts->setLinkDraft(QString());
        m_drafts->setLinkMessageDraft(QString());
        m_linkAutofill->forget();
        break;
    case AttachmentType::file:
        m_drafts->clearFileDraft();
        break;
    }
    setValidationMessage(std::nullopt);
    m_resumedComposerDraft = false;
    // This has to follow the clearing, or the saved draft would be found again. With a capture
    // context, a saved note and a link draft still waiting, kept is link and the flag is true;
    // with no drafts left, the type returns to note and the flag is false.
    const std::optional<AttachmentType> kept = preferredComposerType();
    m_hasRetainedDraftsAfterSave = kept.has_value();
    m_lastComposerType = kept.value_or(AttachmentType::note);
}

} // namespace pinwell
