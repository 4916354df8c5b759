#pragma once

#include "Pinwell/ui-kit/TemplateImage.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QString>
#include <optional>

namespace pinwell::status_item_icon {

// The tray glyph made from the illustration of a peeking cue: bright parts become opaque, the
// rest transparent, and the eyes are cut out as two soft round holes. The picture's pixels
// (any format) are read as 8-bit premultiplied RGBA.
QImage renderTrayGlyphBitmap(const QImage& picture);

// The glyph the tray shows, made once per process: the one derived from the illustration, else
// the tray template drawing, else the note symbol; none only when all three are missing.
const std::optional<TemplateImage>& trayGlyph();

// The tray icon: the glyph in a light tint with a dark halo, so that it reads on dark and
// light panels alike; with `count` (already in the language's digits) drawn in `font` as a
// badge in its lower corner when it is not empty.
QIcon trayIcon(const QString& count, const QFont& font);

} // namespace pinwell::status_item_icon
