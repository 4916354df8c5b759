#pragma once

#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch/NotchDisplay.h"
#include "Pinwell/settings/PinwellSettingsSection.h"
#include "Pinwell/settings/SettingsActions.h"

#include <QMap>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace eavesly {
class ScreenProvider;
}

namespace pinwell {

class LanguageStore;
class DashboardAppearance;
class PinwellPreferences;
class SettingsRouter;
class SettingsSidebarRow;
class UpdateViewModel;
namespace platform {
class ShortcutKeyboard;
}

// The settings window's content: the sidebar of sections and, beside it, the scrolling page of
// the section the router selects. Pages are built the first time they are shown and kept. An
// operation error of the controller shows in a banner at the bottom.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        CueWindowModel model;
        PinwellPreferences& preferences;
        SettingsRouter& router;
        LanguageStore& language;
        // Whether the desktop has a system tray; none asks the desktop.
        std::function<bool()> trayAvailable;
        // The displays as the pill sees them (none: no display is listed), and the object whose
        // screenParametersChanged announces a change of them (none: no changes are followed).
        std::function<std::vector<NotchScreen>()> screens = {};
        eavesly::ScreenProvider* screenChanges = nullptr;
        // The Notifications and Privacy pages' actions and desktop services.
        SettingsActions actions = {};
        SettingsSystemServices system = {};
        // The keyboard the shortcut recorders take while they record; none: keys reach a
        // recorder only while its window has the focus.
        platform::ShortcutKeyboard* keyboard = nullptr;
        // The update model the Updates page shows; none leaves that page empty.
        UpdateViewModel* updateModel = nullptr;
        // Opens a web address in the default browser (the About page's credit line).
        std::function<void(const QUrl&)> openUrl = {};
        // The dashboard's look, shared with the dashboard (none: the General page offers no
        // background opacity).
        DashboardAppearance* dashboardAppearance = nullptr;
    };

    explicit SettingsView(Services services, QWidget* parent = nullptr);

    // The page shown now.
    QWidget* currentPage() const;
    SettingsSidebarRow* sidebarRow(PinwellSettingsSection section) const;
    QScrollArea& pageArea() const { return *m_pageArea; }

    // Asks "Delete all cues?" in a window-modal dialog; confirmed, every cue is deleted behind
    // the controller's earlier changes, and a failure shows in the banner.
    void confirmDeleteAll();
    // The backup, restore and export area, over the controller's backup operations.
    QWidget* makeCueDataArea();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSidebar();
    QWidget* makePage(PinwellSettingsSection section);
    QWidget* makeNotificationsPage();
    void followAccessibility();
    // The "Recognize webpages" switch: the Privacy page's once it is built, else as stored.
    bool deepBrowserContextEnabled() const;
    std::function<bool()> trayAvailable() const;
    void showSelection();
    void showOperationError();
    void relabel();

    Services m_services;
    QMap<PinwellSettingsSection, SettingsSidebarRow*> m_rows;
    QMap<PinwellSettingsSection, QWidget*> m_pages;
    QScrollArea* m_pageArea = nullptr;
    QVBoxLayout* m_pageStack = nullptr;
    QVBoxLayout* m_bannerSlot = nullptr;
    QWidget* m_banner = nullptr;
};

} // namespace pinwell
