#pragma once

#include "Platform/Clock.h"
#include "Platform/KeyboardHold.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

namespace eavesly {

// How a panel takes the keyboard from the window in front. While the window manager hands the
// panel the keyboard, what the person types is held (KeyboardHold); it reaches the panel, in
// order, once the panel has the keyboard and its content has given a text field the focus (or a
// moment after the panel got the keyboard, for content without one). A window manager that does
// not hand the keyboard over within a moment is passed by: the panel takes the input focus itself.
class NotchKeyboardHandover : public QObject {
public:
    // How long the window manager has to hand the panel the keyboard.
    static constexpr std::chrono::milliseconds windowManagerWait{120};
    // How long a panel with the keyboard but no text field in focus keeps the keys held.
    static constexpr std::chrono::milliseconds contentWait{300};

    explicit NotchKeyboardHandover(QWidget& panel);
    ~NotchKeyboardHandover() override;

    // Without a hold the keys typed before the keyboard arrives go where they went; without a
    // clock the window manager is never passed by.
    void setServices(pinwell::platform::KeyboardHold* hold, pinwell::platform::Clock* clock);

    // The panel will ask for the keyboard soon (its content is not ready for it yet): what is
    // typed from now on is held for it.
    void reserve();
    // The panel has asked the window manager for the keyboard.
    void begin();
    // The panel gives the keyboard back, or goes: a hold ends.
    void end();
    bool isWaiting() const { return m_waiting; }

    // The panel's window takes the input focus itself (replaceable in tests).
    std::function<void()> takeInputFocus;
    // Whether the panel's window has the input focus now, as the X server sees it.
    std::function<bool()> hasInputFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check();
    void finish();
    bool contentIsReady() const;
    bool panelHasKeyboard() const;

    QWidget& m_panel;
    pinwell::platform::KeyboardHold* m_hold = nullptr;
    std::unique_ptr<pinwell::platform::Timer> m_windowManagerTimer;
    std::unique_ptr<pinwell::platform::Timer> m_contentTimer;
    bool m_waiting = false;
    bool m_holds = false;
};

} // namespace eavesly
