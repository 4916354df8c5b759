#include "Pinwell/services/FilePreviewWindow.h"

#include "Pinwell/languages/LanguageStore.h"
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

constexpr qint64 textLimit = 512 * 1024;
constexpr int pictureLimit = 1600;

std::optional<QImage> readPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > pictureLimit || size.height() > pictureLimit))
        reader.setScaledSize(size.scaled(pictureLimit, pictureLimit, Qt::KeepAspectRatio));
    QImage image = reader.read(); // a PDF gives its first page
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

FilePreviewWindow::FilePreviewWindow(platform::UrlOpener& opener, QWidget* parent)
    : QWidget(parent, Qt::Window), m_opener(opener)
{
    setObjectName("FilePreviewWindow");
    resize(720, 540);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(1, 1);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_open = new QPushButton(this);
    connect(m_open, &QPushButton::clicked, this, &FilePreviewWindow::openShownItem);
    layout->addWidget(m_title);
    layout->addWidget(m_picture, 1);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_open, 0, Qt::AlignHCenter);
    showNothing();
}

void FilePreviewWindow::setController(PreviewPanelController* controller)
{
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
    const auto item = m_controller ? m_controller->previewItem() : std::nullopt;
    if (item)
        showItem(*item);
    else
        showNothing();
}

void FilePreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reloadData(); // every showing proves the file again
}

void FilePreviewWindow::closeEvent(QCloseEvent* event)
{
    emit willClose();
    QWidget::closeEvent(event);
}

void FilePreviewWindow::showNothing()
{
    m_item.reset();
    m_mode = Mode::empty;
    m_title->clear();
    m_picture->clear();
    m_text->clear();
    m_picture->hide();
    m_text->hide();
    m_open->hide();
}

void FilePreviewWindow::showItem(const QUrl& item)
{
    showNothing();
    m_item = item;
    const QString path = item.toLocalFile();
    const QFileInfo info(path);
    setWindowTitle(info.fileName());
    m_title->setText(info.fileName());
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (type.inherits("text/plain")) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            m_text->setPlainText(QString::fromUtf8(file.read(textLimit)));
            m_text->show();
            m_mode = Mode::text;
            return;
        }
    }
    if (const auto picture = readPicture(path)) {
        m_picture->setPixmap(
            QPixmap::fromImage(*picture).scaled(m_picture->size().expandedTo(QSize(480, 360)),
                                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_picture->show();
        m_mode = Mode::image;
        return;
    }
    const QIcon fallback = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon icon =
        QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
    m_picture->setPixmap(icon.pixmap(128, 128));
    m_picture->show();
    m_open->setText(LanguageStore::localized("Open"));
    m_open->show();
    m_mode = Mode::icon;
}

void FilePreviewWindow::openShownItem()
{
    // The file is proven again before it is handed to its application.
    const auto item = m_controller ? m_controller->previewItem() : std::nullopt;
    if (item)
        m_opener.openUrl(*item);
}

} // namespace pinwell
