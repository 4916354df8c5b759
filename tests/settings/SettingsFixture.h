#pragma once

#include "ControllerFixture.h"
#include "Eavesly/fake/FakeScreenProvider.h"
#include "Pinwell/dashboard/DashboardAppearance.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/FolderAccess.h"
#include "Pinwell/settings/SettingsRouter.h"
#include "Pinwell/settings/SettingsView.h"
#include "Platform/fake/FakeAccessibilitySwitch.h"
#include "Platform/fake/FakeShortcutKeyboard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace pinwell::test {

// The settings window's content over an in-memory controller, in English until a test chooses
// another language through the preferences (the controller's language store follows them).
struct SettingsFixture : ::testing::Test {
    controller::Controller controller;
    SettingsRouter router;
    bool trayAvailable = true;
    // The displays the settings window lists, and their change announcements.
    std::vector<NotchScreen> screens;
    eavesly::FakeScreenProvider screenChanges;
    SettingsActions actions;
    platform::FakeAccessibilitySwitch accessibilitySwitch;
    // What the folder checks answer (allowed when not set), and how often the trail was cleared.
    std::map<FolderAccess::Folder, FolderAccess::State> folderStates;
    int trailClears = 0;
    FolderAccess folderAccess{*controller.defaults, [this](FolderAccess::Folder folder) {
                                  const auto state = folderStates.find(folder);
                                  return state == folderStates.end() ? FolderAccess::State::allowed
                                                                     : state->second;
                              }};
    SettingsSystemServices system{.defaults = controller.defaults.get(),
                                  .applications = &controller.desktopApplications,
                                  .folderAccess = &folderAccess,
                                  .clearPlaceTrail = [this] { ++trailClears; },
                                  .accessibilitySwitch = &accessibilitySwitch};
    platform::FakeShortcutKeyboard keyboard;
    DashboardAppearance dashboardAppearance;
    std::unique_ptr<SettingsView> view;

    void TearDown() override { view.reset(); }

    void open()
    {
        view = std::make_unique<SettingsView>(
            SettingsView::Services{.model = controller.model->windowModel(),
                                   .preferences = *controller.preferences,
                                   .router = router,
                                   .language = controller.language,
                                   .trayAvailable = [this] { return trayAvailable; },
                                   .screens = [this] { return screens; },
                                   .screenChanges = &screenChanges,
                                   .actions = actions,
                                   .system = system,
                                   .keyboard = &keyboard,
                                   .dashboardAppearance = &dashboardAppearance});
        view->resize(820, 620);
        view->show();
        QCoreApplication::processEvents();
    }

    // The visible widget of type T whose accessible name (or text) is `name`.
    template <typename T = QAbstractButton> T* named(const QString& name) const
    {
        for (T* widget : view->findChildren<T*>()) {
            if (widget->isVisibleTo(view.get()) &&
                (widget->accessibleName() == name || widget->property("text") == name))
                return widget;
        }
        return nullptr;
    }
};

} // namespace pinwell::test
