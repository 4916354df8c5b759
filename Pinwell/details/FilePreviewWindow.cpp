/*
 * Shows one file at a time as text, a picture or an icon with an Open button. The window does not
 * choose the file: it asks its controller for the item, reads the content on a worker with a time
 * limit, and builds the view on the main thread. Each reload takes a new generation number, and a
 * load that finds a newer one after a wait stops without touching the view. A closing window
 * announces it first so that the controller can let go.
 */
#include "Pinwell/details/FilePreviewWindow.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/BoundedWork.h"
#include "Platform/UrlOpener.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pinwell {

namespace {

// Bytes, 524,288 in all; a longer file shows only its beginning.
constexpr qint64 textLimit = 512 * 1024;
constexpr int pictureLimit = 1600;

std::optional<QImage> readPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return std::nullopt;
    // A 4000 by 3000 picture is read at 1600 by 1200. A format that cannot tell its size
    // beforehand gives an invalid one and is read in full.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > pictureLimit || size.height() > pictureLimit))
        reader.setScaledSize(size.scaled(pictureLimit, pictureLimit, Qt::KeepAspectRatio));
    QImage image = reader.read(); // a PDF gives its first page
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

// What the window shows of a file, read on a worker.
struct FilePreviewWindow::Content {
    Mode mode = Mode::icon;
    // A QImage, since QPixmap belongs to the main thread and this is filled on a worker.
    QImage picture;
    QString text;
    QString iconName;
    QString genericIconName;

    // Blocking: run on a worker only.
    static Content read(const QString& path)
    {
        Content content;
        const QFileInfo info(path);
        // A FIFO, a socket or a device would block or never end when read.
        if (info.exists() && !info.isFile() && !info.isDir())
            return content;
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
        content.iconName = type.iconName();
        content.genericIconName = type.genericIconName();
        // Folders and missing files stop here and keep the icon names found for them.
        if (!info.isFile())
            return content;
        // Subtypes such as source code count as text too. When the file cannot be opened, the
        // picture attempt below still runs.
        if (type.inherits("text/plain")) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                content.text = QString::fromUtf8(file.read(textLimit));
                content.mode = Mode::text;
                return content;
            }
        }
        if (auto picture = readPicture(path)) {
            content.picture = std::move(*picture);
            content.mode = Mode::image;
        }
        return content;
    }
};

FilePreviewWindow::FilePreviewWindow(platform::UrlOpener& opener, const LanguageStore& language,
                                     platform::Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window), m_opener(opener), m_language(language), m_clock(clock)
{
    setObjectName("FilePreviewWindow");
    resize(720, 540);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(1, 1);
    m_open = new QPushButton(this);
    connect(m_open, &QPushButton::clicked, this, [this] { openShownItem(); });
    layout->addWidget(m_title);
    layout->addWidget(m_picture, 1);
    layout->addWidget(m_open, 0, Qt::AlignHCenter);
    showNothing();
}

void FilePreviewWindow::setController(PreviewPanelController* controller)
{
    // The new controller is in place before the old one is told, so the old one's
    // clearController() no longer matches and leaves the window alone.
    PreviewPanelController* previous = std::exchange(m_controller, controller);
    if (previous && previous != controller)
        previous->endPreviewPanelControl();
}

void FilePreviewWindow::clearController(PreviewPanelController* controller)
{
    if (m_controller == controller) {
        m_controller = nullptr;
        showNothing();
    }
}

void FilePreviewWindow::reloadData()
{
    // With load 5 still waiting, this starts load 6, and 5 gives up at its next check.
    load(++m_generation);
}

QCoro::Task<void> FilePreviewWindow::load(quint64 generation)
{
    const QPointer<FilePreviewWindow> self(this);
    m_loading = true;
    std::optional<QUrl> item;
    if (m_controller) {
        auto asked = m_controller->previewItem();
        item = co_await asked;
    }
    if (!self || generation != m_generation)
        co_return; // a newer load took over
    if (!item) {
        m_loading = false;
        showNothing();
        co_return;
    }
    auto read = [path = item->toLocalFile()] { return Content::read(path); };
    auto pending = runWithin(std::move(read), m_clock, fileTimeLimit);
    const std::optional<Content> content = co_await pending;
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    // Past the time limit there is no content; a default Content leads to the icon view with its
    // Open button.
    showItem(*item, content.value_or(Content{}));
}

void FilePreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reloadData(); // every showing proves the file again
}

void FilePreviewWindow::closeEvent(QCloseEvent* event)
{
    // Emitted before the base class handles the event, so the controller releases its file and
    // focus first.
    emit willClose();
    QWidget::closeEvent(event);
}

void FilePreviewWindow::showNothing()
{
    m_item.reset();
    m_mode = Mode::empty;
    m_title->clear();
    m_picture->clear();
    m_picture->hide();
    if (m_text) {
        m_text->clear();
        m_text->hide();
    }
    m_open->hide();
}

QPlainTextEdit& FilePreviewWindow::textView()
{
    // Made for the first text shown: a text view costs the start more than the rest together.
    if (!m_text) {
        m_text = new QPlainTextEdit(this);
        m_text->setReadOnly(true);
        // Index 2 puts it after the title and the picture and before the Open button.
        static_cast<QVBoxLayout*>(layout())->insertWidget(2, m_text, 1);
    }
    return *m_text;
}

void FilePreviewWindow::showItem(const QUrl& item, const Content& content)
{
    showNothing();
    m_item = item;
    const QString name = QFileInfo(item.toLocalFile()).fileName();
    setWindowTitle(name);
    m_title->setText(name);
    m_mode = content.mode;
    switch (content.mode) {
    case Mode::text:
        textView().setPlainText(content.text);
        textView().show();
        return;
    case Mode::image:
        // Fits the picture into the label's size, but at least 480 by 360: a label of 600 by 200
        // gives a box of 600 by 360, and a 1600 by 1200 picture becomes 480 by 360.
        m_picture->setPixmap(QPixmap::fromImage(content.picture)
                                 .scaled(m_picture->size().expandedTo(QSize(480, 360)),
                                         Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_picture->show();
        return;
    case Mode::empty:
    case Mode::icon:
        break;
    }
    m_mode = Mode::icon;
    const QIcon fallback = style()->standardIcon(QStyle::SP_FileIcon);
    // Tried in order: the exact type's icon, the generic one, then the style's file icon.
    const QIcon icon =
        QIcon::fromTheme(content.iconName, QIcon::fromTheme(content.genericIconName, fallback));
    m_picture->setPixmap(icon.pixmap(128, 128));
    m_picture->show();
    m_open->setText(m_language.lookup(QStringLiteral("Open")));
    m_open->show();
}

QCoro::Task<void> FilePreviewWindow::openShownItem()
{
    // The file is proven again before it is handed to its application.
    const QPointer<FilePreviewWindow> self(this);
    if (!m_controller)
        co_return;
    auto asked = m_controller->previewItem();
    std::optional<QUrl> item;
    // The address opened is the one returned now, not m_item, and a failed check opens nothing.
    item = co_await asked;
    if (self && item)
        m_opener.openUrl(*item);
}

} // namespace pinwell
