/*
 * Takes one lost file reference from picker to confirmation to a proven replacement. start() opens
 * the picker through OpenPanel and its answer arrives in chosen(), which asks for confirmation in
 * a message box; agreement leads to confirmed(), which has replacement() build and check the new
 * reference. Each of these endings goes through finish(), which reports the outcome and schedules
 * the object's deletion, so the object must be created with new. The steps return before the
 * person answers, so state needed later lives in members or in the callbacks' copies.
 */
#include "Pinwell/details/FileReferenceRelink.h"

#include "Pinwell/languages/DirectedPair.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/services/VerifiedPreviewLease.h"
#include "Pinwell/ui-kit/OpenPanel.h"
#include "Pinwell/ui-kit/PlainDialogText.h"
#include "Platform/FileBookmarks.h"

#include <QDir>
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
        // In ExistingFile mode QFileDialog::accept() enters a selected folder instead of closing.
        // Calling QDialog::accept() closes the dialog with the folder still selected, but emits no
        // filesSelected(), so the choice has to be read from selectedFiles(). isDir() follows
        // links, hence the extra test: a link to a folder takes the ordinary route below.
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

// `language` and `files` are kept as references and must outlive this object, which is a child of
// `window`.
FileReferenceRelink::FileReferenceRelink(const LanguageStore& language,
                                         const platform::FileBookmarks& files,
                                         platform::FileChooser* chooser, FileAttachment current,
                                         QWidget* window, Done done)
    : QObject(window), m_language(language), m_files(files), m_chooser(chooser),
      m_current(std::move(current)), m_window(window), m_done(std::move(done))
{
}

void FileReferenceRelink::start()
{
    const QString title = m_language.lookup(QStringLiteral("Locate original file…"));
    const QString accept = m_language.lookup(QStringLiteral("Choose file"));
    const platform::FileChooserRequest request{
        .title = title, .acceptLabel = accept, .folders = wasFolder()};
    // The picker is built when OpenPanel asks for it, so the window is held weakly and reads as
    // null if it has gone by then.
    const QPointer<QWidget> window = m_window;
    const auto own = [window, title, accept] {
        auto* picker = new ReferencePicker(window, title);
        picker->setObjectName(QStringLiteral("locateOriginalPicker"));
        // A native dialog brings its own handling of the Choose button, which the accept()
        // override could not change.
        picker->setOption(QFileDialog::DontUseNativeDialog);
        picker->setOption(QFileDialog::DontResolveSymlinks);
        picker->setFileMode(QFileDialog::ExistingFile);
        picker->setLabelText(QFileDialog::Accept, accept);
        picker->setWindowModality(Qt::WindowModal);
        return static_cast<QFileDialog*>(picker);
    };
    const auto chosenIn = [](QFileDialog& picker) {
        const QStringList selected = picker.selectedFiles();
        return selected.isEmpty() ? QList<QUrl>{} : QList{QUrl::fromLocalFile(selected.first())};
    };
    // The answer can come after the window has taken this object down with it; the weak pointer
    // turns such a late answer into nothing. An empty list means the picker was cancelled.
    const QPointer<FileReferenceRelink> self(this);
    OpenPanel::present(
        m_chooser, request, {own, chosenIn}, m_language, m_window, [self](const QList<QUrl>& urls) {
            if (self)
                self->chosen(urls.isEmpty() ? std::nullopt
                                            : std::optional(urls.first().toLocalFile()));
        });
}

bool FileReferenceRelink::wasFolder() const
{
    // Without a bookmark there is no record of the kind, and the reference counts as a file.
    if (!m_current.bookmarkData)
        return false;
    // Read from the bookmark, not from the disk, because the item itself may no longer be found.
    const auto recorded = m_files.resourceValuesFromBookmark(*m_current.bookmarkData);
    return recorded && recorded->kind == platform::FileKind::directory;
}

void FileReferenceRelink::chosen(const std::optional<QString>& path)
{
    if (!path) {
        // An outcome with neither field set stands for a cancel.
        finish({});
        return;
    }
    auto* alert = new QMessageBox(m_window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setTextFormat(Qt::PlainText);
    const QString question = m_language.lookup(QStringLiteral("Use this file instead?"));
    alert->setWindowTitle(question);
    alert->setText(question);
    // The names are the person's own: shown as written, never read as markup.
    setPlainInformativeText(*alert, directedPair(m_current.displayName, QFileInfo(*path).fileName(),
                                                 m_language.isRightToLeft()));
    QPushButton* cancel =
        alert->addButton(m_language.lookup(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    QPushButton* replace = alert->addButton(m_language.lookup(QStringLiteral("Replace reference")),
                                            QMessageBox::AcceptRole);
    // Enter on the freshly opened box must not replace anything.
    alert->setDefaultButton(cancel);
    // Only a click on the replace button goes on; Escape or closing the box ends as a cancel. The
    // path is captured by value because chosen() has returned long before the answer, and `this`
    // as context drops the connection if the object is destroyed first.
    connect(alert, &QMessageBox::finished, this, [this, alert, replace, path](int) {
        if (alert->clickedButton() == replace)
            confirmed(*path);
        else
            finish({});
    });
    alert->open();
}

void FileReferenceRelink::confirmed(const QString& path)
{
    // Exactly one field of the outcome is filled here, which is how the receiver tells failure
    // from success.
    const auto made = replacement(path, m_files);
    if (made.isError())
        finish({std::nullopt, made.error()});
    else
        finish({made.value(), std::nullopt});
}

platform::Result<FileAttachment, QString>
FileReferenceRelink::replacement(const QString& path, const platform::FileBookmarks& files)
{
    // In English: the banner that tells it looks it up, in whichever language is chosen then.
    const auto lookup = [](const QString& english) { return english; };
    // Cleans the path as text and does not resolve links: "/data/a/../b/" becomes "/data/b".
    // Dropping the trailing slash matters for folders, since fileName() of "/data/b/" would be
    // empty.
    const QString standardized = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const bool accessing = files.startAccessing(standardized);
    const auto bookmark =
        FileBookmarkService::makeBookmark(QUrl::fromLocalFile(standardized), files);
    // Failures are collected instead of returned at once, so that every path below reaches
    // stopAccessing() when access was started.
    std::optional<QString> failure;
    FileAttachment made{QUuid::createUuid(), QFileInfo(standardized).fileName(), standardized,
                        std::nullopt};
    if (bookmark.isError()) {
        failure = FileBookmarkService::message(bookmark.error(), lookup);
    } else {
        made.bookmarkData = bookmark.value();
        // The lease serves only as proof that the new bookmark leads to the item. It ends with
        // this block, before access is stopped.
        const auto lease = VerifiedPreviewLease::make(
            ContinuationPayload::file(made.displayName, made.originalPath, made.bookmarkData),
            files);
        if (lease.isError())
            failure = lookup(message(lease.error()));
    }
    if (accessing)
        files.stopAccessing(standardized);
    if (failure)
        return platform::fail(*failure);
    return platform::ok(made);
}

void FileReferenceRelink::finish(const Outcome& outcome)
{
    // The callback is taken out of the member before it runs, so a second or nested finish() finds
    // none and cannot report twice.
    if (Done done = std::exchange(m_done, nullptr))
        done(outcome);
    // Deletion waits for the event loop because callers up the stack, such as the message box's
    // signal, are still running code of this object.
    deleteLater();
}

} // namespace pinwell
