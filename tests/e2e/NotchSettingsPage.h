#pragma once

#include "TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"

#include <optional>

// The Notch page of the settings window, reached as a person reaches it: from the tray menu.
namespace pinwell::e2e {

// The named control that is not a label (a row's title label carries the same name).
inline std::optional<AtspiNode> settingsControl(const AtspiNode& application, const QString& name)
{
    return waitFor<AtspiNode>([&]() -> std::optional<AtspiNode> {
        for (const AtspiNode& node : application.findAll({}, name))
            if (node.role() != "label")
                return node;
        return std::nullopt;
    });
}

// Presses the drop-down named `menu` and then its entry `entry`.
inline bool chooseSetting(const AtspiNode& application, const QString& menu, const QString& entry)
{
    const auto menuControl = settingsControl(application, menu);
    if (!menuControl || !menuControl->press())
        return false;
    const auto item = application.waitFor("menu item", entry);
    return item && item->press();
}

// Opens Settings from the tray menu and goes to the Notch page.
inline std::optional<AtspiNode> openNotchPage(PrivateDesktop& desktop, ServiceProcess& pinwell)
{
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    if (!icon || !application)
        return std::nullopt;
    const auto settings = openTrayMenuAt(desktop, pinwell.pid(), *application, "Settings…");
    if (!settings || !settings->press())
        return std::nullopt;
    const auto notch = application->waitFor({}, "Notch settings");
    if (!notch || !notch->press() || !application->waitFor({}, "How Pinwell appears"))
        return std::nullopt;
    return application;
}

} // namespace pinwell::e2e
