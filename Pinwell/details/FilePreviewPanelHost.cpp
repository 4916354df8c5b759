/*
 * Runs one file preview from request to end. update() queues an attempt; present() proves the file
 * on a worker, takes the lease and the focus, then becomes the window's controller and shows it.
 * The window calls back into previewItem() for the file to show. A co_await can outlast the host
 * or the request, so the code after it first checks that they still hold. endPreview() is the
 * common way out, reached from closing, failure, a payload change, another controller or
 * destruction, and can run repeatedly.
 */
#include "Pinwell/details/FilePreviewPanelHost.h"

#include "Pinwell/services/BoundedWork.h"

#include <QApplication>
#include <QTimer>

namespace pinwell {

namespace {
QString yesNo(bool value)
{
    return value ? "true" : "false";
}
} // namespace

FilePreviewPanelHost::FilePreviewPanelHost(QWidget* parent, FilePreviewWindow* panel,
                                           const platform::FileBookmarks& files,
                                           platform::Clock& clock)
    : QWidget(parent), m_panel(panel), m_files(files), m_clock(clock)
{
    setFixedSize(0, 0);
    setFocusPolicy(Qt::StrongFocus);
}

FilePreviewPanelHost::~FilePreviewPanelHost()
{
    dismantle();
}

bool FilePreviewPanelHost::controlsPanel() const
{
    // Another host may have taken the window since, so the remembered pointer alone is no proof of
    // control.
    return m_controlledPanel && m_controlledPanel->controller() == this;
}

void FilePreviewPanelHost::update(const std::optional<ContinuationPayload>& payload, int request,
                                  ErrorHandler onError)
{
    if (!m_payload || !payload || *payload != *m_payload) {
        if (controlsPanel())
            m_controlledPanel->close();
        endPreview();
        m_payload = payload;
    }
    // An empty handler becomes a no-op, so fail() can call m_onError unchecked.
    m_onError = onError ? std::move(onError) : [](const QString&) {};
    if (request == m_lastRequest)
        return;
    m_lastRequest = request;
    if (request < 1 || !payload)
        return;
    const ContinuationPayload captured = *payload;
    // If requests 3 and 4 both arrive before the event loop turns, the attempt for 3 finds
    // m_lastRequest at 4 and does nothing.
    QTimer::singleShot(0, this, [this, captured, request] {
        if (m_lastRequest == request && m_payload == captured)
            presentPreview(captured);
    });
}

void FilePreviewPanelHost::presentPreview(const ContinuationPayload& payload)
{
    present(payload, m_lastRequest);
}

QCoro::Task<void> FilePreviewPanelHost::present(ContinuationPayload payload, int request)
{
    m_presentationStage = "verify-access";
    const QPointer<FilePreviewPanelHost> self(this);
    auto verify = [payload, files = &m_files] {
        return VerifiedPreviewLease::make(payload, *files);
    };
    ++m_verifying;
    auto pending = runWithin(std::move(verify), m_clock, fileTimeLimit);
    auto made = co_await pending;
    if (self)
        --m_verifying;
    // A newer request or another payload took over meanwhile: the lease made is let go.
    if (!self || m_lastRequest != request || m_payload != payload)
        co_return;
    if (!made)
        co_return fail(FileBookmarkService::AccessError::missing);
    auto lease = std::move(*made);
    if (!lease)
        co_return fail(lease.error());
    m_presentationStage = "find-owner-window";
    if (!parentWidget())
        co_return fail(content_access::AccessError::openingFailed);
    m_lease = std::move(lease).value();
    // When this host already has the focus, from an earlier preview, the widget remembered then
    // stays the one to return to.
    if (QWidget* focused = QApplication::focusWidget(); focused != this)
        m_previousFocus = focused;
    m_presentationStage = "focus-owner";
    setFocus(Qt::OtherFocusReason);
    FilePreviewWindow* panel = m_panel.data();
    if (!panel)
        co_return fail(content_access::AccessError::openingFailed);
    // Lease and controller must be in place before show(): showing makes the window load, and
    // previewItem() answers nothing without a lease.
    beginPreviewPanelControl(panel);
    panel->show();
    panel->raise();
    panel->activateWindow();
    m_presentationStage =
        "acquire-panel-controller; active=" + yesNo(QApplication::activeWindow() != nullptr) +
        "; window-active=" + yesNo(window()->isActiveWindow()) +
        "; top-level=" + yesNo(window()->isWindow()) + "; focus=" + yesNo(hasFocus());
    if (!controlsPanel())
        co_return fail(content_access::AccessError::openingFailed);
    // A window that was already visible gets no show event from show(), so the load is asked for
    // here; after a fresh showing the newer load wins.
    panel->reloadData();
    if (m_lease)
        m_presentationStage = "presented";
}

void FilePreviewPanelHost::beginPreviewPanelControl(FilePreviewWindow* panel)
{
    panel->setController(this);
    m_controlledPanel = panel;
    QObject::disconnect(m_closeObserver);
    m_closeObserver = connect(panel, &FilePreviewWindow::willClose, this, [this] { endPreview(); });
}

void FilePreviewPanelHost::endPreviewPanelControl()
{
    endPreview();
}

void FilePreviewPanelHost::endPreview()
{
    if (m_controlledPanel)
        m_controlledPanel->clearController(this);
    m_controlledPanel = nullptr;
    QObject::disconnect(m_closeObserver);
    m_lease.reset(); // stops the access
    const QPointer<QWidget> previous = std::exchange(m_previousFocus, nullptr);
    // Focus is handed back only if this host still has it; a person who clicked elsewhere keeps
    // their place.
    if (!hasFocus())
        return;
    if (previous)
        previous->setFocus(Qt::OtherFocusReason);
    else
        clearFocus(); // the earlier holder is gone: focus goes to nothing, not to this host
}

void FilePreviewPanelHost::fail(const AccessFailure& failure)
{
    // Closing runs endPreview() through the close observer; the call below covers a window this
    // host does not control.
    if (controlsPanel())
        m_controlledPanel->close();
    endPreview();
    m_onError(message(failure));
}

QCoro::Task<std::optional<QUrl>> FilePreviewPanelHost::previewItem()
{
    if (!m_lease)
        co_return std::nullopt;
    const QPointer<FilePreviewPanelHost> self(this);
    // Kept for comparison after the wait, to tell whether this same lease is still held; the
    // worker gets its own copy of the reference.
    const VerifiedPreviewLease* lease = m_lease.get();
    auto check = [reference = lease->reference(), files = &m_files] {
        return FileBookmarkService::validateIdentity(reference, *files);
    };
    ++m_verifying;
    auto pending = runWithin(std::move(check), m_clock, fileTimeLimit);
    const auto verified = co_await pending;
    if (self)
        --m_verifying;
    // The preview ended while the file was proven: there is nothing to show.
    if (!self || m_lease.get() != lease)
        co_return std::nullopt;
    if (!verified || !*verified) {
        const AccessFailure failure =
            verified ? AccessFailure(verified->error())
                     : AccessFailure(FileBookmarkService::AccessError::missing);
        // Queued because fail() closes the window, which is still waiting for this answer; it
        // first gets an empty one.
        QTimer::singleShot(0, this, [this, failure] { fail(failure); });
        co_return std::nullopt;
    }
    co_return std::optional<QUrl>(m_lease->reference().url);
}

void FilePreviewPanelHost::dismantle()
{
    if (controlsPanel())
        m_controlledPanel->close();
    endPreview();
}

} // namespace pinwell
