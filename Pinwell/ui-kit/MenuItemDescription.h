#pragma once

#include <QString>

class QAction;

namespace pinwell {

// Gives a menu item a description for assistive technology ("Keeps Type, search and Library
// selection."): the toolkit reads a menu item's name, state and shortcut, but neither its
// tooltip nor its status tip. Set it before the menu is first shown.
void setMenuItemDescription(QAction* action, const QString& description);

// The words assistive technology reads for a menu item's keys: the ones the menu shows beside it
// ("Shift+Super+H", "Strg+,"), where the toolkit would read its own names ("Meta+Shift+H"). Set
// it before the menu is first shown.
void setMenuItemKeysText(QAction* action, const QString& keys);

// An item described by either of the above reads its name without the marks that only order its
// words on screen (an isolated title in a right-to-left menu).

} // namespace pinwell
