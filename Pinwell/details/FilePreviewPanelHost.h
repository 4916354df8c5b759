#pragma once

#include "Pinwell/details/FilePreviewWindow.h"
#include "Pinwell/model/ContinuationPayload.h"
#include "Pinwell/services/VerifiedPreviewLease.h"
#include "Platform/Clock.h"

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

namespace pinwell {

// An invisible widget that previews one file cue in the preview window. It holds a verified lease
// while the preview shows, proves the file again every time the window asks for it, and gives
// the window and the keyboard focus back when the preview ends. Failures reach the embedding view
// as one text (English, translated by the view). Main thread; the file itself is examined only on
// a worker, and a file that does not answer within `fileTimeLimit` counts as missing, so a hung
// mount never freezes the window.
class FilePreviewPanelHost : public QWidget, public PreviewPanelController {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(const QString&)>;

    static constexpr std::chrono::milliseconds fileTimeLimit{4000};

    // `files` must outlive every worker started (the program's file service lives until the
    // process ends).
    FilePreviewPanelHost(QWidget* parent, FilePreviewWindow* panel,
                         const platform::FileBookmarks& files,
                         platform::Clock& clock = platform::Clock::system());
    ~FilePreviewPanelHost() override;

    // Called by the embedding view on every update. A request number above the last one seen
    // queues one presentation attempt.
    void update(const std::optional<ContinuationPayload>& payload, int request,
                ErrorHandler onError);
    // Proves the file on a worker, then shows it in the preview window.
    void presentPreview(const ContinuationPayload& payload);
    void endPreview();
    // The embedding view goes away.
    void dismantle();

    // The window's questions.
    QCoro::Task<std::optional<QUrl>> previewItem() override;
    void endPreviewPanelControl() override;

    bool holdsLease() const { return m_lease != nullptr; }
    // A file is being proven on a worker.
    bool isVerifying() const { return m_verifying > 0; }
    int lastRequest() const { return m_lastRequest; }
    QString presentationStage() const { return m_presentationStage; }

private:
    QCoro::Task<void> present(ContinuationPayload payload, int request);
    void beginPreviewPanelControl(FilePreviewWindow* panel);
    void fail(const AccessFailure& failure);
    bool controlsPanel() const;

    std::optional<ContinuationPayload> m_payload;
    int m_lastRequest = 0;
    int m_verifying = 0;
    ErrorHandler m_onError = [](const QString&) {};
    std::unique_ptr<VerifiedPreviewLease> m_lease;
    QString m_presentationStage = "idle";
    QPointer<FilePreviewWindow> m_controlledPanel;
    QPointer<QWidget> m_previousFocus;
    QMetaObject::Connection m_closeObserver;
    QPointer<FilePreviewWindow> m_panel;
    const platform::FileBookmarks& m_files;
    platform::Clock& m_clock;
};

} // namespace pinwell
