#pragma once

#include <QObject>
#include <Qt>

namespace pinwell {

// Whether focus arriving for `reason` came from the keyboard, for controls that draw their focus
// ring only then. Focus that returns to where it was (the window active again, a pop-up closed)
// keeps `before`, what the control had.
bool isKeyboardFocus(Qt::FocusReason reason, bool before);

// Watches the application's input so that focus Qt moves on with a Tab reason counts as keyboard
// focus only when the person's last input was a key. Qt gives the same reason when it moves focus
// off a widget that was hidden, for example a tile that a click replaced, and the widget it lands
// on must not show a ring then; after a key (Tab, or Space on a button that went away) it must.
// Focus moved on after a pointer press arrives as Qt::OtherFocusReason instead.
class TabFocusFilter : public QObject {
public:
    // Installs itself on `application` for its whole life.
    explicit TabFocusFilter(QObject& application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_lastInputWasKey = false;
};

} // namespace pinwell
