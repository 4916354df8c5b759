#pragma once

#include "Pinwell/dashboard/DashboardRouter.h"

#include <QObject>
#include <QSize>
#include <QUuid>
#include <functional>
#include <memory>

namespace pinwell {

class NotchViewModel;
class PinwellWindow;
class LanguageStore;
namespace platform {
class UserDefaults;
class WindowActivation;
} // namespace platform

// The dashboard window: made when first needed (not at the start: with thousands of cues its
// lists cost more than the rest of the start), shown on demand, hidden when closed. Its size and
// place are kept in the user defaults and come back after a restart. Ctrl+Z outside a text field
// undoes the last deletion of a cue. Main thread only.
class DashboardWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr QSize contentSize{980, 640};
    static constexpr QSize minimumSize{760, 480};
    // Left on the screen for the window manager's title bar and borders.
    static constexpr int frameRoom = 48;
    static inline const QString title = QStringLiteral("Pinwell Dashboard");
    static inline const QString frameKey = QStringLiteral("windowFrame.PinwellDashboard");

    // The content view of the window; none gives the stand-in view.
    using ContentFactory = std::function<QWidget*(DashboardRouter&)>;

    DashboardWindowController(NotchViewModel& model, LanguageStore& language,
                              platform::UserDefaults& defaults,
                              platform::WindowActivation& activation,
                              const ContentFactory& makeContent = {}, QObject* parent = nullptr);
    ~DashboardWindowController() override;

    // Both make the window and its content first, so that what is asked of them reaches a view.
    DashboardRouter& router();
    PinwellWindow& window();

    // Brings the dashboard to the front with the search field let go.
    void show();
    // Shows one cue; a cue no longer listed leaves the window as it was and says so in the
    // controller's operationError.
    void showContinuation(const QUuid& cueID);
    // Shows the dashboard with its search field focused (again).
    void showSearch();

private:
    void makeWindow();
    void restoreFrame();
    QSize firstSize() const;
    void saveFrame();
    void undoDeletion();

    NotchViewModel& m_model;
    platform::UserDefaults& m_defaults;
    platform::WindowActivation& m_activation;
    LanguageStore& m_language;
    ContentFactory m_makeContent;
    DashboardRouter m_router;
    std::unique_ptr<PinwellWindow> m_window;
};

} // namespace pinwell
