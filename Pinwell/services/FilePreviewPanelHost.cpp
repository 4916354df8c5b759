#include "Pinwell/services/FilePreviewPanelHost.h"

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
                                           const platform::FileBookmarks& files)
    : QWidget(parent), m_panel(panel), m_files(files)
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
    m_onError = onError ? std::move(onError) : [](const QString&) {};
    if (request == m_lastRequest)
        return;
    m_lastRequest = request;
    if (request < 1 || !payload)
        return;
    const ContinuationPayload captured = *payload;
    QTimer::singleShot(0, this, [this, captured, request] {
        if (m_lastRequest == request && m_payload == captured)
            presentPreview(captured);
    });
}

void FilePreviewPanelHost::presentPreview(const ContinuationPayload& payload)
{
    m_presentationStage = "verify-access";
    auto lease = VerifiedPreviewLease::make(payload, m_files);
    if (!lease)
        return fail(lease.error());
    m_presentationStage = "find-owner-window";
    if (!parentWidget())
        return fail(content_access::AccessError::openingFailed);
    m_lease = std::move(lease).value();
    if (QWidget* focused = QApplication::focusWidget(); focused != this)
        m_previousFocus = focused;
    m_presentationStage = "focus-owner";
    setFocus(Qt::OtherFocusReason);
    FilePreviewWindow* panel = m_panel.data();
    if (!panel)
        return fail(content_access::AccessError::openingFailed);
    beginPreviewPanelControl(panel);
    panel->show();
    panel->raise();
    panel->activateWindow();
    m_presentationStage =
        "acquire-panel-controller; active=" + yesNo(QApplication::activeWindow() != nullptr) +
        "; key=" + yesNo(window()->isActiveWindow()) + "; main=" + yesNo(window()->isWindow()) +
        "; responder=" + yesNo(hasFocus());
    if (!controlsPanel())
        return fail(content_access::AccessError::openingFailed);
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
    if (!hasFocus())
        return;
    if (previous)
        previous->setFocus(Qt::OtherFocusReason);
    else
        clearFocus(); // the earlier holder is gone: focus goes to nothing, not to this host
}

void FilePreviewPanelHost::fail(const AccessFailure& failure)
{
    if (controlsPanel())
        m_controlledPanel->close();
    endPreview();
    m_onError(message(failure));
}

std::optional<QUrl> FilePreviewPanelHost::previewItem()
{
    if (!m_lease)
        return std::nullopt;
    if (auto verified = m_lease->revalidate(); !verified) {
        const AccessFailure failure = verified.error();
        QTimer::singleShot(0, this, [this, failure] { fail(failure); });
        return std::nullopt;
    }
    return m_lease->reference().url;
}

void FilePreviewPanelHost::dismantle()
{
    if (controlsPanel())
        m_controlledPanel->close();
    endPreview();
}

} // namespace pinwell
