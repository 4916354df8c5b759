#pragma once

#include <QString>

class QScrollBar;

namespace pinwell {

// The scroll bar of the program's dark scrolling areas: a thin rounded handle of translucent
// white over nothing, without arrows or a groove. The rules of a style sheet, for a widget that
// has a sheet of its own to add them to.
QString darkScrollBarSheet();
// Gives `bar` that look.
void applyDarkScrollBar(QScrollBar* bar);

} // namespace pinwell
