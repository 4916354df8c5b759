/*
 * Names and draws the origin of a cue's content. Both functions test the note, checklist and file
 * payloads in turn and treat what remains as a link, so a new payload kind needs its own branch in
 * each, ahead of that last case. The painter's state is saved and restored, so the caller's
 * settings survive the drawing.
 */
#include "Pinwell/details/CueAttachmentSourceBadge.h"

#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>

namespace pinwell {

QString attachmentSourceLabel(const Continuation& cue,
                              const std::optional<LinkPreviewSnapshot>& preview,
                              const LanguageStore& language)
{
    if (cue.payload.as<ContinuationPayload::Note>())
        return language.lookup(QStringLiteral("Note"));
    if (cue.payload.as<ContinuationPayload::Checklist>())
        return language.lookup(QStringLiteral("Checklist"));
    if (const auto* file = cue.payload.as<ContinuationPayload::File>())
        return file->displayName;
    // The pointer is used without a test, so this line must stay after the three other kinds have
    // returned.
    return linkSiteLabel(preview, cue.payload.as<ContinuationPayload::Link>()->url);
}

void paintAttachmentSourceBadge(QPainter& painter, const QRectF& square, const Continuation& cue,
                                const QImage& favicon)
{
    const QRectF icon = square.adjusted(4, 4, -4, -4);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto glyph = [&](Hugeicon which) {
        if (const auto drawn = image(which))
            drawn->paint(painter, icon, PinwellPalette::grey950());
    };
    if (cue.payload.as<ContinuationPayload::Note>()) {
        glyph(Hugeicon::note);
    } else if (cue.payload.as<ContinuationPayload::Checklist>()) {
        glyph(Hugeicon::checklist);
    } else if (cue.payload.as<ContinuationPayload::File>()) {
        CueFileThumbnailCache::nativeIcon(cue.payload).paint(&painter, icon.toRect());
    } else if (!favicon.isNull()) {
        // Keeps the favicon's proportions: 32 by 16 pixels in the 16-point area become 16 by 8,
        // centred with 4 points free above and below.
        const QSizeF fitted = QSizeF(favicon.size()).scaled(icon.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(icon.center());
        painter.drawImage(target, favicon);
    } else {
        glyph(Hugeicon::link);
    }
    painter.restore();
}

} // namespace pinwell
