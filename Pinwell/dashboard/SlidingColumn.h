#pragma once

#include <QWidget>

namespace pinwell {

class SpringMotion;
namespace platform {
class Clock;
}

// A column at one edge of the window that holds a panel (the sidebar at the leading edge, the
// information panel at the trailing edge). Showing or hiding it slides the panel in from, or out
// to, that edge of the window with the dashboard spring while the content beside it takes or
// gives back the room, the panel fading with it when it `fades`; at once when asked for no
// animation. A hidden column takes no room and leaves the panel out of the focus chain.
class SlidingColumn : public QWidget {
    Q_OBJECT
public:
    enum class Edge { leading, trailing };

    SlidingColumn(QWidget* panel, Edge edge, bool fades, platform::Clock& clock,
                  QWidget* parent = nullptr);

    void setShown(bool shown, bool animated);
    bool isShown() const { return m_shown; }
    // How far the panel is in: 0 out of the window, 1 in place.
    double progress() const;
    bool isMoving() const;

signals:
    // The panel moved: `progress` as progress() reads it.
    void moved(double progress);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow(double progress);
    void placePanel();

    QWidget* m_panel;
    Edge m_edge;
    bool m_fades;
    SpringMotion* m_motion;
    bool m_shown = true;
};

} // namespace pinwell
