#pragma once

#include "support/e2e/AtspiClient.h"
#include "support/e2e/PrivateDesktop.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <gtest/gtest.h>

namespace pinwell::e2e {

// The session's accessibility switch, read or set over D-Bus as any other program would.
inline std::optional<bool> sessionSwitch(const PrivateDesktop& desktop)
{
    QDBusMessage get = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply =
        desktop.sessionBus().call(get, QDBus::Block, int(patient(std::chrono::seconds(2)).count()));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

inline bool setSessionSwitch(const PrivateDesktop& desktop, bool on)
{
    QDBusMessage set = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                      "org.freedesktop.DBus.Properties", "Set");
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
        << QVariant::fromValue(QDBusVariant(on));
    return desktop.sessionBus()
               .call(set, QDBus::Block, int(patient(std::chrono::seconds(2)).count()))
               .type() == QDBusMessage::ReplyMessage;
}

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
