#include "Pinwell/details/FileReferenceRepairButton.h"

#include "Pinwell/languages/DirectedPair.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/WindowRequests.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/services/VerifiedPreviewLease.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace pinwell {

namespace {

// A picker of one file or one folder: Choose with a folder selected takes that folder, while a
// double click still opens it.
class ReferencePicker : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList selected = selectedFiles();
        if (selected.size() == 1 && QFileInfo(selected.first()).isDir() &&
            !QFileInfo(selected.first()).isSymLink()) {
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

FileReferenceRepairButton::FileReferenceRepairButton(
    CueWindowModel model, const platform::FileBookmarks& files, const LanguageStore& language,
    const QUuid& cueID, const FileAttachment& attachment, QWidget* parent)
    : PinwellButton(language, QStringLiteral("Locate original file…"),
                    PinwellSecondaryButtonStyle{true}, parent)
{
    setEnabled(!model.cues().busyContinuationIDs().contains(cueID));
    connect(
        this, &QAbstractButton::clicked, this, [this, model, &files, &language, cueID, attachment] {
            (new FileReferenceRepair(model, files, language, cueID, attachment, window()))->start();
        });
}

FileReferenceRepair::FileReferenceRepair(CueWindowModel model, const platform::FileBookmarks& files,
                                         const LanguageStore& language, const QUuid& cueID,
                                         const FileAttachment& attachment, QWidget* window)
    : QObject(window), m_model(model), m_files(files), m_language(language), m_cueID(cueID),
      m_attachment(attachment), m_window(window)
{
}

void FileReferenceRepair::start()
{
    m_interacting = true;
    m_model.windowRequests().beginReminderInteraction();
    auto* picker = new ReferencePicker(m_window, m_language.lookup("Locate original file…"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setOption(QFileDialog::DontUseNativeDialog);
    picker->setOption(QFileDialog::DontResolveSymlinks);
    picker->setFileMode(QFileDialog::ExistingFile);
    picker->setLabelText(QFileDialog::Accept, m_language.lookup("Choose file"));
    picker->setWindowModality(Qt::WindowModal);
    connect(picker, &QDialog::finished, this, [this, picker](int result) {
        const QStringList selected = picker->selectedFiles();
        chosen(result == QDialog::Accepted && !selected.isEmpty() ? std::optional(selected.first())
                                                                  : std::nullopt);
    });
    picker->open();
}

void FileReferenceRepair::chosen(const std::optional<QString>& path)
{
    if (!path) {
        finish();
        return;
    }
    auto* alert = new QMessageBox(m_window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setTextFormat(Qt::PlainText);
    alert->setWindowTitle(m_language.lookup("Use this file instead?"));
    alert->setText(m_language.lookup("Use this file instead?"));
    alert->setInformativeText(directedPair(m_attachment.displayName, QFileInfo(*path).fileName(),
                                           m_language.isRightToLeft()));
    QPushButton* cancel = alert->addButton(m_language.lookup("Cancel"), QMessageBox::RejectRole);
    QPushButton* replace =
        alert->addButton(m_language.lookup("Replace reference"), QMessageBox::AcceptRole);
    alert->setDefaultButton(cancel);
    connect(alert, &QMessageBox::finished, this, [this, alert, replace, path](int) {
        if (alert->clickedButton() == replace)
            confirmed(*path);
        else
            finish();
    });
    alert->open();
}

void FileReferenceRepair::confirmed(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    const QString standardized = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const bool accessing = m_files.startAccessing(standardized);
    const auto bookmark = FileBookmarkService::makeBookmark(url, m_files);
    std::optional<QString> failure;
    FileAttachment replacement{QUuid::createUuid(), QFileInfo(standardized).fileName(),
                               standardized, std::nullopt};
    if (bookmark.isError()) {
        failure = FileBookmarkService::message(bookmark.error(), [this](const QString& english) {
            return m_language.lookup(english);
        });
    } else {
        replacement.bookmarkData = bookmark.value();
        const auto lease = VerifiedPreviewLease::make(
            ContinuationPayload::file(replacement.displayName, replacement.originalPath,
                                      replacement.bookmarkData),
            m_files);
        if (lease.isError())
            failure = message(lease.error());
    }
    if (accessing)
        m_files.stopAccessing(standardized);
    if (failure) {
        m_model.cues().setOperationError(m_language.lookup(*failure));
    } else {
        m_model.cues().replaceFileReference(m_cueID, m_attachment.id,
                                            ContinuationPayload::file(m_attachment.displayName,
                                                                      m_attachment.originalPath,
                                                                      m_attachment.bookmarkData),
                                            replacement);
    }
    finish();
}

void FileReferenceRepair::finish()
{
    if (std::exchange(m_interacting, false))
        m_model.windowRequests().endReminderInteraction();
    deleteLater();
}

} // namespace pinwell
