// The files of the composer's file draft, and files dropped on the notch.
#include "NotchViewModel.h"

namespace pinwell {

namespace {

// Puts files into the composer's file draft or onto the file shelf, and takes them off the draft
// again. A drop on the open composer goes through addFileAttachments, while a drop that comes with
// a point goes to the shelf. Drops and removals are refused while a save runs; addFileAttachments
// has no such check and leaves it to its caller.
bool isOpenComposer(const NotchState& state)
{
    const auto kind = state.kind();
    return kind == NotchState::Kind::choosingAttachment || kind == NotchState::Kind::enteringNote ||
           kind == NotchState::Kind::attaching;
}

} // namespace

bool NotchViewModel::acceptsFileDrop(const QList<QUrl>& urls)
{
    if (m_saving->isSaving() || m_pill.displayState() != NotchDisplayState::expanded ||
        !isOpenComposer(m_pill.state()))
        return false;
    return addFileAttachments(urls);
}

bool NotchViewModel::addFileAttachments(const QList<QUrl>& urls)
{
    // The new list is built first and stored only when it is valid, so a refused list leaves both
    // the draft and the composer type as they were.
    auto attachments = m_drafts->withFileAttachments(urls);
    if (attachments.isError()) {
        setValidationMessage(attachments.error());
        return false;
    }
    selectComposerType(AttachmentType::file);
    m_drafts->setFileAttachments(attachments.value());
    return true;
}

void NotchViewModel::removeFileAttachment(const FileAttachment& attachment)
{
    if (m_saving->isSaving())
        return;
    m_drafts->removeFileAttachment(attachment.id);
    setValidationMessage(std::nullopt);
}

void NotchViewModel::removeFirstFileAttachment()
{
    if (m_saving->isSaving())
        return;
    m_drafts->removeFirstFileAttachment();
    setValidationMessage(std::nullopt);
}

bool NotchViewModel::acceptDroppedFiles(const QList<QUrl>& urls, QPointF point)
{
    // prepareFileShelf comes last in the test, so a running save or an empty drop ends here before
    // the shelf is touched.
    if (m_saving->isSaving() || urls.isEmpty() || !m_drafts->prepareFileShelf())
        return false;
    selectComposerType(AttachmentType::file);
    return m_drafts->shelveFiles(urls, point);
}

} // namespace pinwell
