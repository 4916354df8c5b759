#pragma once

#include <QString>
#include <Qt>
#include <optional>

namespace pinwell {

// The direction of `text`'s first letter that has one: a Latin address or English note reads
// left to right in an Arabic window, an Arabic name right to left in an English one. None for
// text without such a letter (digits, punctuation), which follows its surroundings.
std::optional<Qt::LayoutDirection> ownTextDirection(const QString& text);

// The drawing flags for `text` in a layout of `direction`: the horizontal alignment taken in the
// layout's direction (leading is the right edge in Arabic), and the text laid out in its own
// direction (Qt::TextForceLeftToRight or Qt::TextForceRightToLeft), as a label lays out its text.
int ownTextDirectionFlags(int flags, Qt::LayoutDirection direction, const QString& text);

// The paragraph of `text` (between line breaks) that holds position `at`.
QString paragraphAt(const QString& text, qsizetype at);

} // namespace pinwell
