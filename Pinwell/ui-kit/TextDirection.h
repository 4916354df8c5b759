#pragma once

#include <QString>
#include <Qt>
#include <optional>

class QFont;
class QPaintDevice;
class QPainter;
class QRectF;

namespace pinwell {

// The direction of `text`'s first letter that has one: a Latin address or English note reads
// left to right in an Arabic window, an Arabic name right to left in an English one. None for
// text without such a letter (digits, punctuation), which follows its surroundings. Letters
// inside an isolated run (isolatedRun) do not count.
std::optional<Qt::LayoutDirection> ownTextDirection(const QString& text);

// `text` set apart as a first-strong isolate (U+2068 ... U+2069): it reads in its own direction
// inside a line of the other, and neither moves the other's words or punctuation ("Text Editor"
// inside an Arabic line that goes on " · ٢١ ديسمبر").
QString isolatedRun(const QString& text);

// The drawing flags for `text` in a view laid out in `direction`: the horizontal alignment of
// `flags` is named in the view's direction (Qt::AlignLeading, the left edge in Qt's enumeration,
// is the right edge in Arabic) and comes back absolute, and the text is laid out in its own
// direction (Qt::TextForceLeftToRight or Qt::TextForceRightToLeft), or in the view's when it has no
// letter of either. A painter mirrors alignments and lays text out in its own direction, the
// application's; with these flags neither plays a part, so a painter in Arabic never mirrors a
// second time.
int ownTextDirectionFlags(int flags, Qt::LayoutDirection direction, const QString& text);

// Draws `text` in `area` with `ownTextDirectionFlags`.
void drawOwnDirectionText(QPainter& painter, const QRectF& area, int flags, const QString& text,
                          Qt::LayoutDirection direction);

// `text` cut at its logical end with an ellipsis so that, laid out in `direction` with `font` on
// `device`, it is at most `width` wide. The ellipsis follows the last letter kept, in that
// letter's direction, so it stands after the last word kept even inside a run of the other
// direction.
QString elidedInDirection(const QString& text, const QFont& font, qreal width,
                          Qt::LayoutDirection direction, QPaintDevice* device = nullptr);

// The paragraph of `text` (between line breaks) that holds position `at`.
QString paragraphAt(const QString& text, qsizetype at);

} // namespace pinwell
