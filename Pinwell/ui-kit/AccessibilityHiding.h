#pragma once

#include <QAccessible>
#include <optional>

class QWidget;

namespace pinwell {

// Hides a widget and everything inside it from screen readers while it stays on the screen (the
// rest of a window under a layer that takes the person's attention), and shows it to them again.
// A hidden widget reads as invisible and without children. Main thread only.
void setHiddenFromAccessibility(QWidget* widget, bool hidden);
bool isHiddenFromAccessibility(const QWidget* widget);

// Makes `widget` one element for screen readers: it keeps its own name and description, and what
// it holds (labels, icons) is left out, so that its words are not read twice. It keeps its own
// role, or takes `role` (a row of a glyph and a text reads as the text's label).
void combineForAccessibility(QWidget* widget, std::optional<QAccessible::Role> role = std::nullopt);

} // namespace pinwell
