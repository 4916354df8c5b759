#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QMenu;
class QSlider;

namespace pinwell {

class DashboardRouter;
class DashboardState;
class PinwellIconButton;
class RollingTextLabel;
class LanguageStore;
namespace platform {
class Clock;
class Timer;
} // namespace platform

// The grid's zoom control at the bottom trailing corner: a menu (Smaller, Default, Larger), and,
// while the pointer is over it or for 1.1 seconds after any change of the zoom, a slider and the
// zoom as a percentage, whose digits roll as the zoom changes.
class GridZoomControl : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds feedbackTime{1100};

    GridZoomControl(DashboardState& state, const DashboardRouter& router, LanguageStore& language,
                    platform::Clock& clock, QWidget* parent = nullptr);
    ~GridZoomControl() override;

    // The slider and the percentage are shown.
    bool showsDetail() const;
    QString percentageText() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void zoomDidChange();
    void applyDetail();
    void relabel();

    DashboardState& m_state;
    const DashboardRouter& m_router;
    LanguageStore& m_language;
    PinwellIconButton* m_menuButton;
    QMenu* m_menu;
    QSlider* m_slider;
    RollingTextLabel* m_percentage;
    double m_shownZoom;
    std::unique_ptr<platform::Timer> m_feedback;
    bool m_hovering = false;
    bool m_showingFeedback = false;
};

} // namespace pinwell
