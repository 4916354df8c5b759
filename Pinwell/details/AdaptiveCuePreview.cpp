/*
 * Paints the preview of a cue inside a card's rectangle. paintCuePreview picks a branch by
 * payload: notes, checklists and files that are not images each have their own painter, while
 * links and image files get a rounded card with a picture, a text layer and an identity layer
 * stacked by opacity. The helpers measure their text first, so that a block can be centred before
 * it is drawn. Blurred pictures are kept in a small cache shared between calls, because a card is
 * repainted throughout its hover motion.
 */
#include "Pinwell/details/AdaptiveCuePreview.h"

#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>
#include <vector>

namespace pinwell {

namespace {

constexpr double standardPoints = 13;
constexpr double scrimOpacity = 0.72;
constexpr double blurRadius = 2;

// The points by which the card's text size differs from 13, which the row and line heights grow or
// shrink by: 15 gives 2, 11 gives -2, and no chosen size gives 0.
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
    // Text with no direction of its own takes the painter's, so line breaking and drawing agree on
    // it.
    option.setTextDirection(ownTextDirection(text).value_or(painter.layoutDirection()));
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
    // One more line is asked for only to learn whether text remains past the limit. It is not kept
    // in `lines`, so it adds nothing to the height.
    const bool cut = layout.createLine().isValid();
    layout.endLayout();
    // The height counts the font's line spacing, the same step `y` takes below. A caller that
    // measures with `draw` false therefore gets exactly the room the drawing pass uses, as long as
    // it passes the same text, font, width and line limit.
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
        // The last line is given all the remaining text, not just its own part, since elidedText()
        // adds an ellipsis only to text that is too wide. simplified() turns line breaks into
        // spaces so that the rest reads as one line.
        if (i == lines.size() - 1 && cut)
            shown = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight,
                                       box.width());
        // Each paragraph reads in its own direction; the painter's places it.
        painter.drawText(
            QRectF(box.left(), y, box.width(), metrics.lineSpacing()),
            ownTextDirectionFlags(int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                                  painter.layoutDirection(), paragraphAt(text, line.textStart())),
            LocaleTextForm::lineOfRun(text, shown));
        y += metrics.lineSpacing();
    }
    return height;
}

// `r`, laid out from the left edge of `within`, moved to the leading edge of the painter's
// direction (mirrored for right-to-left text).
QRectF atLeadingEdge(const QPainter& painter, const QRectF& r, const QRectF& within)
{
    if (painter.layoutDirection() != Qt::RightToLeft)
        return r;
    // Mirrors about the middle of `within`: with `within` from 0 to 100, a mark from 0 to 14 moves
    // to 86 to 100. Width and vertical place stay as they are.
    return QRectF(within.left() + within.right() - r.right(), r.top(), r.width(), r.height());
}

void paintNote(QPainter& painter, const QRectF& rect, const QString& text,
               const CuePreviewStyle& style, const LanguageStore& language)
{
    painter.setPen(PinwellPalette::grey950());
    const QFont font = styleFont(PinwellTextStyle::body, style.cardTextSize, language);
    // The system font of Japanese, Chinese and Arabic can have taller lines than the card counts
    // on: only the lines that fit are drawn.
    const int fitting =
        std::max(1, int(std::floor(rect.height() / QFontMetricsF(font).lineSpacing())));
    // The smaller of two counts wins. In a height of 90 at the standard size the limit is 90 / 18
    // = 5 lines, but a font with a line spacing of 20 fits only 4, so 4 are drawn. Both counts are
    // at least 1, so a very low card still shows a line.
    drawLines(painter, text, font, rect,
              std::min(notePreviewLineLimit(rect.height(), style.cardTextSize), fitting),
              Qt::AlignLeft | Qt::AlignVCenter);
}

