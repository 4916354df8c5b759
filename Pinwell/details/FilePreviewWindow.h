#pragma once

#include "Platform/Clock.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pinwell {

class LanguageStore;

namespace platform {
class UrlOpener;
}

// Whoever controls the preview window: it hands over the one item to show, proving it again each
// time it is asked (off the main thread), and is told when it loses control.
class PreviewPanelController {
public:
    virtual ~PreviewPanelController() = default;
    virtual QCoro::Task<std::optional<QUrl>> previewItem() = 0;
    virtual void endPreviewPanelControl() = 0;
};

// The program's own preview window: an image (and the first page of a PDF where Qt's PDF image
// plug-in is installed), plain text, or else the file's icon and name with an Open button. It
// shows one item at a time, asked from its controller whenever it reloads or is shown again. The
// file is read on a worker; one that does not answer within `fileTimeLimit` shows as an icon.
class FilePreviewWindow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { empty, image, text, icon };
    static constexpr std::chrono::milliseconds fileTimeLimit{4000};

    // `opener` hands the shown file to its application; it, `language` and `clock` must outlive
    // the window.
    FilePreviewWindow(platform::UrlOpener& opener, const LanguageStore& language,
                      platform::Clock& clock, QWidget* parent = nullptr);

    PreviewPanelController* controller() const { return m_controller; }
    // Makes `controller` the one this window asks; the controller it had is told it lost control.
    void setController(PreviewPanelController* controller);
    void clearController(PreviewPanelController* controller);
    // Asks the controller for its item and shows it (nothing when it gives none). The item
    // shows once its file has been read; `isLoading` until then.
    void reloadData();
    bool isLoading() const { return m_loading; }

    Mode mode() const { return m_mode; }
    std::optional<QUrl> shownItem() const { return m_item; }

signals:
    // The window is about to close by its own close control or by `close()`.
    void willClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Content;
    QCoro::Task<void> load(quint64 generation);
    QCoro::Task<void> openShownItem();
    void showItem(const QUrl& item, const Content& content);
    void showNothing();
    QPlainTextEdit& textView();

    platform::UrlOpener& m_opener;
    const LanguageStore& m_language;
    platform::Clock& m_clock;
    quint64 m_generation = 0;
    bool m_loading = false;
    PreviewPanelController* m_controller = nullptr;
    Mode m_mode = Mode::empty;
    std::optional<QUrl> m_item;
    QLabel* m_title = nullptr;
    QLabel* m_picture = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_open = nullptr;
};

} // namespace pinwell
