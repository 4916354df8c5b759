#pragma once

#include "SettledCapture.h"
#include "ShownNodes.h"
#include "TrayMenuSteps.h"
#include "support/e2e/PrivateDesktop.h"

#include <optional>

// The settings window as a person reaches it, from the tray menu, and the file dialogs its pages
// open.
namespace pinwell::e2e {

// Opens the settings window, titled `title`, from the tray menu's `entry`.
inline std::optional<AtspiNode>
openSettingsFromTray(PrivateDesktop& desktop, const ServiceProcess& pinwell,
                     const AtspiNode& application,
                     const QString& entry = QStringLiteral("Settings…"),
                     const QString& title = QStringLiteral("Pinwell Settings"))
{
    const auto item = openTrayMenuAt(desktop, pinwell.pid(), application, entry);
    if (!item || !item->press())
        return std::nullopt;
    return application.waitForWindow(title);
}

// Shows the page whose sidebar row is named `row` ("Shortcuts settings") and waits for its
// heading `heading`.
inline bool showSettingsPage(const AtspiNode& window, const QString& row, const QString& heading)
{
    const auto button = window.waitFor("push button", row);
    return button && button->press() && waitShowing(window, "label", heading).has_value();
}

// Scrolls the page under the pointer until `node` stands clear of the window's bottom edge.
inline void scrollIntoView(PrivateDesktop& desktop, const AtspiNode& window, const AtspiNode& node)
{
    const auto frame = window.screenExtents();
    for (int i = 0; i < 20 && frame && node.screenExtents() &&
                    node.screenExtents()->bottom() > frame->bottom() - 120;
         ++i)
        desktop.input().scroll(frame->center(), -3);
}

// Turns the switch named `name` in `window` on, unless it is on already; says whether it is on.
inline bool switchOn(const AtspiNode& window, const QString& name)
{
    const auto control = window.waitFor("push button", name);
    if (!control)
        return false;
    if (!control->has(AtspiState::checked) && !control->press())
        return false;
    return waitUntil([&] { return control->has(AtspiState::checked); });
}

// Chooses `path` in the program's file dialog titled `title` and confirms with `confirm`.
inline bool chooseFile(const AtspiNode& application, const QString& title, const QString& path,
                       const QString& confirm)
{
    const auto dialog = application.waitForWindow(title);
    if (!dialog)
        return false;
    const auto name = dialog->waitFor("text", "File name:");
    if (!name || !name->setText(path))
        return false;
    const auto button = dialog->waitFor("push button", confirm);
    return button && button->press();
}

} // namespace pinwell::e2e
