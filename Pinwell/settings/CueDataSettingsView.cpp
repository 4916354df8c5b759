/*
 * Lets the person save cues as an export or a backup, and restore them from a backup. An operation
 * runs from begin(), which marks the view busy, through coroutines that wait for the supplied
 * operations or the worker, to finish(), which stores the outcome and emits finished(). Saving
 * loads, encodes, asks for a file and writes; restoring asks for a file, decodes it and holds a
 * preview until the person confirms or cancels. showState() derives what the widgets show from the
 * busy mark, the preview and the message. The view may be destroyed during a wait, so the
 * continuations check a QPointer before they touch it.
 */
#include "Pinwell/settings/CueDataSettingsView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/settings/SettingsConfirmation.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/ui-kit/OpenPanel.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDialogLook.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>

namespace pinwell {

namespace {

// These serve both as the buttons' source texts and, looked up, as the titles of the file dialogs.
const QString exportTitle = QStringLiteral("Export cues…");
const QString backUpTitle = QStringLiteral("Back Up Now…");
const QString restoreTitle = QStringLiteral("Restore Backup…");

// A library too large for a backup or an export is the person's, not a damaged file's: the
// sentence says so and what to do.
QString encodingFailure(CueBackupError error, const LanguageStore& language)
{
    if (error == CueBackupError::tooLarge)
        return language.lookup(QStringLiteral(
            "Your library is larger than a backup or export can hold. Nothing was saved. Delete "
            "cues you no longer need, then try again."));
    return message(error);
}

// What a backup would add and what it would leave out, each count in the language's digits.
QString previewCounts(qint64 candidates, qint64 skipped, const LanguageStore& language)
{
    return language.lookupFilled(
        QStringLiteral("Ready to restore: {0} · Already present or deleted: {1}"),
        {localizedDigits(candidates, 1, language), localizedDigits(skipped, 1, language)});
}

// The outcome of a finished restore: 7 restored and 2 skipped read "Restored: 7 · Skipped: 2" in
// English. The values are matched to the markers by position in the list, so a translation may
// reorder the markers but the list must keep its order.
QString restoredCounts(qint64 restored, qint64 skipped, const LanguageStore& language)
{
    return language.lookupFilled(
        QStringLiteral("Restored: {0} · Skipped: {1}"),
        {localizedDigits(restored, 1, language), localizedDigits(skipped, 1, language)});
}

QString backupFilter(const LanguageStore& language)
{
    // Only the words are translated. The pattern in parentheses is what a Qt file dialog filters
    // by, so it is added here, out of a translation's reach.
    return language.lookup(QStringLiteral("Pinwell backup")) + QStringLiteral(" (*.pinwellbackup)");
}

PinwellButton* secondaryButton(const QString& title, const LanguageStore& language)
{
    return new PinwellButton(language, title, PinwellSecondaryButtonStyle{true});
}

QHBoxLayout* buttonRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    return row;
}

} // namespace

