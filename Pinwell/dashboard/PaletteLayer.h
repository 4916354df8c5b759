#pragma once

#include <QWidget>
#include <functional>

namespace pinwell {

namespace platform {
class Clock;
}

// The layer over the whole dashboard while the palette is open: a dim scrim that closes the
// palette when clicked, and the palette's panel 72 points below the top, casting its shadow.
class PaletteLayer : public QWidget {
    Q_OBJECT
public:
    // The panel's shadow: black at 45 %, blurred by 24 points, 12 points down.
    static constexpr double shadowOpacity = 0.45;
    static constexpr double shadowRadius = 24;
    static constexpr double shadowOffset = 12;

    PaletteLayer(std::function<void()> close, QWidget* parent);
    void setPanel(QWidget* panel);
    void fitToParent();
    // The panel comes in 8 points from above and grows from 96 % of its size out of its top
    // edge, with the dashboard spring on `clock`.
    void playEntrance(platform::Clock& clock);
    // The panel with the room its shadow takes around it.
    QWidget* panelFrame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePanel();

    std::function<void()> m_close;
    QWidget* m_frame = nullptr;
    QWidget* m_panel = nullptr;
};

} // namespace pinwell
