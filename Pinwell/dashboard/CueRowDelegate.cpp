#include "Pinwell/dashboard/CueRowDelegate.h"

#include "Pinwell/dashboard/CueListModel.h"
#include "Pinwell/dashboard/CueTableColumns.h"
#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/details/ReminderDateLabel.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>

namespace pinwell {

using namespace cue_painting;

namespace {

// A note's reminder moment: its snooze date when set, else its reminder date.
std::optional<QDateTime> reminderOf(const Continuation& cue)
{
    if (!cue.payload.as<ContinuationPayload::Note>() || !cue.noteReminderAt)
        return std::nullopt;
    return cue.snoozedUntil ? cue.snoozedUntil : cue.noteReminderAt;
}

} // namespace

CueRowDelegate::CueRowDelegate(const CueViewContext& context, QObject* parent)
    : QStyledItemDelegate(parent), m_context(context)
{
}

QRectF CueRowDelegate::actionsButtonRect(const QRect& row, bool rightToLeft)
{
    const QRectF content(row.left(), row.top(), row.width(), rowHeight);
    return mirrored(QRectF(content.right() - 12 - 28, content.center().y() - 14, 28, 28), content,
                    rightToLeft);
}

qreal CueRowDelegate::dateWidth(const QString& date, qreal frame)
{
    return std::max(frame, std::ceil(lineWidth(date, PinwellTextStyle::metadata)) + 1);
}

QSize CueRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {option.rect.width(), rowHeight + 1};
}

void CueRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    const auto* model = static_cast<const CueListModel*>(index.model());
    const Continuation& cue = model->cue(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF row(option.rect.left(), option.rect.top(), option.rect.width(), rowHeight);
    const LanguageStore& language = m_context.language;
    const QDateTime now = m_context.now();
    const std::optional<LinkPreviewSnapshot> preview = m_context.model.linkPreview(cue);
    const std::optional<QDateTime> deletedAt = m_context.list.recoveryDeletedAt(cue.id);
    const CueStatus status = cueStatusText(cue, now);
    const std::optional<QDateTime> reminder = reminderOf(cue);
    const QString reminderText =
        reminder ? reminderDateLabel(*reminder, now, m_context.list.timeZone(), language)
                 : QString();
    painter->save();
    painter->setLayoutDirection(option.direction);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_context.state.inlineDetailsID() == cue.id) {
        const QPainterPath shape = controls::continuousRoundedRect(row, 10);
        controls::fillPath(*painter, shape, PinwellPalette::grey125());
        controls::strokeRoundedRect(*painter, row, 10, 0.75, PinwellPalette::whiteAlpha12());
    }
    if (option.state & QStyle::State_HasFocus)
        controls::drawFocusRing(*painter, row, 10);
    const auto at = [&](qreal x, qreal width) {
        return mirrored(QRectF(x, row.top(), width, rowHeight), row, rtl);
    };
    const QRectF content = row.adjusted(12, 0, -12, 0);
    const QString title = rowTitleText(cue, preview);
    const QString place = rowPlaceText(cue, language);
    const QString date = cueDateText(cue, deletedAt, now, m_context.list.timeZone(), language);
    if (const std::optional<CueTableColumns> columns = CueTableColumns::forWidth(row.width())) {
        qreal x = content.left();
        drawGlyph(*painter, kindIcon(cue.type()), at(x, 13).center(), 13,
                  PinwellPalette::grey600());
        const bool reminderUnderTitle = columns->reminder == 0 && reminder;
        if (reminderUnderTitle) {
            drawLine(*painter, at(x + 20, columns->title - 20).adjusted(0, 5, 0, -22), title,
                     PinwellTextStyle::metadataMedium, PinwellPalette::grey950());
            drawLine(*painter, at(x + 20, columns->title - 20).adjusted(0, 24, 0, -4), reminderText,
                     PinwellTextStyle::metadata, PinwellPalette::grey600());
        } else {
            drawLine(*painter, at(x + 20, columns->title - 20), title,
                     PinwellTextStyle::metadataMedium, PinwellPalette::grey950());
        }
        x += columns->title + 8;
        const QRectF iconRect = at(x, 14).adjusted(0, 15, 0, -15);
        if (const std::optional<QString> key = NotchViewModel::placeIconKey(cue)) {
            const auto data = m_context.model.placeIcons().constFind(*key);
            if (data != m_context.model.placeIcons().cend())
                drawImageData(*painter, iconRect, m_context.siteIcons.image(*data));
        } else if (const auto icon =
                       m_context.applicationIcon(cue.context.applicationBundleIdentifier)) {
            painter->drawPixmap(iconRect.toRect(), icon->pixmap(QSize(14, 14)));
        }
        drawLine(*painter, at(x + 20, columns->place - 20), place, PinwellTextStyle::metadata,
                 PinwellPalette::grey600());
        x += columns->place + 8;
        if (columns->reminder > 0) {
            if (reminder) {
                drawGlyph(*painter, Hugeicon::notifications, at(x, 12).center(), 12,
                          PinwellPalette::grey600());
                drawLine(*painter, at(x + 16, columns->reminder - 16), reminderText,
                         PinwellTextStyle::metadata, PinwellPalette::grey600());
            } else {
                drawLine(*painter, at(x, columns->reminder), QStringLiteral("\u2014"),
                         PinwellTextStyle::metadata, PinwellPalette::grey600());
            }
            x += columns->reminder + 8;
        }
        // A date longer than its column ("Deleted" and a full date) takes room from the status,
        // the same room in every row.
        const qreal overflow =
            m_dates.width(row.width(), deletedAt.has_value(), language, now) - columns->date;
        drawGlyph(*painter, status.icon, at(x, 12).center(), 12, PinwellPalette::grey600());
        drawLine(*painter, at(x + 16, std::max(0.0, columns->status - 16 - overflow)),
                 language.lookup(status.title), PinwellTextStyle::metadata,
                 PinwellPalette::grey600());
        x += columns->status + 8;
        drawLine(*painter, at(x - overflow, columns->date + overflow), date,
                 PinwellTextStyle::metadata, PinwellPalette::grey540(),
                 Qt::AlignRight | Qt::AlignVCenter);
    } else {
        const qreal width = content.width();
        qreal trailing = content.right() - 32 - 8;
        drawGlyph(*painter, kindIcon(cue.type()), at(content.left(), 13).center(), 13,
                  PinwellPalette::grey600());
        if (width + 24 >= 270) {
            const qreal shown = m_dates.width(row.width(), deletedAt.has_value(), language, now);
            drawLine(*painter, at(trailing - shown, shown), date, PinwellTextStyle::metadata,
                     PinwellPalette::grey540(), Qt::AlignRight | Qt::AlignVCenter);
            trailing -= shown + 8;
        }
        if (width + 24 >= 230) {
            drawGlyph(*painter, status.icon, at(trailing - 12, 12).center(), 12,
                      PinwellPalette::grey600());
            trailing -= 20;
        }
        const qreal textWidth = std::max(0.0, trailing - content.left() - 21);
        drawLine(*painter, at(content.left() + 21, textWidth).adjusted(0, 5, 0, -22), title,
                 PinwellTextStyle::metadataMedium, PinwellPalette::grey950());
        const QString second = reminder ? place + QStringLiteral(" \u00B7 ") + reminderText : place;
        drawLine(*painter, at(content.left() + 21, textWidth).adjusted(0, 24, 0, -4), second,
                 PinwellTextStyle::metadata, PinwellPalette::grey600());
    }
    drawGlyph(*painter, Hugeicon::more, actionsButtonRect(option.rect, rtl).center(), 13,
              PinwellPalette::grey600());
    painter->fillRect(
        mirrored(QRectF(row.left() + 12, row.bottom(), row.width() - 12, 1), row, rtl),
        PinwellPalette::whiteAlpha08());
    painter->restore();
}

} // namespace pinwell
