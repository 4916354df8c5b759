#pragma once

#include "Pinwell/notch-model/NotchModelTypes.h"
#include "Pinwell/storage/CueBackupArchive.h"
#include "Platform/Actor.h"
#include "Platform/Result.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QVBoxLayout;

namespace pinwell {

namespace platform {
class FileChooser;
}

class LanguageStore;

class PinwellButton;
class SettingsFootnote;
class SettingsText;

// A file to choose for the cue data area: where to save an export or a backup, or which backup
// to restore.
struct CueDataFileRequest {
    enum class Kind { save, open } kind = Kind::save;
    QString title;        // in the chosen language
    QString proposedName; // a save's file name
    QString defaultSuffix;
    QStringList nameFilters;
    bool operator==(const CueDataFileRequest&) const = default;
};

// The person's own copies of their cues: a readable Markdown export, a backup to restore later,
// and restoring one, which adds the backed-up cues that are missing without replacing any.
// Encoding, decoding, reading and writing run on a worker thread, so a large library never
// freezes the window; one operation runs at a time, and its outcome is the last footnote.
class CueDataSettingsView : public QWidget {
    Q_OBJECT
public:
    template <typename T> using Outcome = QCoro::Task<platform::Result<T, BackupFailure>>;

    struct Operations {
        std::function<Outcome<QList<Continuation>>()> loadSnapshot;
        std::function<Outcome<CueBackupRestorePreview>(QList<Continuation>)> prepareRestore;
        std::function<Outcome<CueBackupRestoreResult>(QList<Continuation>)> restore;
    };
    // Shows a file dialog for `request` over `parent`'s window and later calls `chosen` with the
    // file, or none when the person cancelled. The default is Qt's own window-modal dialog.
    using FileChooser = std::function<void(QWidget* parent, const CueDataFileRequest& request,
                                           std::function<void(std::optional<QUrl>)> chosen)>;
    // Asks whether to restore, and later calls `answer` with the reply. The default is a
    // window-modal confirmation.
    using Confirmation = std::function<void(QWidget* parent, std::function<void(bool)> answer)>;

    CueDataSettingsView(const LanguageStore& language, Operations operations,
                        FileChooser chooseFile = {}, Confirmation confirmRestore = {},
                        QWidget* parent = nullptr);
    ~CueDataSettingsView() override;

    bool isBusy() const { return m_busy; }
    const std::optional<QString>& message() const { return m_message; }
    const std::optional<CueBackupRestorePreview>& preview() const { return m_preview; }

    void exportCues();
    void backUp();
    void chooseBackup();
    void cancelPreview();
    // "Restore cues" in the preview: asks first.
    void confirmRestore();

    // The desktop's own chooser where `desktop` offers one (null: none), Qt's own dialog
    // otherwise, as every file picker of the program chooses.
    static FileChooser panelFileChooser(platform::FileChooser* desktop,
                                        const LanguageStore& language);
    static Confirmation qtConfirmation(const LanguageStore& language);

signals:
    // An operation has stored its outcome.
    void finished();

private:
    void saveSnapshot(bool asExport);
    QCoro::Task<void> buildAndSave(bool asExport);
    QCoro::Task<void> write(QByteArray data, QUrl url, bool asExport);
    QCoro::Task<void> readBackup(QUrl url);
    QCoro::Task<void> performRestore();
    void begin();
    void finish(std::optional<QString> message = std::nullopt);
    void showState();
    QWidget* makePreview();

    const LanguageStore& m_language;
    Operations m_operations;
    FileChooser m_chooseFile;
    Confirmation m_confirmRestore;
    // Declared before everything its calls touch, destroyed after them: the calls hold none of
    // this view's state.
    std::unique_ptr<platform::Actor> m_worker;
    bool m_busy = false;
    std::optional<QString> m_message;
    std::optional<CueBackupRestorePreview> m_preview;
    QList<Continuation> m_sourceCues;
    QWidget* m_controls = nullptr;
    QWidget* m_previewArea = nullptr;
    SettingsText* m_counts = nullptr;
    SettingsFootnote* m_fileReferences = nullptr;
    PinwellButton* m_restoreCues = nullptr;
    SettingsFootnote* m_messageText = nullptr;
};

} // namespace pinwell