// An empty `chooseFile` or `confirmRestore` is replaced by the built-in dialog. The view and those
// dialogs keep a reference to `language`, which must therefore outlive them.
CueDataSettingsView::CueDataSettingsView(const LanguageStore& language, Operations operations,
                                         FileChooser chooseFile, Confirmation confirmRestore,
                                         QWidget* parent)
    : QWidget(parent), m_language(language), m_operations(std::move(operations)),
      m_chooseFile(chooseFile ? std::move(chooseFile) : panelFileChooser(nullptr, language)),
      m_confirmRestore(confirmRestore ? std::move(confirmRestore) : qtConfirmation(language)),
      m_worker(std::make_unique<platform::Actor>())
{
    setObjectName(QStringLiteral("CueDataSettingsView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // The buttons and their notes share one widget, so a single setEnabled() call blocks them
    // during an operation, while the message below stays outside it.
    m_controls = new QWidget;
    auto* controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    controls->addWidget(new SettingsFootnote(
        m_language,
        QStringLiteral(
            "Save a readable export or a backup you can restore. Everything happens on this "
            "computer.")));
    auto* saveRow = buttonRow();
    PinwellButton* exportButton = secondaryButton(exportTitle, m_language);
    PinwellButton* backUpButton = secondaryButton(backUpTitle, m_language);
    saveRow->addWidget(exportButton);
    saveRow->addWidget(backUpButton);
    saveRow->addStretch(1);
    controls->addLayout(saveRow);
    PinwellButton* restoreButton = secondaryButton(restoreTitle, m_language);
    controls->addWidget(restoreButton, 0, Qt::AlignLeading);
    controls->addWidget(new SettingsFootnote(
        m_language,
        QStringLiteral(
            "A backup holds your active cues with their saved places. Settings and Recently "
            "Deleted "
            "are not included. Attached files are included only as references, so keep the files "
            "themselves.")));
    column->addWidget(m_controls);
    column->addWidget(m_previewArea = makePreview());
    m_messageText = new SettingsFootnote(m_language, {});
    m_messageText->setObjectName(QStringLiteral("CueDataMessage"));
    column->addWidget(m_messageText);

    connect(exportButton, &QAbstractButton::clicked, this, &CueDataSettingsView::exportCues);
    connect(backUpButton, &QAbstractButton::clicked, this, &CueDataSettingsView::backUp);
    connect(restoreButton, &QAbstractButton::clicked, this, &CueDataSettingsView::chooseBackup);
    // The preview counts are stored as finished text, so a new language has to build them again.
    connect(&m_language, &LanguageStore::selectionChanged, this, &CueDataSettingsView::showState);
    showState();
}

CueDataSettingsView::~CueDataSettingsView() = default;

// Builds the preview once; showState() then hides or fills it. It also sets `m_counts`,
// `m_fileReferences` and `m_restoreCues`, which showState() dereferences as soon as there is a
// preview, so it has to run before one is stored.
QWidget* CueDataSettingsView::makePreview()
{
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("CueDataPreview"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new PinwellDivider);
    // previewCounts() delivers a sentence already translated and filled in, hence verbatim: it is
    // not a key to look up.
    m_counts = new SettingsText(m_language, {}, PinwellTextStyle::body, PinwellPalette::grey950(),
                                SettingsText::Lookup::verbatim);
    m_counts->setObjectName(QStringLiteral("CueDataPreviewCounts"));
    column->addWidget(m_counts);
    column->addWidget(new SettingsFootnote(
        m_language,
        QStringLiteral("Existing cues stay unchanged. Cues currently in Recently Deleted won’t be "
                       "restored.")));
    column->addWidget(new SettingsFootnote(
        m_language,
        QStringLiteral(
            "Restored cues won’t schedule reminders. You can set a new time afterward.")));
    m_fileReferences = new SettingsFootnote(
        m_language,
        QStringLiteral("This backup contains file references. Files may need to be selected again "
                       "if they moved or came from another computer."));
    column->addWidget(m_fileReferences);
    auto* row = buttonRow();
    PinwellButton* cancel = secondaryButton(QStringLiteral("Cancel"), m_language);
    m_restoreCues =
        new PinwellButton(m_language, QStringLiteral("Restore cues"), PinwellPrimaryButtonStyle{});
    row->addWidget(cancel);
    row->addWidget(m_restoreCues);
    row->addStretch(1);
    column->addLayout(row);
    connect(cancel, &QAbstractButton::clicked, this, &CueDataSettingsView::cancelPreview);
    connect(m_restoreCues, &QAbstractButton::clicked, this, &CueDataSettingsView::confirmRestore);
    return area;
}

// Copies the state into the widgets and changes none of it, so it can be repeated freely once the
// constructor has made them all.
void CueDataSettingsView::showState()
{
    m_controls->setEnabled(!m_busy);
    m_previewArea->setEnabled(!m_busy);
    m_previewArea->setVisible(m_preview.has_value());
    if (m_preview) {
        m_counts->setSourceText(
            previewCounts(m_preview->candidates.size(), m_preview->skippedCount, m_language));
        m_fileReferences->setVisible(m_preview->fileCueCount >= 1);
        // A backup whose cues are all present or deleted still shows its counts, but leaves
        // nothing to restore.
        m_restoreCues->setEnabled(!m_preview->candidates.isEmpty());
    }
    m_messageText->setSourceText(m_message.value_or(QString()));
    m_messageText->setVisible(m_message.has_value());
}

// Starts an operation and drops the last outcome, so an old message is not taken for the new one.
// It does not test `m_busy` itself; its callers do so first.
void CueDataSettingsView::begin()
{
    m_busy = true;
    m_message.reset();
    showState();
}

// Ends an operation, whether it succeeded, failed or was cancelled. Without a message the footnote
// is hidden, as after a cancelled dialog or when the preview is the outcome. The signal comes
// last, so a slot finds isBusy() false and the outcome in place.
void CueDataSettingsView::finish(std::optional<QString> message)
{
    m_busy = false;
    m_message = std::move(message);
    showState();
    emit finished();
}

void CueDataSettingsView::exportCues()
{
    saveSnapshot(true);
}

void CueDataSettingsView::backUp()
{
    saveSnapshot(false);
}

void CueDataSettingsView::saveSnapshot(bool asExport)
{
    // exportCues() and backUp() are public and can be called while the buttons are disabled, so
    // the busy state is tested here as well.
    if (m_busy)
        return;
    begin();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // task object. Errors are therefore reported through finish(), not to the caller.
    buildAndSave(asExport);
}

QCoro::Task<void> CueDataSettingsView::buildAndSave(bool asExport)
{
    // The pointer lives in the coroutine's frame, so it can still be read after a wait during
    // which the view was destroyed. Past such a wait, no member may be used before this test.
    QPointer<CueDataSettingsView> self(this);
    auto loaded = co_await m_operations.loadSnapshot();
    if (!self)
        co_return;
    if (!loaded) {
        finish(loaded.error().message());
        co_return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Runs on the worker thread, so it owns the cues and the time and does not capture the view.
    // The error is turned into a sentence only after the wait, back with the view.
    auto encode = [cues = std::move(loaded).value(), asExport, now] {
        return asExport ? CueBackupArchive::markdownExport(cues)
                        : CueBackupArchive::encodedData(cues, now);
    };
    auto encoded = co_await m_worker->run(std::move(encode));
    if (!self)
        co_return;
    if (!encoded) {
        finish(encodingFailure(encoded.error(), m_language));
        co_return;
    }
    // The file is asked for only once the encoding has succeeded, so a library that cannot be
    // encoded never leads to a dialog.
    CueDataFileRequest request;
    request.kind = CueDataFileRequest::Kind::save;
    request.title = m_language.lookup(asExport ? exportTitle : backUpTitle);
    request.proposedName = asExport ? QStringLiteral("Pinwell-export.md")
                                    : QStringLiteral("Pinwell-backup.pinwellbackup");
    request.defaultSuffix = asExport ? QStringLiteral("md") : QStringLiteral("pinwellbackup");
    request.nameFilters = {asExport ? QStringLiteral("Markdown (*.md)") : backupFilter(m_language)};
    // The view stays busy while the dialog is open. A cancelled dialog ends the operation here;
    // otherwise write() takes over and ends it.
    m_chooseFile(this, request,
                 [self, bytes = std::move(encoded).value(), asExport](std::optional<QUrl> url) {
                     if (!self)
                         return;
                     if (!url) {
                         self->finish();
                         return;
                     }
                     self->write(bytes, *url, asExport);
                 });
}

// The arguments are taken by value because the coroutine goes on after the call has returned;
// references to the caller's data could dangle after the first wait.
QCoro::Task<void> CueDataSettingsView::write(QByteArray data, QUrl url, bool asExport)
{
    QPointer<CueDataSettingsView> self(this);
    auto writeFile = [data = std::move(data), url] {
        return CueBackupArchive::writeFile(data, url);
    };
    auto written = co_await m_worker->run(std::move(writeFile));
    if (!self)
        co_return;
    if (!written) {
        finish(written.error().message());
        co_return;
    }
    finish(m_language.lookup(asExport ? QStringLiteral("Export saved.")
                                      : QStringLiteral("Backup saved.")));
}

void CueDataSettingsView::chooseBackup()
{
    if (m_busy)
        return;
    // The old preview goes before the dialog opens, so cancelling or choosing an unreadable file
    // leaves none behind. `m_preview` and `m_sourceCues` belong to the same backup and are set and
    // cleared together.
    m_preview.reset();
    m_sourceCues.clear();
    begin();
    CueDataFileRequest request;
    request.kind = CueDataFileRequest::Kind::open;
    request.title = m_language.lookup(restoreTitle);
    request.nameFilters = {backupFilter(m_language), QStringLiteral("JSON (*.json)")};
    QPointer<CueDataSettingsView> self(this);
    m_chooseFile(this, request, [self](std::optional<QUrl> url) {
        if (!self)
            return;
        if (!url) {
            self->finish();
            return;
        }
        self->readBackup(*url);
    });
}

QCoro::Task<void> CueDataSettingsView::readBackup(QUrl url)
{
    QPointer<CueDataSettingsView> self(this);
    // The sentences are made here, on the main thread, where the language is chosen.
    using Decoded = platform::Result<QList<Continuation>, CueBackupFileError>;
    // Reading and decoding form one job on the worker. A decoding error is wrapped in the type
    // reading errors have, so one test after the wait covers both.
    auto readAndDecode = [url]() -> Decoded {
        auto bytes = CueBackupArchive::readFile(url);
        if (!bytes)
            return platform::fail(bytes.error());
        auto cues = CueBackupArchive::decode(bytes.value());
        if (!cues)
            return platform::fail(CueBackupFileError(cues.error()));
        return platform::ok(std::move(cues).value());
    };
    Decoded decoded = co_await m_worker->run(std::move(readAndDecode));
    if (!self)
        co_return;
    if (!decoded) {
        finish(decoded.error().message());
        co_return;
    }
    // The list is passed on as a copy and kept, because performRestore() hands over the whole
    // backup, not just the candidates of the preview.
    QList<Continuation> backedUp = decoded.value();
    auto prepared = co_await m_operations.prepareRestore(backedUp);
    if (!self)
        co_return;
    if (!prepared) {
        finish(prepared.error().message());
        co_return;
    }
    // Stored only after both waits have succeeded, so a failure at either step leaves no preview.
    // The operation then ends without a message: the preview itself is the outcome.
    m_preview = std::move(prepared).value();
    m_sourceCues = std::move(backedUp);
    finish();
}

// Forgets the chosen backup. This is no operation, so finished() is not emitted, and a message
// from an earlier failed restore stays.
void CueDataSettingsView::cancelPreview()
{
    m_preview.reset();
    m_sourceCues.clear();
    showState();
}

void CueDataSettingsView::confirmRestore()
{
    QPointer<CueDataSettingsView> self(this);
    // The answer may come much later, so the conditions are tested when it arrives: the view
    // exists, the reply is yes, no other operation has begun and the preview is still there.
    m_confirmRestore(this, [self](bool restore) {
        if (!self || !restore || self->m_busy || !self->m_preview)
            return;
        self->begin();
        self->performRestore();
    });
}

QCoro::Task<void> CueDataSettingsView::performRestore()
{
    QPointer<CueDataSettingsView> self(this);
    QList<Continuation> cues = m_sourceCues;
    auto restored = co_await m_operations.restore(cues);
    if (!self)
        co_return;
    // A failed restore keeps the preview and its cues, so the person can try again without
    // choosing the file anew.
    if (!restored) {
        finish(restored.error().message());
        co_return;
    }
    m_preview.reset();
    m_sourceCues.clear();
    // The counts are those the restore reports, not the ones the preview announced.
    finish(
        restoredCounts(restored.value().restoredCount, restored.value().skippedCount, m_language));
}

// The returned function holds `desktop` as a plain pointer and `language` by reference, so both
// must outlive it.
CueDataSettingsView::FileChooser
CueDataSettingsView::panelFileChooser(platform::FileChooser* desktop, const LanguageStore& language)
{
    return [desktop, &language](QWidget* parent, const CueDataFileRequest& request,
                                std::function<void(std::optional<QUrl>)> chosen) {
        const bool save = request.kind == CueDataFileRequest::Kind::save;
        const platform::FileChooserRequest asked{.title = request.title,
                                                 .startFolder = QDir::homePath(),
                                                 .save = save,
                                                 .proposedName = request.proposedName,
                                                 .nameFilters = request.nameFilters};
        // Made later, once the desktop's chooser has answered that it is not there: the window
        // may have gone meanwhile.
        const auto own = [parent = QPointer<QWidget>(parent), request, save, &language] {
            auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, request.title,
                                           QDir::homePath());
            // Set ahead of the other properties, as Qt asks for this option. It selects the dialog
            // made of Qt widgets.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            applyPinwellDialogLook(dialog, language);
            dialog->setNameFilters(request.nameFilters);
            dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            // A save must accept a name that does not exist yet; opening accepts only a single
            // file that is there.
            dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            if (save) {
                dialog->setDefaultSuffix(request.defaultSuffix);
                dialog->selectFile(request.proposedName);
            }
            return dialog;
        };
        const auto ownChosen = [](QFileDialog& dialog) { return dialog.selectedUrls(); };
        // A desktop's chooser keeps the name as typed: a name without a suffix gets the one
        // this kind of file has, as Qt's own dialog gives it.
        const auto done = [chosen = std::move(chosen), save,
                           suffix = request.defaultSuffix](const QList<QUrl>& urls) {
            // No file means the person cancelled, which the callers expect as an empty optional.
            if (urls.isEmpty()) {
                chosen(std::nullopt);
                return;
            }
            QUrl url = urls.first();
            // With the suffix "md", "cues" becomes "cues.md", while "cues.txt" and "cues.v2" stay
            // as typed, since each already has a suffix. Opening never changes the name.
            if (save && !suffix.isEmpty() && QFileInfo(url.toLocalFile()).suffix().isEmpty())
                url = QUrl::fromLocalFile(url.toLocalFile() + QLatin1Char('.') + suffix);
            chosen(url);
        };
        OpenPanel::present(desktop, asked, {own, ownChosen}, language, parent, done);
    };
}

// The returned function refers to `language`, which must outlive it. It passes `answer` on, so the
// reply reaches the caller directly.
CueDataSettingsView::Confirmation CueDataSettingsView::qtConfirmation(const LanguageStore& language)
{
    return [&language](QWidget* parent, std::function<void(bool)> answer) {
        const SettingsConfirmation question{
            QStringLiteral("RestoreConfirmation"), QStringLiteral("Restore these cues?"),
            QStringLiteral("This adds missing cues without replacing existing ones. Restored "
                           "reminders stay off."),
            QStringLiteral("Restore cues"), false};
        question.ask(language, parent, std::move(answer));
    };
}

} // namespace pinwell
