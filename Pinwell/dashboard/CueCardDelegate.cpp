#include "Pinwell/dashboard/CueCardDelegate.h"

#include "Pinwell/dashboard/CueListModel.h"
#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/FileTypeIcon.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QCache>
#include <QLinearGradient>
#include <QPainter>

namespace pinwell {

using namespace cue_painting;

namespace {

constexpr qreal tileRatio = 1.08;
constexpr qreal radius = 8;

// The decoded picture of a link preview, kept for the few cards on screen.
const QImage* previewPicture(const LinkPreviewSnapshot& preview)
{
    static QCache<QUuid, std::pair<QByteArray, QImage>> pictures(48);
    if (!preview.image || preview.image->isEmpty())
        return nullptr;
    auto* cached = pictures.object(preview.cueID);
    if (!cached || cached->first != *preview.image) {
        QImage image;
        if (preview.image->size() > 512 * 1024 || !image.loadFromData(*preview.image))
            image = QImage();
        cached = new std::pair<QByteArray, QImage>(*preview.image, image);
        pictures.insert(preview.cueID, cached);
    }
    return cached->second.isNull() ? nullptr : &cached->second;
}

bool hasVisualPreview(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview)
{
    if (cue.payload.as<ContinuationPayload::File>())
        return isImageFile(cue.payload);
    return cue.payload.as<ContinuationPayload::Link>() && preview && preview->image &&
           !preview->image->isEmpty();
}

void drawShade(QPainter& painter, const QRectF& rect, qreal topAlpha, qreal bottomAlpha)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, float(topAlpha)));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, float(bottomAlpha)));
    painter.fillRect(rect, gradient);
}

} // namespace

CueCardDelegate::CueCardDelegate(const CueViewContext& context, QObject* parent)
    : QStyledItemDelegate(parent), m_context(context)
{
}

QRectF CueCardDelegate::cardRect(const QRect& cell)
{
    return QRectF(cell).adjusted(inset, inset, -inset, -inset);
}

QRectF CueCardDelegate::deleteButtonRect(const QRect& cell, bool rightToLeft)
{
    const QRectF card = cardRect(cell);
    const QRectF button(card.right() - 8 - 28, card.top() + 8, 28, 28);
    return mirrored(button, card, rightToLeft);
}

QSize CueCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return option.rect.size();
}

void CueCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const auto* model = static_cast<const CueListModel*>(index.model());
    const Continuation& cue = model->cue(index.row());
    if (m_context.state.gridDetailID() == cue.id)
        return; // the card of the cue open in the preview stays out of sight
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF card = cardRect(option.rect);
    const QRectF tile(card.left(), card.top(), card.width(), card.width() / tileRatio);
    const bool hovered = index.row() == m_hoveredRow;
    const bool selected = m_context.router.selectedContinuationID() == cue.id;
    painter->save();
    painter->setLayoutDirection(option.direction);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintTile(*painter, tile, cue, hovered || selected, rtl);
    paintPlaceRow(*painter, QRectF(card.left(), tile.bottom() + 10, card.width(), 32), cue, rtl);
    if (hovered) {
        painter->setOpacity(m_hoverOpacity);
        const QRectF button = deleteButtonRect(option.rect, rtl);
        controls::fillPath(*painter, controls::continuousRoundedRect(button, 14),
                           QColor::fromRgbF(0, 0, 0, 0.45f));
        drawGlyph(*painter, Hugeicon::delete_, button.center(), 14, PinwellPalette::grey950());
        painter->setOpacity(1);
    }
    if (option.state & QStyle::State_HasFocus)
        controls::drawFocusRing(*painter, tile, radius);
    painter->restore();
}

