#pragma once

#include <QImage>
#include <QWidget>

namespace pinwell {

// A link's picture in a rounded frame: the preview's image filling it, or the link glyph on a
// dark plate while there is none. Hidden from assistive technology.
class LinkHeroImage : public QWidget {
    Q_OBJECT
public:
    explicit LinkHeroImage(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace pinwell