void paintChecklist(QPainter& painter, const QRectF& rect, const QList<ChecklistItem>& items,
                    const CuePreviewStyle& style, const LanguageStore& language)
{
    const auto leading = [&](const QRectF& r) { return atLeadingEdge(painter, r, rect); };
    const int limit =
        std::min<int>(items.size(), checklistPreviewRowLimit(rect.height(), style.cardTextSize));
    const double delta = deltaOf(style.cardTextSize);
    // This height plus the gap of 4 must equal the step in checklistPreviewRowLimit(), 21 at the
    // standard size. If only one of them changes, the rows counted there no longer fit the card.
    const double rowHeight = style.cardTextSize ? 17 + 1.25 * delta : 17;
    // Gaps lie only between rows: three standard rows take 3 * 17 + 2 * 4 = 59. The max() keeps
    // the total at 0 rather than -4 when no row fits.
    const double total = limit * rowHeight + std::max(0, limit - 1) * 4;
    double y = rect.top() + (rect.height() - total) / 2;
    QFont font = styleFont(PinwellTextStyle::metadata,
                           style.cardTextSize ? std::optional(12 + delta) : std::nullopt, language);
    for (int i = 0; i < limit; ++i) {
        const ChecklistItem& item = items[i];
        const QRectF mark = leading(QRectF(rect.left(), y + (rowHeight - 14) / 2, 14, 14));
        if (item.isComplete) {
            if (const auto glyph = image(Hugeicon::confirmed))
                glyph->paint(painter, mark, PinwellPalette::grey950());
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(PinwellPalette::grey540());
            painter.drawEllipse(mark.center(), 1.5, 1.5);
        }
        // One font serves all the rows, so the strike-out is set either way for each; otherwise a
        // finished step would strike the open ones after it. A skipped step is struck through but
        // keeps the dot unless it is also complete.
        font.setStrikeOut(item.isComplete || item.skipped.value_or(false));
        painter.setFont(font);
        // Set for each row, because the dot of an unfinished step leaves the painter with no pen
        // and the text would not show.
        painter.setPen(PinwellPalette::grey950());
        const QRectF text = leading(QRectF(rect.left() + 21, y, rect.width() - 21, rowHeight));
        const QString step = checklistStepText(item, language);
        // Measured as drawn: in the step's own direction, on the painter's device.
        const Qt::LayoutDirection own = ownTextDirection(step).value_or(painter.layoutDirection());
        painter.drawText(text,
                         ownTextDirectionFlags(Qt::AlignLeft | Qt::AlignVCenter,
                                               painter.layoutDirection(), step),
                         elidedInDirection(step, font, text.width(), own, painter.device()));
        y += rowHeight + 4;
    }
}

// Three box passes along one line of pixels, the line's ends extended.
void blurLine(QRgb* pixels, int count, int stride, int radius, std::vector<QRgb>& scratch)
{
    // `stride` is the distance between neighbours in pixels, so the same code runs along a row (1)
    // or down a column (the pixels in one row of memory).
    scratch.resize(size_t(count));
    const auto at = [&](int i) { return pixels[std::clamp(i, 0, count - 1) * stride]; };
    for (int pass = 0; pass < 3; ++pass) {
        // A running sum of the window makes the cost of a pass independent of the radius: each
        // step adds the pixel that enters and takes off the one that leaves. With radius 1, a
        // channel reading 90, 0, 0 starts at 90 + 90 + 0, as the end is extended, and becomes 60,
        // 30, 0.
        int sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            const QRgb p = at(i);
            sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
        }
        const int width = 2 * radius + 1;
        for (int i = 0; i < count; ++i) {
            // Results go to `scratch` first, since the original value of a pixel already passed is
            // needed once more when it leaves the window.
            scratch[size_t(i)] =
                qRgba(sum[1] / width, sum[2] / width, sum[3] / width, sum[0] / width);
            const QRgb in = at(i + radius + 1);
            const QRgb out = at(i - radius);
            sum[0] += qAlpha(in) - qAlpha(out), sum[1] += qRed(in) - qRed(out);
            sum[2] += qGreen(in) - qGreen(out), sum[3] += qBlue(in) - qBlue(out);
        }
        for (int i = 0; i < count; ++i)
            pixels[i * stride] = scratch[size_t(i)];
    }
}

// The picture filled into a card of `size` device pixels and blurred there, so the blur has the
// same strength on every card. The last few are kept: a hover repaints the same card each frame.
QImage blurredFill(const QImage& image, const QSize& size, int radius)
{
    static QCache<QString, QImage> made(8);
    // The image's cache key stands for its contents, so a changed picture gets a new entry. The
    // size is in device pixels, so the same card on a screen of another scale is blurred afresh.
    const QString key = QStringLiteral("%1:%2x%3:%4")
                            .arg(image.cacheKey())
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radius);
    if (const QImage* kept = made.object(key))
        return *kept;
    const QImage filled =
        image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    auto* blurred = new QImage(blurredImage(filled, radius));
    // The cache owns the image from here on. At a cost of 1 against a limit of 8 the insert cannot
    // discard the new entry itself, so reading it in the return is valid.
    made.insert(key, blurred);
    return *blurred;
}

