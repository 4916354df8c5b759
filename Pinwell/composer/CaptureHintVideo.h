#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class QMediaPlayer;
class QVideoFrame;
class QVideoSink;

namespace pinwell {

// The short clip that shows how leaving a cue works, played once, silently and without
// controls, and left on its last frame. Frames are painted by the widget itself (no native
// video window inside the translucent pill), scaled to fit with their aspect ratio kept. With
// reduced motion the still peek face is shown instead. A missing clip leaves the view empty.
class CaptureHintVideo : public QWidget {
    Q_OBJECT
public:
    static QString defaultSource()
    {
        return QStringLiteral("qrc:/Video/capture-hint-peek-cropped.webm");
    }

    explicit CaptureHintVideo(bool reduceMotion, QWidget* parent = nullptr,
                              const QString& source = defaultSource());
    ~CaptureHintVideo() override;

    bool isPlaying() const;
    // True once the clip has played to its end (or was stopped).
    bool isFinished() const { return m_finished; }
    // The frame on screen (the peek face with reduced motion); null before the first frame.
    QImage shownImage() const { return m_image; }
    int framesShown() const { return m_framesShown; }
    QMediaPlayer* player() const { return m_player.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);

    std::unique_ptr<QVideoSink> m_sink;
    std::unique_ptr<QMediaPlayer> m_player;
    QImage m_image;
    int m_framesShown = 0;
    bool m_finished = false;
};

} // namespace pinwell
