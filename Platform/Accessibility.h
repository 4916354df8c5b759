#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell::platform {

// One object of another application's accessibility tree. Two elements are the same object
// exactly when they compare equal.
struct AccessibleElement {
    QString service; // the application's connection
    QString path;    // the object within it

    bool operator==(const AccessibleElement&) const = default;
};

inline size_t qHash(const AccessibleElement& element, size_t seed = 0) noexcept
{
    return qHashMulti(seed, element.service, element.path);
}

// The roles the readers tell apart; every other role is `other`.
enum class AccessibleRole {
    application,
    window, // a frame, window or dialog
    webArea,
    textField, // a single-line entry
    comboBox,
    textArea,     // a multi-line entry
    toggleButton, // a toggle or radio button: a path bar's buttons are these
    menu,         // a menu bar or a menu
    table,        // a table, tree or list of items
    iconView,     // items laid out as icons (a layered pane)
    other,
};

// Text attributes of an element.
enum class AccessibleText {
    title, // the element's name: a window's title, a page's title
    description,
    identifier,      // the toolkit's identifier of the element
    placeholder,     // the hint an empty field shows
    value,           // the text of an entry
    selectedText,    // the selected part of an entry's text; empty when nothing is selected
    documentAddress, // the address of the document a web area or window shows
};

// What an icon view or a table has selected.
struct AccessibleSelection {
    int count = 0;                // the items selected (a table's rows)
    std::optional<QString> label; // the label of the one item selected; none unless `count` is 1

    bool operator==(const AccessibleSelection&) const = default;
};

// Keeps following what an element reports while it exists; following ends when it is destroyed.
class AccessibleWatch {
public:
    virtual ~AccessibleWatch() = default;
};

// Reads other applications through the platform's accessibility interface, and holds the
// user's permission for it (trust). Every call into another process is bounded by a short
// time-out, and the element reads never block the calling thread: they answer through
// coroutines resumed on the main thread. A read that fails, times out or meets an element that
// no longer exists answers none; nothing is reported as an error.
class Accessibility {
public:
    virtual ~Accessibility() = default;

    // Whether accessibility is on, so that other applications expose their trees.
    virtual bool isTrusted() = 0;
    // Asks for trust: turns accessibility on for the session.
    virtual void requestTrust() = 0;

    virtual QCoro::Task<std::optional<AccessibleElement>>
    applicationElement(qint32 processIdentifier) = 0;
    virtual QCoro::Task<std::optional<AccessibleElement>>
    focusedWindow(AccessibleElement application) = 0;
    // The element that has the keyboard focus in the application.
    virtual QCoro::Task<std::optional<AccessibleElement>>
    focusedElement(AccessibleElement application) = 0;
    virtual QCoro::Task<std::optional<AccessibleElement>> parent(AccessibleElement element) = 0;
    virtual QCoro::Task<std::optional<QList<AccessibleElement>>>
    children(AccessibleElement element) = 0;
    virtual QCoro::Task<std::optional<AccessibleRole>> role(AccessibleElement element) = 0;
    // The text as the application gives it, not trimmed.
    virtual QCoro::Task<std::optional<QString>> text(AccessibleElement element,
                                                     AccessibleText attribute) = 0;
    // Whether the element is a view of items on screen: an icon view, or a table that shows its
    // column headers, as a file manager's details view does (its side lists show none).
    virtual QCoro::Task<bool> isItemView(AccessibleElement element) = 0;
    // What an icon view or a table has selected. The label of the one selected item is its name
    // (or else its text); a row's is the one its cell beside an icon shows, as file views show a
    // name, or else its first cell's. None where the element holds no selection or stops
    // answering; the items are counted, never listed.
    virtual QCoro::Task<std::optional<AccessibleSelection>> selection(AccessibleElement view) = 0;
    // Asks an application that builds its tree only on request to build it. False when the
    // application cannot be asked.
    virtual QCoro::Task<bool> exposeTree(AccessibleElement application) = 0;

    // The page a window shows: its first web area on screen (a page's frames come after the
    // page), the active tab's. None without one.
    virtual QCoro::Task<std::optional<AccessibleElement>>
    shownWebArea(AccessibleElement window) = 0;
    // Whether the element still exists and is on screen.
    virtual QCoro::Task<bool> isShown(AccessibleElement element) = 0;
    // Whether a toggle or radio button is checked (pressed in).
    virtual QCoro::Task<bool> isChecked(AccessibleElement element) = 0;
    // Whether the element has the keyboard focus.
    virtual QCoro::Task<bool> isFocused(AccessibleElement element) = 0;
    // Follows a page: `onChange` runs on the main thread when the page reports that its name, its
    // attributes or its state changed (no longer shown: another tab) or that it finished loading,
    // when another page of its application finished loading (a page that replaces it), and when
    // the keyboard focus moves within its application. None where pages report nothing. A window
    // whose page is not there yet is followed the same way, until its page is found.
    virtual std::unique_ptr<AccessibleWatch> followPage(AccessibleElement webArea,
                                                        std::function<void()> onChange) = 0;
    // Follows an entry: `onChange` runs on the main thread when its text changes (an address
    // field showing another address of the page). None where entries report nothing.
    virtual std::unique_ptr<AccessibleWatch> followText(AccessibleElement entry,
                                                        std::function<void()> onChange) = 0;
    // Follows an item view: `onChange` runs on the main thread with true when the view reports
    // that its selection changed, and with false when it is shown or hidden and when the keyboard
    // focus moves within its application (to a view that replaces it). Some views never report
    // their selection. None where views report nothing.
    virtual std::unique_ptr<AccessibleWatch>
    followSelection(AccessibleElement view,
                    std::function<void(bool selectionChanged)> onChange) = 0;
};

// Whether an accessible window's title names the window titled `windowTitle` on screen: the
// same text, or that text with a note after it (Chromium's private windows add " (Incognito)" to
// their accessible title only).
inline bool namesWindow(const std::optional<QString>& accessibleTitle,
                        const std::optional<QString>& windowTitle)
{
    if (!accessibleTitle || !windowTitle)
        return accessibleTitle == windowTitle;
    return *accessibleTitle == *windowTitle ||
           (accessibleTitle->startsWith(*windowTitle + u' ') && !windowTitle->isEmpty());
}

} // namespace pinwell::platform
