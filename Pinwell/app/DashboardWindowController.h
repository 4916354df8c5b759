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

// The dashboard window: made once, shown on demand, hidden when closed. Its size and place are
// kept in the user defaults and come back after a restart. Ctrl+Z outside a text field undoes
// the last deletion of a cue. Main thread only.
class DashboardWindowController : public QObject {
    Q_OBJECT
public:
    static constexpr QSize contentSize{980, 640};
    static constexpr QSize minimumSize{760, 480};
    static inline const QString title = QStringLiteral("Pinwell Dashboard");
    static inline const QString frameKey = QStringLiteral("windowFrame.PinwellDashboard");

    // The content view of the window; none gives the stand-in view.
    using ContentFactory = std::function<QWidget*(DashboardRouter&)>;

    DashboardWindowController(NotchViewModel& model, LanguageStore& language,
                              platform::UserDefaults& defaults,
                              platform::WindowActivation& activation,
                              const ContentFactory& makeContent = {}, QObject* parent = nullptr);
    ~DashboardWindowController() override;

    DashboardRouter& router() { return m_router; }
    PinwellWindow& window() const { return *m_window; }

    // Brings the dashboard to the front with the search field let go.
    void show();
    // Shows one cue; a cue no longer listed leaves the window as it was and says so in the
    // controller's operationError.
    void showContinuation(const QUuid& cueID);
    // Shows the dashboard with its search field focused (again).
    void showSearch();

private:
    void restoreFrame();
    void saveFrame();
    void undoDeletion();

    NotchViewModel& m_model;
    platform::UserDefaults& m_defaults;
    platform::WindowActivation& m_activation;
    DashboardRouter m_router;
    std::unique_ptr<PinwellWindow> m_window;
};

} // namespace pinwell
