#include "Pinwell/details/AdaptiveCuePreview.h"

#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace pinwell {

namespace {

constexpr double standardPoints = 13;
constexpr double scrimOpacity = 0.72;

double deltaOf(const std::optional<double>& size)
{
    return size ? *size - standardPoints : 0;
}

QFont styleFont(PinwellTextStyle style, std::optional<double> points, const LanguageStore& language)
{
    return windowTextFont(style, points ? std::optional<qreal>(*points) : std::nullopt, language);
}

// Lays `text` out in `width`, keeping at most `maxLines` lines, the last one cut with an
// ellipsis at the end when more would follow. Returns the height used.
double drawLines(QPainter& painter, const QString& text, const QFont& font, const QRectF& box,
                 int maxLines, Qt::Alignment alignment, bool draw = true)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        lines.append(line);
    }
    const bool cut = layout.createLine().isValid();
    layout.endLayout();
    const double height = lines.size() * metrics.lineSpacing();
    if (!draw)
        return height;
    double y = box.top();
    if (alignment & Qt::AlignVCenter)
        y = box.top() + (box.height() - height) / 2;
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i) {
        const QTextLine& line = lines[i];
        QString shown = text.mid(line.textStart(), line.textLength());
        if (i == lines.size() - 1 && cut)
            shown = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight,
                                       box.width());
        painter.drawText(QRectF(box.left(), y, box.width(), metrics.lineSpacing()),
                         int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, shown);
        y += metrics.lineSpacing();
    }
    return height;
}

void paintNote(QPainter& painter, const QRectF& rect, const QString& text,
               const CuePreviewStyle& style, const LanguageStore& language)
{
    painter.setPen(PinwellPalette::grey950());
    const QFont font = styleFont(PinwellTextStyle::body, style.cardTextSize, language);
    drawLines(painter, text, font, rect, notePreviewLineLimit(rect.height(), style.cardTextSize),
              Qt::AlignLeft | Qt::AlignVCenter);
}

void paintChecklist(QPainter& painter, const QRectF& rect, const QList<ChecklistItem>& items,
                    const CuePreviewStyle& style, const LanguageStore& language)
{
    const int limit =
        std::min<int>(items.size(), checklistPreviewRowLimit(rect.height(), style.cardTextSize));
    const double delta = deltaOf(style.cardTextSize);
    const double rowHeight = style.cardTextSize ? 17 + 1.25 * delta : 17;
    const double total = limit * rowHeight + std::max(0, limit - 1) * 4;
    double y = rect.top() + (rect.height() - total) / 2;
    QFont font = styleFont(PinwellTextStyle::metadata,
                           style.cardTextSize ? std::optional(12 + delta) : std::nullopt, language);
    for (int i = 0; i < limit; ++i) {
        const ChecklistItem& item = items[i];
        const QRectF mark(rect.left(), y + (rowHeight - 14) / 2, 14, 14);
        if (item.isComplete) {
            if (const auto glyph = image(Hugeicon::confirmed))
                glyph->paint(painter, mark, PinwellPalette::grey950());
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(PinwellPalette::grey540());
            painter.drawEllipse(mark.center(), 1.5, 1.5);
        }
        font.setStrikeOut(item.isComplete || item.skipped.value_or(false));
        painter.setFont(font);
        painter.setPen(PinwellPalette::grey950());
        const QRectF text(mark.right() + 7, y, rect.right() - mark.right() - 7, rowHeight);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(font).elidedText(checklistStepText(item, language),
                                                        Qt::ElideRight, text.width()));
        y += rowHeight + 4;
    }
}

