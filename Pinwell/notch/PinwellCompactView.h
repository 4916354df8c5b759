#pragma once

#include <QWidget>

namespace pinwell {

class CaptureHintVideo;
class NotchViewModel;
class PeekFaceView;

// The collapsed content of the active display's pill. Empty while the pill rests or is
// expanded; while it peeks it shows either the peek (the face, and the title while the pointer is
// over it; a click opens the pill) or the saved confirmation after a cue was left.
class PinwellCompactView : public QWidget {
    Q_OBJECT
public:
    enum class Face { none, peek, saved, savedAroundHousing };

    PinwellCompactView(NotchViewModel& model, bool bottomAttached, double housingWidth,
                       QWidget* parent = nullptr);

    Face face() const { return m_face; }
    // The text the face shows: the looked-up title or summary; empty without a face.
    QString shownText() const;
    void setBottomAttached(bool bottomAttached);
    void setHousingWidth(double width);
    // The capture-hint clip while a capture hint peeks (none with reduced motion).
    CaptureHintVideo* hintVideo() const { return m_hintVideo; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    QRectF contentRect(double height) const;
    QString summary() const;

    NotchViewModel& m_model;
    PeekFaceView* m_peekFace;
    CaptureHintVideo* m_hintVideo = nullptr;
    bool m_bottomAttached;
    double m_housingWidth;
    Face m_face = Face::none;
};

} // namespace pinwell
