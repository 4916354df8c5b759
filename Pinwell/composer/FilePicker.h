#pragma once

#include <QFileDialog>
#include <QList>
#include <QUrl>
#include <functional>

namespace pinwell {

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

// Runs the file picker of the composer: holds the notch open while it is up, offers files and
// folders together with "Attach", hands what the person confirmed to `accept`, and gives the
// keyboard back to the composer (`returnFocus`) however the dialog closes.
struct FilePicker {
    std::function<void()> beginHold;
    std::function<void()> endHold;
    std::function<void(const QList<QUrl>&)> accept;
    std::function<void()> returnFocus;

    // Opens the dialog (window-modal, never a nested event loop) and returns it; it deletes
    // itself when it closes.
    FileAndFolderDialog* present(LanguageStore& language, QWidget* parent = nullptr) const;
};

} // namespace pinwell
