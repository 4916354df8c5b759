#pragma once

#include "support/e2e/AtspiClient.h"

#include <gtest/gtest.h>

namespace pinwell::e2e {

// Presses the button named `name` in `window` once it is there and can be pressed.
inline ::testing::AssertionResult pressWhenEnabled(const AtspiNode& window, const QString& name)
{
    const auto button = window.waitFor("push button", name);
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
    if (window.find("push button", "Not now"))
        return pressWhenEnabled(window, "Not now");
    return pressWhenEnabled(window, "Continue");
}

} // namespace pinwell::e2e
