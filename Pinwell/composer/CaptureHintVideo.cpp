#include "Pinwell/composer/CaptureHintVideo.h"

#include "Pinwell/ui-kit/CanonicalPeekImage.h"

#include <QFile>
#include <QMediaPlayer>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

namespace pinwell {

CaptureHintVideo::CaptureHintVideo(bool reduceMotion, QWidget* parent, const QString& source)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    if (reduceMotion) {
        m_image = loadCanonicalPeekImage().value_or(QImage());
        return;
    }
    const QUrl url(source);
    const QString file =
        url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path() : url.toLocalFile();
    if (!QFile::exists(file))
        return;
    m_sink = std::make_unique<QVideoSink>();
    m_player = std::make_unique<QMediaPlayer>();
    // No audio output is attached: the clip is silent whatever it holds.
    m_player->setVideoSink(m_sink.get());
    connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &CaptureHintVideo::showFrame);
    // The clip ends however the media backend reports it (the end of the media, or a stop
    // after playing); from then on the last frame stays on screen and nothing loops.
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    m_finished = true;
            });
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                if (state == QMediaPlayer::StoppedState && m_framesShown > 0)
                    m_finished = true;
            });
    m_player->setLoops(1);
    m_player->setSource(url);
    m_player->play();
}

CaptureHintVideo::~CaptureHintVideo()
{
    if (m_player) {
        m_player->stop();
        m_player->setVideoSink(nullptr);
    }
}

bool CaptureHintVideo::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void CaptureHintVideo::showFrame(const QVideoFrame& frame)
{
    if (m_finished || !frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (image.isNull())
        return;
    m_image = image;
    ++m_framesShown;
    update();
}

void CaptureHintVideo::hideEvent(QHideEvent* event)
{
    // Taken off the screen, the clip stops at once.
    if (m_player) {
        m_finished = true;
        m_player->stop();
    }
    QWidget::hideEvent(event);
}

void CaptureHintVideo::paintEvent(QPaintEvent*)
{
    if (m_image.isNull() || m_image.width() <= 0 || m_image.height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(QRectF(rect()).center());
    painter.drawImage(target, m_image);
}

} // namespace pinwell
