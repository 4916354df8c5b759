#pragma once

#include <QWidget>

namespace pinwell {

class SpringMotion;
namespace platform {
class Clock;
}

// The column that holds the sidebar. Showing or hiding it slides the sidebar in from, or out to,
// the window's leading edge with the dashboard spring while the content beside it takes or gives
// back the room; at once when asked for no animation. A hidden column takes no room and leaves
// the sidebar out of the focus chain.
class SlidingSidebar : public QWidget {
    Q_OBJECT
public:
    SlidingSidebar(QWidget* sidebar, platform::Clock& clock, QWidget* parent = nullptr);

    void setShown(bool shown, bool animated);
    bool isShown() const { return m_shown; }
    // How far the sidebar is in: 0 out of the window, 1 in place.
    double progress() const;
    bool isMoving() const;

signals:
    // The sidebar moved: `progress` as progress() reads it.
    void moved(double progress);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow(double progress);
    void placeSidebar();

    QWidget* m_sidebar;
    SpringMotion* m_motion;
    bool m_shown = true;
};

} // namespace pinwell
