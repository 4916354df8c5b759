#pragma once

class QMenu;

namespace pinwell {

class LanguageStore;

// Gives a pop-up menu of the program's windows and the notch (choices, a cue's actions, filters)
// the program's own look: dark like the surfaces it opens from, in their text font, the current
// choice of a checkable action marked. Menus added to it later, as submenus, take the same look.
void applyPinwellMenuStyle(QMenu* menu, const LanguageStore& language);

// Marks the chosen row of `menu` (a styled menu) with a check at the row's trailing end, after
// its title, instead of at its leading edge; a row with an icon keeps the icon as it is.
void markChoicesAtTrailingEnd(QMenu* menu);

} // namespace pinwell
