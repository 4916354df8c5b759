#pragma once

class QMenu;

namespace pinwell {

class LanguageStore;

// Gives a pop-up menu of the program's windows and the notch (choices, a cue's actions, filters)
// the program's own look: dark like the surfaces it opens from, in their text font, the current
// choice of a checkable action marked. Menus added to it later, as submenus, take the same look.
void applyPinwellMenuStyle(QMenu* menu, const LanguageStore& language);

} // namespace pinwell