void CueCardDelegate::paintTile(QPainter& painter, const QRectF& tile, const Continuation& cue,
                                bool lit, bool rightToLeft) const
{
    const QPainterPath shape = controls::continuousRoundedRect(tile, radius);
    painter.save();
    painter.setClipPath(shape);
    painter.fillPath(shape, PinwellPalette::grey071());
    paintContent(painter, tile, cue);
    const std::optional<LinkPreviewSnapshot> preview = m_context.model.linkPreview(cue);
    if (hasVisualPreview(cue, preview)) {
        drawShade(painter, QRectF(tile.left(), tile.top(), tile.width(), 42), 0.55, 0);
        drawShade(painter, QRectF(tile.left(), tile.bottom() - 44, tile.width(), 44), 0, 0.78);
    }
    const LanguageStore& language = m_context.language;
    // Kind badge, top leading.
    const QString kind = language.lookup(kindWord(cue.type()));
    const QRectF badgeGlyph =
        mirrored(QRectF(tile.left() + 12, tile.top() + 12, 14, 16), tile, rightToLeft);
    drawGlyph(painter, kindIcon(cue.type()), badgeGlyph.center(), 14, PinwellPalette::grey950());
    drawLine(painter,
             mirrored(QRectF(tile.left() + 31, tile.top() + 12, tile.width() - 43, 16), tile,
                      rightToLeft),
             kind, PinwellTextStyle::metadataMedium, PinwellPalette::grey950());
    // Footer: the source, then the status at the trailing edge.
    const std::optional<QDateTime> deletedAt = m_context.list.recoveryDeletedAt(cue.id);
    const CueStatus status = deletedAt ? CueStatus{QStringLiteral("Deleted"), Hugeicon::delete_}
                                       : cueStatusText(cue, m_context.now());
    const QString statusText = language.lookup(status.title);
    const qreal statusWidth = lineWidth(statusText, PinwellTextStyle::metadata) + 16;
    const QRectF footer(tile.left() + 8, tile.bottom() - 8 - 18, tile.width() - 16, 18);
    const QRectF statusRect(footer.right() - statusWidth, footer.top(), statusWidth, 18);
    drawGlyph(
        painter, status.icon,
        mirrored(QRectF(statusRect.left(), statusRect.top(), 12, 18), tile, rightToLeft).center(),
        12, PinwellPalette::grey600());
    drawLine(painter,
             mirrored(QRectF(statusRect.left() + 16, statusRect.top(), statusWidth - 16, 18), tile,
                      rightToLeft),
             statusText, PinwellTextStyle::metadata, PinwellPalette::grey600());
    if (cue.payload.as<ContinuationPayload::Link>())
        drawLine(painter,
                 mirrored(QRectF(footer.left(), footer.top(), footer.width() - statusWidth - 7, 18),
                          tile, rightToLeft),
                 cardSourceText(cue, preview), PinwellTextStyle::metadata,
                 PinwellPalette::grey880());
    painter.restore();
    if (lit)
        controls::strokeRoundedRect(painter, tile, radius, 0.75, PinwellPalette::whiteAlpha12());
}

