#pragma once

#include "Pinwell/languages/AppLanguage.h"
#include "Pinwell/languages/LocalizedMessage.h"

#include <QKeySequence>
#include <QString>

namespace pinwell {

class LanguageStore;
struct CueShortcut;

// The name of a key combination as the person reads it in the program's language: the toolkit's
// own names of the keys in that language ("Strg+K" in German, "Ctrl+K" in English, "Échap" for
// Escape in French), Super for the logo key, modifiers in the order Ctrl, Alt, Shift, Super before
// the key. Every text that names a shortcut takes it from here.
QString shortcutText(const QKeySequence& keys, const LanguageStore& language);
QString shortcutText(const QKeySequence& keys, AppLanguage language);

// A shortcut the person chose ("Umschalt+Super+K" in German), its keys named as above.
QString shortcutText(const CueShortcut& shortcut, const LanguageStore& language);
// The same kept as a message, for a sentence that names the shortcut and must follow a change of
// language while it is shown.
LocalizedMessage shortcutMessage(const CueShortcut& shortcut);

// One modifier's name on its own ("Strg" for Ctrl in German), for a gesture such as Ctrl and the
// scroll wheel.
QString modifierText(Qt::KeyboardModifier modifier, const LanguageStore& language);

} // namespace pinwell
