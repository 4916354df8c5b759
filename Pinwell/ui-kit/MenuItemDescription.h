#pragma once

#include <QString>

class QAction;

namespace pinwell {

// Gives a menu item a description for assistive technology ("Keeps Type, search and Library
// selection."): the toolkit reads a menu item's name, state and shortcut, but neither its
// tooltip nor its status tip. Set it before the menu is first shown.
void setMenuItemDescription(QAction* action, const QString& description);

} // namespace pinwell
