#pragma once

#include <QList>
#include <Qt>
#include <optional>

namespace pinwell::platform::x11keys {

// The X keysym of a key: a letter (its lower-case symbol), any other Latin-1 character key, F1 to
// F35 or an arrow; none for other keys.
std::optional<quint32> keysymForKey(Qt::Key key);

// The key a keysym names, the inverse of `keysymForKey`: a letter keysym of either case gives the
// letter's key.
std::optional<Qt::Key> keyForKeysym(quint32 keysym);

// The X modifier mask of held modifiers: Meta is Super (Mod4), Control is Control, Alt is Alt
// (Mod1) and Shift is Shift. The keypad and group-switch flags give nothing.
quint16 modifierMask(Qt::KeyboardModifiers modifiers);

// The masks to grab for one combination: with and without Caps Lock (Lock) and Num Lock (Mod2),
// so that the hot key works whichever lock is on.
QList<quint16> lockVariants(quint16 mask);

// A pressed key's modifier state without the locks and pointer buttons, to compare with
// `modifierMask`.
quint16 withoutLocks(quint16 state);

} // namespace pinwell::platform::x11keys
