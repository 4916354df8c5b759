#pragma once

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

// Opens Settings from the tray menu and goes to its page `section` (the name of the button in the
// sidebar), once the page shows `shown`; answers the program's accessible application.
inline std::optional<AtspiNode> openSettingsPage(PrivateDesktop& desktop, ServiceProcess& pinwell,
                                                 const QString& section, const QString& shown)
{
    const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); });
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    if (!icon || !application)
        return std::nullopt;
    desktop.input().click(icon->center(), MouseButton::right);
    const auto settings = application->waitFor("menu item", "Settings…");
    if (!settings || !settings->press())
        return std::nullopt;
    const auto page = application->waitFor({}, section);
    if (!page || !page->press() || !application->waitFor({}, shown))
        return std::nullopt;
    return application;
}

// Opens Settings from the tray menu and goes to the Notch page.
inline std::optional<AtspiNode> openNotchPage(PrivateDesktop& desktop, ServiceProcess& pinwell)
{
    return openSettingsPage(desktop, pinwell, "Notch settings", "How Pinwell appears");
}

// Turns the switch named `name` on unless it is on already; says whether it is on.
inline bool switchOn(const AtspiNode& application, const QString& name)
{
    const auto control = settingsControl(application, name);
    if (!control)
        return false;
    if (!control->has(AtspiState::checked) && !control->press())
        return false;
    return waitUntil([&] { return control->has(AtspiState::checked); });
}

} // namespace pinwell::e2e
