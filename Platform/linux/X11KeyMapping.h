#pragma once

#include <QList>
#include <optional>

namespace pinwell::platform::x11keys {

// The X keysym of a virtual key code (letters, digits, punctuation of the main block, F1 to F20
// and the arrows); none for other codes.
std::optional<quint32> keysymForKeyCode(quint32 keyCode);

// The X modifier mask of shortcut modifier flags: command is Super (Mod4), control is Control,
// option is Alt (Mod1) and shift is Shift. Other bits give nothing.
quint16 modifierMask(quint64 modifiers);

// The masks to grab for one combination: with and without Caps Lock (Lock) and Num Lock (Mod2),
// so that the hot key works whichever lock is on.
QList<quint16> lockVariants(quint16 mask);

// A pressed key's modifier state without the locks and pointer buttons, to compare with
// `modifierMask`.
quint16 withoutLocks(quint16 state);

} // namespace pinwell::platform::x11keys
