/*
 * Opens a chooser for the files and folders to attach and reports the outcome through callbacks.
 * FilePicker::present takes the hold, describes the request, and gives OpenPanel both a way to
 * build Qt's dialog and a way to read its choice. The closing callback then passes on the files,
 * returns the focus and ends the hold, in that order. FileAndFolderDialog replaces the accept step
 * so that a selected folder can be an answer rather than a place to enter.
 */
#include "Pinwell/composer/FilePicker.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/OpenPanel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace pinwell {

FileAndFolderDialog::FileAndFolderDialog(QWidget* parent) : QFileDialog(parent)
{
    // The code below finds the dialog's name field, button box and grid layout as Qt widgets,
    // which a native dialog would not offer.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setObjectName(QStringLiteral("filePicker"));
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &FileAndFolderDialog::keepAcceptText);
    connect(this, &QFileDialog::currentChanged, this, &FileAndFolderDialog::keepAcceptText);
    connect(this, &QFileDialog::directoryEntered, this, &FileAndFolderDialog::keepAcceptText);
}

void FileAndFolderDialog::setAcceptText(const QString& text)
{
    m_acceptText = text;
    setLabelText(QFileDialog::Accept, text);
    keepAcceptText();
}

// Runs on each change of name, selection or directory. The timer has the dialog as its context, so
// a pending call is dropped if the dialog is destroyed first.
void FileAndFolderDialog::keepAcceptText()
{
    if (m_acceptText.isEmpty())
        return;
    // The dialog retitles its button after it has handled the change: set it back after that.
    QTimer::singleShot(0, this, [this] {
        if (auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
            if (QPushButton* accept = box->button(QDialogButtonBox::Open))
                accept->setText(m_acceptText);
    });
}

void FileAndFolderDialog::accept()
{
    // What is selected in the list or typed into the name field (several names in quotes),
    // folders included. A single folder typed and confirmed with Return is opened, as in any
    // file dialog; a name that does not exist is the dialog's own error.
    const QStringList names = selectedFiles();
    const bool allExist = !names.isEmpty() &&
                          std::all_of(names.begin(), names.end(),
                                      [](const QString& name) { return QFileInfo::exists(name); });
    const auto* typed = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Focus in the name field tells a typed folder from one selected in the list: the first is
    // entered, the second is chosen.
    const bool openFolder =
        names.size() == 1 && QFileInfo(names.first()).isDir() && typed && typed->hasFocus();
    if (!allExist || openFolder) {
        QFileDialog::accept();
        // Entering a folder or reporting an error leaves the dialog open without an Accepted
        // result, so nothing counts as chosen.
        m_chosen = result() == QDialog::Accepted ? selectedUrls() : QList<QUrl>{};
        return;
    }
    m_chosen.clear();
    for (const QString& name : names)
        m_chosen.append(QUrl::fromLocalFile(name));
    // Skips QFileDialog::accept on purpose, since in this file mode that would enter a folder
    // instead of returning it.
    QDialog::accept();
}

FileAndFolderDialog* FilePicker::present(LanguageStore& language, QWidget* parent) const
{
    // Taken before anything opens; the matching endHold is in the done callback.
    if (beginHold)
        beginHold();
    const QString title = language.lookup(QStringLiteral("Add files"));
    const QString attach = language.lookup(QStringLiteral("Attach"));
    const platform::FileChooserRequest request{.title = title,
                                               .acceptLabel = attach,
                                               .multiple = true,
                                               .startFolder = QDir::homePath(),
                                               .parentWindow = chooserParent};
    const QString message = language.lookup(
        QStringLiteral("Choose files or folders to leave here. They stay where they are."));
    // The texts are captured by value because the dialog may be built after this method has
    // returned.
    const auto own = [parent, title, attach, message] {
        auto* dialog = new FileAndFolderDialog(parent);
        dialog->setDirectory(QDir::home());
        dialog->setWindowTitle(title);
        dialog->setAcceptText(attach);
        auto* line = new QLabel(message, dialog);
        line->setTextFormat(Qt::PlainText);
        line->setObjectName(QStringLiteral("filePickerMessage"));
        line->setWordWrap(true);
        // Adds the message as a new last row across the full width of the dialog's own grid.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
            grid->addWidget(line, grid->rowCount(), 0, 1, grid->columnCount());
        return static_cast<QFileDialog*>(dialog);
    };
    const auto chosen = [](QFileDialog& dialog) {
        // The cast relies on the dialog having been built by own above.
        return static_cast<FileAndFolderDialog&>(dialog).chosenUrls();
    };
    // Copies the callbacks, so the picker object need not live until the dialog closes.
    const auto done = [accept = accept, endHold = endHold,
                       returnFocus = returnFocus](const QList<QUrl>& urls) {
        // An empty list, as after a cancel, skips accept but still returns the focus and ends the
        // hold.
        if (accept && !urls.isEmpty())
            accept(urls);
        // While the hold still keeps the pill open.
        if (returnFocus)
            returnFocus();
        if (endHold)
            endHold();
    };
    // A null answer stays null through the cast.
    return static_cast<FileAndFolderDialog*>(
        OpenPanel::present(desktopChooser, request, {own, chosen}, language, parent, done));
}

} // namespace pinwell
