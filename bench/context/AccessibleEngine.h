#pragma once

#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/X11Workspace.h"
#include "support/desktop/AccessibilityServices.h"
#include "support/desktop/X11Desktop.h"

#include <memory>

// The context engine as the program builds it on the X display, reading other applications
// through the session's accessibility bus (run inside scripts/test-harness).
class AccessibleEngine {
public:
    explicit AccessibleEngine(pinwell::platform::Clock& clock) : m_clock(clock) {}
    ~AccessibleEngine() { m_engine.reset(); }

    // Turns the session's accessibility on, as the settings do, and waits until it is.
    bool turnAccessibilityOn()
    {
        if (!desktop.isConnected() || !m_services.isReady())
            return false;
        desktop.resetRoot();
        accessibility.requestTrust();
        return pinwell::test::spinUntil([this] { return accessibility.isTrusted(); },
                                        std::chrono::seconds(5));
    }

    // Makes the engine, its readers made with `makeReaders` from the workspace.
    pinwell::ContextEngine&
    make(const std::function<pinwell::ContextEngine::Readers(pinwell::platform::Workspace&)>&
             makeReaders)
    {
        using namespace pinwell;
        m_workspace = std::make_unique<platform::X11Workspace>();
        accessibility.windowTitleHint = [this](qint32 pid) {
            return m_workspace->focusedWindowTitle(pid);
        };
        m_engine = std::make_unique<ContextEngine>(
            ContextEngine::Environment{
                *m_workspace, accessibility, m_clock, *m_defaults, files, m_preferences, {}},
            makeReaders(*m_workspace), QStringLiteral("org.pinwell.Bench"));
        return *m_engine;
    }

    pinwell::ContextEngine& engine() { return *m_engine; }

    X11Desktop desktop;
    pinwell::platform::AtspiAccessibilitySwitch trust;
    pinwell::platform::AtspiAccessibility accessibility{trust};
    pinwell::platform::LinuxFileBookmarks files;

private:
    pinwell::platform::Clock& m_clock;
    AccessibilityServices m_services;
    std::unique_ptr<pinwell::platform::X11Workspace> m_workspace;
    std::unique_ptr<pinwell::platform::UserDefaults> m_defaults =
        pinwell::platform::UserDefaults::inMemory();
    pinwell::MemoryContextPreferences m_preferences;
    std::unique_ptr<pinwell::ContextEngine> m_engine;
};
