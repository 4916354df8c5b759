#pragma once

#include <QWidget>
#include <functional>

namespace pinwell {

// The layer over the whole dashboard while the palette is open: a dim scrim that closes the
// palette when clicked, and the palette's panel 72 points below the top.
class PaletteLayer : public QWidget {
    Q_OBJECT
public:
    PaletteLayer(std::function<void()> close, QWidget* parent);
    void setPanel(QWidget* panel);
    void fitToParent();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_close;
    QWidget* m_panel = nullptr;
};

} // namespace pinwell
