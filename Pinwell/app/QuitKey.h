#pragma once

#include <QObject>
#include <functional>

namespace pinwell {

// Ctrl+Q, the key the tray menu shows beside Quit Pinwell: it quits from whichever of the
// program's windows has the keyboard (the dashboard, settings, a cue's details, getting started,
// their dialogs), as the tray menu's own item does while the menu is open; not from the pill. Each
// window gets the key as it is first shown, so a control that takes every key (the shortcut
// recorder) keeps it.
class QuitKey final : public QObject {
public:
    // Watches `application` for its whole life; `quit` ends the program.
    QuitKey(QObject& application, std::function<void()> quit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_quit;
};

} // namespace pinwell