void paintImageFilled(QPainter& painter, const QRectF& rect, const QImage& image, bool blurred)
{
    QImage shown = image;
    if (blurred) {
        // A soft look without a filter pass: scaled down and back up smoothly.
        shown = image.scaled(std::max(1, image.width() / 6), std::max(1, image.height() / 6),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QSizeF filled = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    QRectF target(QPointF(), filled);
    target.moveCenter(rect.center());
    painter.drawImage(target, shown);
}

void paintIdentity(QPainter& painter, const QRectF& rect, const QImage& picture, const QIcon& icon,
                   Hugeicon fallback, const QString& text, bool withScrim,
                   const LanguageStore& language)
{
    if (withScrim)
        painter.fillRect(rect, QColor(0, 0, 0, int(255 * scrimOpacity)));
    const int side = identityGlyphSize(rect.height());
    const QFont font = styleFont(PinwellTextStyle::metadataMedium, std::nullopt, language);
    const double textHeight = QFontMetricsF(font).lineSpacing();
    const double total = side + 6 + textHeight;
    const double top = rect.top() + (rect.height() - total) / 2;
    const QRectF glyph(rect.center().x() - side / 2.0, top, side, side);
    if (!picture.isNull()) {
        const QSizeF fitted = QSizeF(picture.size()).scaled(glyph.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(glyph.center());
        painter.drawImage(target, picture);
    } else if (!icon.isNull()) {
        icon.paint(&painter, glyph.toRect());
    } else if (const auto drawn = image(fallback)) {
        drawn->paint(painter, glyph, PinwellPalette::grey950());
    }
    painter.setFont(font);
    painter.setPen(PinwellPalette::grey950());
    const QRectF textBox(rect.left() + 12, glyph.bottom() + 6, rect.width() - 24, textHeight);
    painter.drawText(textBox, Qt::AlignCenter,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, textBox.width()));
}

void paintLinkContent(QPainter& painter, const QRectF& rect, const Continuation& cue,
                      const QString& title, const CuePreviewStyle& style, bool withScrim,
                      const LanguageStore& language)
{
    if (withScrim)
        painter.fillRect(rect, QColor(0, 0, 0, int(255 * scrimOpacity)));
    const double delta = deltaOf(style.cardTextSize);
    const QFont titleFont = styleFont(PinwellTextStyle::bodyMedium, style.cardTextSize, language);
    const QRectF box = rect.adjusted(20, 34, -20, -34);
    painter.setPen(PinwellPalette::grey950());
    if (const auto message = cue.trimmedLinkMessage()) {
        const QFont messageFont =
            styleFont(PinwellTextStyle::metadata,
                      style.cardTextSize ? std::optional(12 + delta) : std::nullopt, language);
        const double titleHeight =
            drawLines(painter, title, titleFont, box, 2, Qt::AlignHCenter, false);
        const double messageHeight =
            drawLines(painter, *message, messageFont, box, 2, Qt::AlignHCenter, false);
        const double top = box.top() + (box.height() - titleHeight - 6 - messageHeight) / 2;
        drawLines(painter, title, titleFont, QRectF(box.left(), top, box.width(), titleHeight), 2,
                  Qt::AlignHCenter);
        painter.setPen(PinwellPalette::grey600());
        drawLines(painter, *message, messageFont,
                  QRectF(box.left(), top + titleHeight + 6, box.width(), messageHeight), 2,
                  Qt::AlignHCenter);
        return;
    }
    drawLines(painter, title, titleFont, box, 3, Qt::AlignHCenter | Qt::AlignVCenter);
}

void paintFileTile(QPainter& painter, const QRectF& rect, const Continuation& cue,
                   const CuePreviewStyle& style, const LanguageStore& language)
{
    const auto* file = cue.payload.as<ContinuationPayload::File>();
    const double delta = deltaOf(style.cardTextSize);
    const QFont nameFont =
        styleFont(PinwellTextStyle::metadata,
                  style.cardTextSize ? std::optional(12 + delta) : std::nullopt, language);
    const QFont countFont = styleFont(PinwellTextStyle::metadata, std::nullopt, language);
    const auto extra = cue.extraAttachmentsLabel();
    const QRectF box = rect.adjusted(20, 0, -20, 0);
    const double nameHeight =
        drawLines(painter, file->displayName, nameFont, box, 2, Qt::AlignHCenter, false);
    const double countHeight = extra ? QFontMetricsF(countFont).lineSpacing() + 12 : 0;
    double y = rect.top() + (rect.height() - 64 - 12 - nameHeight - countHeight) / 2;
    CueFileThumbnailCache::nativeIcon(cue.payload)
        .paint(&painter, QRectF(rect.center().x() - 26, y, 52, 64).toRect());
    y += 64 + 12;
    painter.setPen(PinwellPalette::grey950());
    const QFontMetricsF metrics(nameFont);
    painter.setFont(nameFont);
    painter.drawText(QRectF(box.left(), y, box.width(), nameHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     metrics.elidedText(file->displayName, Qt::ElideMiddle, box.width() * 2));
    if (extra) {
        painter.setFont(countFont);
        painter.setPen(PinwellPalette::grey600());
        painter.drawText(QRectF(box.left(), y + nameHeight + 12, box.width(), countHeight - 12),
                         Qt::AlignHCenter, language.lookup(*extra));
    }
}

} // namespace

int notePreviewLineLimit(double height, std::optional<double> cardTextSize)
{
    const double lineHeight = 18 + deltaOf(cardTextSize);
    return std::max(1, int(std::floor(height / lineHeight)));
}

int checklistPreviewRowLimit(double height, std::optional<double> cardTextSize)
{
    const double step = cardTextSize ? (*cardTextSize - standardPoints) * 1.25 + 21 : 21;
    return std::clamp(int(std::floor((height + 4) / step)), 0, 3);
}

int identityGlyphSize(double height)
{
    return height >= 52 ? 28 : 20;
}

void paintCuePreview(QPainter& painter, const QRectF& rect, const Continuation& cue,
                     const std::optional<LinkPreviewSnapshot>& preview,
                     const CuePreviewImages& images, const CuePreviewStyle& style,
                     const LanguageStore& language)
{
    painter.save();
    painter.setClipRect(rect);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>()) {
        paintNote(painter, rect, note->text, style, language);
    } else if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>()) {
        paintChecklist(painter, rect, checklist->items, style, language);
    } else if (cue.payload.as<ContinuationPayload::File>() && !isImageFile(cue.payload)) {
        paintFileTile(painter, rect, cue, style, language);
    } else {
        const bool isLink = cue.payload.as<ContinuationPayload::Link>() != nullptr;
        const bool hasImage = !images.image.isNull();
        const bool showsIdentity = style.showsIdentityOnHover && (style.isHovered || !hasImage);
        const bool showsContent = style.showsContentOnHover && style.isHovered && isLink;
        QPainterPath card;
        card.addRoundedRect(rect, 8, 8);
        painter.save();
        painter.setClipPath(card, Qt::IntersectClip);
        painter.fillRect(rect, PinwellPalette::grey071());
        if (hasImage)
            paintImageFilled(painter, rect, images.image, showsContent && !style.reduceMotion);
        if (showsContent) {
            const QString link = cue.payload.as<ContinuationPayload::Link>()->url;
            paintLinkContent(painter, rect, cue, linkCueTitle(preview, link), style, hasImage,
                             language);
        }
        if (showsIdentity) {
            if (isLink) {
                const QString link = cue.payload.as<ContinuationPayload::Link>()->url;
                paintIdentity(painter, rect, images.favicon, QIcon(), Hugeicon::link,
                              linkSiteLabel(preview, link), hasImage, language);
            } else {
                paintIdentity(painter, rect, QImage(),
                              CueFileThumbnailCache::nativeIcon(cue.payload), Hugeicon::file,
                              cue.payload.as<ContinuationPayload::File>()->displayName, hasImage,
                              language);
            }
        }
        painter.restore();
        if (!isLink) {
            if (const auto extra = cue.extraAttachmentsLabel()) {
                const QFont font = styleFont(PinwellTextStyle::metadata, std::nullopt, language);
                const QString text = language.lookup(*extra);
                const QSizeF size = QFontMetricsF(font).size(0, text) + QSizeF(12, 12);
                const QRectF badge(rect.left(), rect.bottom() - size.height(), size.width(),
                                   size.height());
                painter.fillRect(badge, QColor(0, 0, 0, int(255 * 0.8)));
                painter.setFont(font);
                painter.setPen(PinwellPalette::grey950());
                painter.drawText(badge, Qt::AlignCenter, text);
            }
        }
    }
    painter.restore();
}

} // namespace pinwell
