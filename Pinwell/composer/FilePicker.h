#pragma once

#include <QFileDialog>
#include <QList>
#include <QUrl>
#include <functional>

namespace pinwell {

namespace platform {
class FileChooser;
}
class LanguageStore;

// The program's own file dialog, extended so that files and folders are chosen together: the
// confirm button takes whatever is selected or typed, folders included, instead of opening a
// selected folder.
class FileAndFolderDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit FileAndFolderDialog(QWidget* parent = nullptr);

    // The items confirmed, in the order of the list.
    const QList<QUrl>& chosenUrls() const { return m_chosen; }
    // The confirm button's title; it stays when the selection holds a folder (where the plain
    // dialog would call it "Open").
    void setAcceptText(const QString& text);

public slots:
    void accept() override;

private:
    void keepAcceptText();

    QList<QUrl> m_chosen;
    QString m_acceptText;
};

// Runs the file picker of the composer: holds the notch open while it is up, offers "Attach",
// hands what the person confirmed to `accept`, and gives the keyboard back to the composer
// (`returnFocus`) however it closes. The picker is the desktop's own chooser where the desktop
// has one (files, several at once: a desktop's chooser takes files or folders, never both), else
// Qt's dialog, which takes files and folders together.
struct FilePicker {
    std::function<void()> beginHold;
    std::function<void()> endHold;
    std::function<void(const QList<QUrl>&)> accept;
    std::function<void()> returnFocus;
    // The desktop's own chooser; none: Qt's dialog.
    platform::FileChooser* desktopChooser = nullptr;
    // The window the desktop's chooser belongs to ("x11:<hex id>", the pill's), so that the
    // desktop shows it over that window; Qt's own dialog stands as a window of its own.
    QString chooserParent;

    // Opens the picker. Answers Qt's dialog (window-modal, never a nested event loop; it deletes
    // itself when it closes) when that was opened at once, none when the desktop's chooser was
    // asked first.
    FileAndFolderDialog* present(LanguageStore& language, QWidget* parent = nullptr) const;
};

} // namespace pinwell