void CueCardDelegate::paintContent(QPainter& painter, const QRectF& tile,
                                   const Continuation& cue) const
{
    const qreal points = m_context.preferences.dashboardCardTextSize().points;
    const QFont font = windowTextFont(PinwellTextStyle::body, points);
    const QRectF inner = tile.adjusted(16, 40, -16, -40);
    const qreal pitch = (points - 13) * 1.25 + 17 + 4;
    const int lines = std::clamp(int((inner.height() + 4) / pitch), 0, 3);
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>()) {
        drawParagraph(painter, inner, note->text, font, PinwellPalette::grey880(), lines);
        return;
    }
    if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>()) {
        QStringList shown;
        for (const ChecklistItem& item : checklist->items)
            shown.append((item.isComplete ? QStringLiteral("\u2713 ") : QStringLiteral("\u25CB ")) +
                         item.text);
        qreal y = inner.top();
        const qreal height = QFontMetricsF(font).height() + 4;
        for (int i = 0; i < std::min<int>(int(shown.size()), lines + 1); ++i, y += height)
            drawLine(painter, QRectF(inner.left(), y, inner.width(), height), shown[i],
                     PinwellTextStyle::body, PinwellPalette::grey880(),
                     Qt::AlignLeft | Qt::AlignVCenter, points);
        return;
    }
    if (const auto* link = cue.payload.as<ContinuationPayload::Link>()) {
        const std::optional<LinkPreviewSnapshot> preview = m_context.model.linkPreview(cue);
        if (const QImage* picture = preview ? previewPicture(*preview) : nullptr) {
            const QSizeF scaled =
                QSizeF(picture->size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRectF(tile.center().x() - scaled.width() / 2,
                                     tile.center().y() - scaled.height() / 2, scaled.width(),
                                     scaled.height()),
                              *picture);
            return;
        }
        drawGlyph(painter, Hugeicon::link, QPointF(tile.center().x(), tile.center().y() - 18), 28,
                  PinwellPalette::grey600());
        drawParagraph(painter,
                      QRectF(inner.left(), tile.center().y() + 6, inner.width(),
                             inner.bottom() - tile.center().y()),
                      linkCueTitle(preview, link->url), font, PinwellPalette::grey880(), 2);
        return;
    }
    const auto* file = cue.payload.as<ContinuationPayload::File>();
    const QIcon icon = fileTypeIcon(cue.payload);
    const QRectF iconRect(tile.center().x() - 28, tile.center().y() - 40, 56, 56);
    painter.drawPixmap(iconRect.toRect(),
                       icon.pixmap(QSize(56, 56), painter.device()->devicePixelRatioF()));
    drawLine(painter, QRectF(inner.left(), iconRect.bottom() + 8, inner.width(), 20),
             file->displayName, PinwellTextStyle::body, PinwellPalette::grey880(),
             Qt::AlignHCenter | Qt::AlignVCenter, points);
}

void CueCardDelegate::paintPlaceRow(QPainter& painter, const QRectF& row, const Continuation& cue,
                                    bool rightToLeft) const
{
    const QString date = cueDateText(cue, m_context.list.recoveryDeletedAt(cue.id), m_context.now(),
                                     m_context.language);
    const qreal dateWidth = std::min(lineWidth(date, PinwellTextStyle::metadata) + 1, row.width());
    drawLine(painter,
             mirrored(QRectF(row.right() - dateWidth, row.top(), dateWidth, row.height()), row,
                      rightToLeft),
             date, PinwellTextStyle::metadata, PinwellPalette::grey600());
    const QRectF iconRect =
        mirrored(QRectF(row.left(), row.center().y() - 8, 16, 16), row, rightToLeft);
    const QRectF nameRect =
        mirrored(QRectF(row.left() + 23, row.top(), std::max(0.0, row.width() - dateWidth - 30),
                        row.height()),
                 row, rightToLeft);
    if (const std::optional<QString> name = shownApplicationName(cue.context)) {
        const std::optional<QIcon> icon =
            m_context.applicationIcon(cue.context.applicationBundleIdentifier);
        if (icon)
            painter.drawPixmap(iconRect.toRect(),
                               icon->pixmap(QSize(16, 16), painter.device()->devicePixelRatioF()));
        else
            controls::fillPath(painter, controls::continuousRoundedRect(iconRect, 16 * 0.24),
                               PinwellPalette::white(0.11));
        drawLine(painter, nameRect, *name, PinwellTextStyle::metadata, PinwellPalette::grey600());
        return;
    }
    if (const std::optional<QString> key = NotchViewModel::placeIconKey(cue)) {
        const auto data = m_context.model.placeIcons().constFind(*key);
        if (data != m_context.model.placeIcons().cend())
            drawImageData(painter, iconRect, m_context.siteIcons.image(*data));
        drawLine(painter, nameRect, *key, PinwellTextStyle::metadata, PinwellPalette::grey600());
    }
}

} // namespace pinwell
