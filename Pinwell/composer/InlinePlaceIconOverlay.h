#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

namespace pinwell {

// The place's icon laid over the note editor in front of the place's name. It lets every
// click through and is invisible to assistive technology.
class InlinePlaceIconOverlay : public QWidget {
    Q_OBJECT
public:
    explicit InlinePlaceIconOverlay(QWidget* editor);

    void setImage(std::optional<QImage> image);
    const std::optional<QImage>& image() const { return m_image; }
    void setIconRect(std::optional<QRectF> rect);
    const std::optional<QRectF>& iconRect() const { return m_iconRect; }
    // How far the icon has appeared, 0 to 1: it grows about its centre from 60 % and fades in.
    void setAppear(double appear);
    double appear() const { return m_appear; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<QImage> m_image;
    std::optional<QRectF> m_iconRect;
    double m_appear = 1;
};

} // namespace pinwell
