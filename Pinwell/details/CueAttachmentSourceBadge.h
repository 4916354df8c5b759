#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace pinwell {

// Where a cue's content comes from, as a card's small badge shows it: the site icon of a link
// (its glyph until the icon is decoded), the icon of a file's type, or the note and checklist
// glyphs, 16 points in a 24-point square. Its label is not drawn: it is the badge's tooltip and
// accessible name.
QString attachmentSourceLabel(const Continuation& cue,
                              const std::optional<LinkPreviewSnapshot>& preview,
                              const LanguageStore& language);
void paintAttachmentSourceBadge(QPainter& painter, const QRectF& square, const Continuation& cue,
                                const QImage& favicon);

} // namespace pinwell