// The picture scaled to fill `rect`; `blur` (0 to 1) fades in its blurred form.
void paintImageFilled(QPainter& painter, const QRectF& rect, const QImage& image, double blur)
{
    // The picture covers the whole rectangle and may hang over it: 400x200 in a 100x100 card
    // becomes 200x100, with 50 past each side. Nothing is cut here; the caller's clip does that.
    const QSizeF filled = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    QRectF target(QPointF(), filled);
    target.moveCenter(rect.center());
    painter.drawImage(target, image);
    if (blur <= 0)
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Blurring at device resolution keeps the radius constant on screen: at a ratio of 2 a 200x100
    // fill is blurred as 400x200 with radius 4. The lower bound of 1x1 covers a fill so thin that
    // it rounds to zero.
    const QSize device = (filled * ratio).toSize().expandedTo(QSize(1, 1));
    const QImage soft = blurredFill(image, device, std::max(1, qRound(blurRadius * ratio)));
    painter.save();
    // Multiplied into the present opacity, so the soft copy fades over the sharp one already
    // drawn: at 0.5 the two mix evenly.
    painter.setOpacity(painter.opacity() * blur);
    painter.drawImage(target, soft);
    painter.restore();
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
    // The first source that exists is drawn: the picture, then the icon, then the fallback glyph.
    // The glyph's square is reserved in any case, so the text below stays at the same height.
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
    painter.drawText(textBox,
                     ownTextDirectionFlags(Qt::AlignCenter, painter.layoutDirection(), text),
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
    // A card lower than 68 gives this box a negative height. The text still lands in the card's
    // middle, because centring uses only the box's top and height and drawLines() does not clip to
    // it.
    const QRectF box = rect.adjusted(20, 34, -20, -34);
    painter.setPen(PinwellPalette::grey950());
    if (const auto message = cue.trimmedLinkMessage()) {
        const QFont messageFont =
            styleFont(PinwellTextStyle::metadata,
                      style.cardTextSize ? std::optional(12 + delta) : std::nullopt, language);
        // These two calls only measure. Both heights are needed before the title can be placed: 36
        // and 16 with the gap of 6 make 58, which starts 21 down in a box 100 high.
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
    // Used below without a null check, so this must be called only for a cue whose payload is a
    // File, as paintCuePreview() does.
    const auto* file = cue.payload.as<ContinuationPayload::File>();
    const double delta = deltaOf(style.cardTextSize);
    const QFont nameFont =
        styleFont(PinwellTextStyle::metadata,
                  style.cardTextSize ? std::optional(12 + delta) : std::nullopt, language);
    const QFont countFont = styleFont(PinwellTextStyle::metadata, std::nullopt, language);
    const auto extra = cue.extraAttachmentsLabel(language);
    const QRectF box = rect.adjusted(20, 0, -20, 0);
    const double nameHeight =
        drawLines(painter, file->displayName, nameFont, box, 2, Qt::AlignHCenter, false);
    // Includes the gap of 12 above the count, and is 0 without one, so the tile centres on what it
    // really shows. The gap is taken off again where the count is drawn.
    const double countHeight = extra ? QFontMetricsF(countFont).lineSpacing() + 12 : 0;
    double y = rect.top() + (rect.height() - 64 - 12 - nameHeight - countHeight) / 2;
    CueFileThumbnailCache::nativeIcon(cue.payload)
        .paint(&painter, QRectF(rect.center().x() - 26, y, 52, 64).toRect());
    y += 64 + 12;
    painter.setPen(PinwellPalette::grey950());
    const QFontMetricsF metrics(nameFont);
    painter.setFont(nameFont);
    // The name is cut in the middle to twice the box's width, about what two wrapped lines hold,
    // so both its beginning and its ending, with the file extension, stay in sight.
    painter.drawText(QRectF(box.left(), y, box.width(), nameHeight),
                     ownTextDirectionFlags(Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                                           painter.layoutDirection(), file->displayName),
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
    // A line counts as 18 at the standard size and grows point for point: a height of 90 gives 5
    // lines, and 4 with a text size of 15.
    const double lineHeight = 18 + deltaOf(cardTextSize);
    return std::max(1, int(std::floor(height / lineHeight)));
}

int checklistPreviewRowLimit(double height, std::optional<double> cardTextSize)
{
    // The last row needs no gap after it, hence the 4 added to the height: 59 gives 63 / 21 = 3
    // rows, while 58 gives only 2. The result may be 0 on a very low card and never exceeds 3.
    const double step = cardTextSize ? (*cardTextSize - standardPoints) * 1.25 + 21 : 21;
    return std::clamp(int(std::floor((height + 4) / step)), 0, 3);
}

int identityGlyphSize(double height)
{
    return height >= 52 ? 28 : 20;
}

QImage blurredImage(const QImage& image, int radius)
{
    // Premultiplied colours can be averaged channel by channel without transparent pixels tinting
    // their neighbours. The caller's image stays unchanged, because bits() detaches this copy
    // before it is written to.
    QImage blurred = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (blurred.isNull() || radius < 1)
        return blurred;
    std::vector<QRgb> scratch;
    const int width = blurred.width();
    const int height = blurred.height();
    auto* pixels = reinterpret_cast<QRgb*>(blurred.bits());
    const int stride = int(blurred.bytesPerLine() / 4);
    // Blurring the rows and then the columns of that result gives a two-dimensional blur for the
    // price of two passes along lines.
    for (int y = 0; y < height; ++y)
        blurLine(pixels + y * stride, width, 1, radius, scratch);
    for (int x = 0; x < width; ++x)
        blurLine(pixels + x, height, stride, radius, scratch);
    return blurred;
}

void paintCuePreview(QPainter& painter, const QRectF& rect, const Continuation& cue,
                     const std::optional<LinkPreviewSnapshot>& preview,
                     const CuePreviewImages& images, const CuePreviewStyle& style,
                     const LanguageStore& language)
{
    painter.save();
    // This replaces any clip the painter had, until the last restore() brings it back. It also
    // holds text and pictures larger than the card inside it.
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
        // What gets here is taken to be either a link or a File: the identity layer reads the
        // File's name unchecked when `isLink` is false.
        const bool isLink = cue.payload.as<ContinuationPayload::Link>() != nullptr;
        const bool hasImage = !images.image.isNull();
        // The hover layers fade with the card's hover motion. Without a picture the identity
        // layer always shows, and so does a link's content where there is no identity layer: a
        // link without a preview (previews are off until the person turns them on) still shows
        // its address or title and its message, never an empty card.
        const double hover =
            std::clamp(style.hoverProgress.value_or(style.isHovered ? 1 : 0), 0.0, 1.0);
        // With a picture and a hover of 0.3 the identity layer is drawn at 0.3; without a picture
        // it is at 1 whatever the hover.
        const double identity = style.showsIdentityOnHover ? (hasImage ? hover : 1) : 0;
        const double content = style.showsContentOnHover && isLink
                                   ? (hasImage || style.showsIdentityOnHover ? hover : 1)
                                   : 0;
        QPainterPath card;
        card.addRoundedRect(rect, 8, 8);
        painter.save();
        painter.setClipPath(card, Qt::IntersectClip);
        painter.fillRect(rect, PinwellPalette::grey071());
        // The blur follows the link text's opacity, so the picture softens as the text appears.
        // For an image file `content` is 0 and the picture stays sharp, as it does with reduced
        // motion.
        if (hasImage)
            paintImageFilled(painter, rect, images.image, style.reduceMotion ? 0 : content);
        if (content > 0) {
            const QString link = cue.payload.as<ContinuationPayload::Link>()->url;
            painter.setOpacity(content);
            paintLinkContent(painter, rect, cue,
                             linkCueCardTitle(preview, link, language.textForm()), style, hasImage,
                             language);
            painter.setOpacity(1);
        }
        if (identity > 0) {
            painter.setOpacity(identity);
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
            painter.setOpacity(1);
        }
        // Ends the rounded clip before the badge is painted, so the badge is cut only by the
        // card's plain rectangle and not by its corners.
        painter.restore();
        if (!isLink) {
            if (const auto extra = cue.extraAttachmentsLabel(language)) {
                const QFont font = styleFont(PinwellTextStyle::metadata, std::nullopt, language);
                const QString text = *extra;
                // Padding of 6 on each side of the text. With the card's bottom at 120, an inset
                // of 8 and text 16 high, the badge is 28 high and starts at 84.
                const QSizeF size = QFontMetricsF(font).size(0, text) + QSizeF(12, 12);
                const QRectF badge = atLeadingEdge(
                    painter,
                    QRectF(rect.left(), rect.bottom() - style.bottomInset - size.height(),
                           size.width(), size.height()),
                    rect);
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
