#pragma once

#include "support/e2e/AtspiClient.h"

#include <gtest/gtest.h>

namespace pinwell::e2e {

// Whether a button named `name` is on screen in `window` now.
inline bool showsButton(const AtspiNode& window, const QString& name)
{
    for (const AtspiNode& node : window.findAll("push button", name))
        if (node.has(AtspiState::showing))
            return true;
    return false;
}

// The button named `name` in `window` that is on screen, once there is one.
inline std::optional<AtspiNode> shownButton(const AtspiNode& window, const QString& name)
{
    std::optional<AtspiNode> shown;
    waitUntil([&] {
        for (const AtspiNode& node : window.findAll("push button", name))
            if (node.has(AtspiState::showing)) {
                shown = node;
                return true;
            }
        return false;
    });
    return shown;
}

// Presses the button named `name` in `window` once it is on screen and can be pressed.
inline ::testing::AssertionResult pressWhenEnabled(const AtspiNode& window, const QString& name)
{
    const auto button = shownButton(window, name);
    if (!button)
        return ::testing::AssertionFailure() << "no button '" << name.toStdString() << "'";
    if (!waitUntil([&] { return button->has(AtspiState::sensitive); }))
        return ::testing::AssertionFailure() << "'" << name.toStdString() << "' stays disabled";
    if (!button->press())
        return ::testing::AssertionFailure() << "'" << name.toStdString() << "' did not press";
    return ::testing::AssertionSuccess();
}

// Walks the getting-started window from its first step to its last, as a person in a hurry
// does: through the demo (left at the app), past accessibility with "Not now".
inline ::testing::AssertionResult walkToTheLastStep(const AtspiNode& window)
{
    for (const QString& name : {QStringLiteral("Continue"), QStringLiteral("Leave it here"),
                                QStringLiteral("This app, Firefox"), QStringLiteral("Continue")}) {
        if (auto pressed = pressWhenEnabled(window, name); !pressed)
            return pressed;
    }
    // The accessibility step: "Not now" without the switch, Continue with it.
    const auto heading = window.waitFor("label", "Accessibility");
    if (!heading || !waitUntil([&] { return heading->has(AtspiState::showing); }))
        return ::testing::AssertionFailure() << "the accessibility step never showed";
    bool withoutSwitch = false;
    waitUntil([&] {
        withoutSwitch = showsButton(window, "Not now");
        return withoutSwitch || showsButton(window, "Continue");
    });
    return pressWhenEnabled(window, withoutSwitch ? "Not now" : "Continue");
}

} // namespace pinwell::e2e
