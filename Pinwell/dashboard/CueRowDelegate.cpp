/*
 * Draws table rows and answers where their parts are and what the pointer is over. One function,
 * `layout`, turns the cell, the direction and two facts about the cue (deleted, has a reminder)
 * into rectangles; painting, tooltips and the position queries start from it, so they agree on
 * where things are. The width picks between columns and a compact form, and a part that has no
 * room or no content is left unset and skipped. The actions button has its own static function, so
 * that it can be found without a cue.
 */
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
#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/SiteIcon.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace pinwell {

using namespace cue_painting;

namespace {

// A note's reminder moment: its snooze date when set, else its reminder date.
std::optional<QDateTime> reminderOf(const Continuation& cue)
{
    // A snooze date alone is not enough: a note without a reminder date yields nothing. With a
    // reminder at 9:00 and a snooze until 15:00 the result is 15:00.
    if (!cue.payload.as<ContinuationPayload::Note>() || !cue.noteReminderAt)
        return std::nullopt;
    return cue.snoozedUntil ? cue.snoozedUntil : cue.noteReminderAt;
}

} // namespace

// Where a row draws each of its parts, in the row's own direction (already mirrored).
struct CueRowDelegate::Layout {
    // The row proper, `rowHeight` tall, without the separator's point below it.
    QRectF row;
    bool compact = false;
    QRectF kindGlyph;
    QRectF title;
    std::optional<QRectF> secondLine; // under the title: the reminder, or in the compact form
                                      // the place and the reminder
    QRectF placeIcon;
    // This and `placeIcon` stay empty rectangles in the compact form, so check `compact` before
    // using them.
    QRectF place;
    // Set only when the cue has a reminder, while `reminder` is set whenever the column exists, to
    // hold a dash.
    std::optional<QRectF> reminderGlyph; // the reminder column of a wide table
    std::optional<QRectF> reminder;
    std::optional<QRectF> statusGlyph;
    std::optional<QRectF> status;
    std::optional<QRectF> date;
};

CueRowDelegate::CueRowDelegate(const CueViewContext& context, QObject* parent)
    : QStyledItemDelegate(parent), m_context(context)
{
}

QRectF CueRowDelegate::actionsButtonRect(const QRect& row, bool rightToLeft)
{
    // Takes `rowHeight` instead of the cell's height, so the separator's extra point does not push
    // the button off centre. For a row 600 wide at the origin the button is at x 560, y 8;
    // mirrored, it is at x 12.
    const QRectF content(row.left(), row.top(), row.width(), rowHeight);
    return mirrored(QRectF(content.right() - 12 - 28, content.center().y() - 14, 28, 28), content,
                    rightToLeft);
}

qreal CueRowDelegate::dateWidth(const LanguageStore& language, const QString& date, qreal frame)
{
    // Measured in the style the date is drawn in. Rounding up and adding a point keeps the text
    // from being cut by a fraction: 60.3 points in a frame of 52 gives 62, while a frame of 80
    // stays 80.
    return std::max(frame, std::ceil(lineWidth(language, date, PinwellTextStyle::metadata)) + 1);
}

QSize CueRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The extra point is where `paint` draws the separator.
    return {option.rect.width(), rowHeight + 1};
}

// Callers must pass the same `deleted` and `hasReminder` for a cue, otherwise the rectangles they
// get will not match what was painted.
CueRowDelegate::Layout CueRowDelegate::layout(const QRect& cell, bool rightToLeft, bool deleted,
                                              bool hasReminder) const
{
    Layout l;
    l.row = QRectF(cell.left(), cell.top(), cell.width(), rowHeight);
    const QRectF& row = l.row;
    // The arithmetic below runs from left to right throughout, and this turns each result around
    // for right-to-left rows. Its rectangles must not be mirrored a second time.
    const auto at = [&](qreal x, qreal width) {
        return mirrored(QRectF(x, row.top(), width, rowHeight), row, rightToLeft);
    };
    // The two text lines share the 44 points: the upper one spans 5 to 22 and the lower one 24 to
    // 40.
    const auto upper = [](const QRectF& r) { return r.adjusted(0, 5, 0, -22); };
    const auto lower = [](const QRectF& r) { return r.adjusted(0, 24, 0, -4); };
    const QRectF content = row.adjusted(12, 0, -12, 0);
    const LanguageStore& language = m_context.language;
    const QDateTime now = m_context.now();
    l.kindGlyph = at(content.left(), 13);
    // No columns come back for a row too narrow for them, and the compact form below takes over.
    if (const std::optional<CueTableColumns> columns = CueTableColumns::forWidth(row.width())) {
        qreal x = content.left();
        // The first 20 points of the title column belong to the kind glyph, 13 wide, and the gap
        // after it.
        const QRectF titleColumn = at(x + 20, columns->title - 20);
        l.title = titleColumn;
        // A table without a reminder column puts the reminder under the title, which moves up only
        // for cues that have one.
        if (columns->reminder == 0 && hasReminder) {
            l.title = upper(titleColumn);
            l.secondLine = lower(titleColumn);
        }
        x += columns->title + 8;
        // Taking 15 points off the top and the bottom of 44 leaves a square of 14.
        l.placeIcon = at(x, 14).adjusted(0, 15, 0, -15);
        l.place = at(x + 20, columns->place - 20);
        x += columns->place + 8;
        if (columns->reminder > 0) {
            if (hasReminder) {
                l.reminderGlyph = at(x, 12);
                l.reminder = at(x + 16, columns->reminder - 16);
            } else {
                // With no glyph to clear, the dash starts at the column's edge.
                l.reminder = at(x, columns->reminder);
            }
            x += columns->reminder + 8;
        }
        // A date longer than its column ("Deleted" and a full date) takes room from the status,
        // the same room in every row.
        const qreal overflow = m_dates.width(row.width(), deleted, language, now) - columns->date;
        l.statusGlyph = at(x, 12);
        // The lower bound keeps a very long date from giving the status a negative width.
        l.status = at(x + 16, std::max(0.0, columns->status - 16 - overflow));
        x += columns->status + 8;
        // The date grows towards the status and its far edge stays put. With a column of 80 and a
        // date of 110, the status text ends 30 points earlier and the date begins 30 points
        // earlier.
        l.date = at(x - overflow, columns->date + overflow);
        return l;
    }
    l.compact = true;
    const qreal width = content.width();
    // Room is taken from the trailing end inwards. The actions button begins 40 points from the
    // row's edge and this starts at 52, leaving 12 clear.
    qreal trailing = content.right() - 32 - 8;
    // Adding 24 undoes the two insets of 12, so the limits are compared with the row's full width.
    // As the row narrows, the date goes first, below 270, and the status glyph next, below 230.
    if (width + 24 >= 270) {
        const qreal shown = m_dates.width(row.width(), deleted, language, now);
        l.date = at(trailing - shown, shown);
        trailing -= shown + 8;
    }
    if (width + 24 >= 230) {
        l.statusGlyph = at(trailing - 12, 12);
        trailing -= 20;
    }
    // The texts get what is left. In a row 300 wide with a date of 52, the date spans 196 to 248
    // and the glyph 176 to 188, so the texts start at 33 and are 135 wide.
    const QRectF texts = at(content.left() + 21, std::max(0.0, trailing - content.left() - 21));
    l.title = upper(texts);
    // Set even without a reminder, because the compact form has no other spot for the place.
    l.secondLine = lower(texts);
    return l;
}

std::optional<QRectF> CueRowDelegate::placeIconRect(const QRect& cell, bool rightToLeft,
                                                    const Continuation& cue) const
{
    const Layout l = layout(cell, rightToLeft, m_context.list.recoveryDeletedAt(cue.id).has_value(),
                            reminderOf(cue).has_value());
    return l.compact ? std::nullopt : std::optional(l.placeIcon);
}

std::optional<QRectF> CueRowDelegate::dateRect(const QRect& cell, bool rightToLeft,
                                               const Continuation& cue) const
{
    return layout(cell, rightToLeft, m_context.list.recoveryDeletedAt(cue.id).has_value(),
                  reminderOf(cue).has_value())
        .date;
}

void CueRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    // The cast is unchecked: the view must use a `CueListModel` directly, with no proxy model in
    // between.
    const auto* model = static_cast<const CueListModel*>(index.model());
    const Continuation& cue = model->cue(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    const LanguageStore& language = m_context.language;
    const QDateTime now = m_context.now();
    const std::optional<LinkPreviewSnapshot> preview = m_context.previews.linkPreview(cue);
    const std::optional<QDateTime> deletedAt = m_context.list.recoveryDeletedAt(cue.id);
    const CueStatus status = cueStatusText(cue, now);
    const std::optional<QDateTime> reminder = reminderOf(cue);
    // Gives an empty text when there is no reminder, so the compact second line can call it for
    // every cue.
    const auto reminderText = [&](ReminderLabelPlace where) {
        return reminder
                   ? reminderDateLabel(*reminder, now, m_context.list.timeZone(), language, where)
                   : QString();
    };
    const Layout l = layout(option.rect, rtl, deletedAt.has_value(), reminder.has_value());
    // The view goes on to use this painter, so the direction and hints set here are undone at the
    // end.
    painter->save();
    painter->setLayoutDirection(option.direction);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The cue whose details are open inline gets a filled shape, painted first so that the texts
    // and glyphs lie on top.
    if (m_context.state.inlineDetailsID() == cue.id) {
        const QPainterPath shape = controls::continuousRoundedRect(l.row, 10);
        controls::fillPath(*painter, shape, PinwellPalette::grey125());
        controls::strokeRoundedRect(*painter, l.row, 10, 0.75, PinwellPalette::whiteAlpha12());
    }
    if (option.state & QStyle::State_HasFocus)
        controls::drawFocusRing(*painter, l.row, 10);
    const QString title = rowTitleText(cue, preview, language);
    const QString place = rowPlaceText(cue, language);
    // Only a deleted cue's day is read in a zone, and asking the system for it costs.
    const QString date = cueDateText(
        cue, deletedAt, now, deletedAt ? m_context.list.timeZone() : QTimeZone::utc(), language);
    drawGlyph(*painter, kindIcon(cue.type()), l.kindGlyph.center(), 13, PinwellPalette::grey600());
    drawLine(*painter, m_context.language, l.title, title, PinwellTextStyle::metadataMedium,
             PinwellPalette::grey950());
    if (l.secondLine) {
        // In the compact form the reminder follows the place on one line.
        const QString second =
            l.compact ? rowSubtitleText(place, reminderText(ReminderLabelPlace::afterText))
                      : reminderText(ReminderLabelPlace::opening);
        drawLine(*painter, m_context.language, *l.secondLine, second, PinwellTextStyle::metadata,
                 PinwellPalette::grey600());
    }
    if (!l.compact) {
        // A cue with a site key shows that site's icon; otherwise the icon of the application it
        // came from is used.
        if (const std::optional<QString> key = LinkPreviews::placeIconKey(cue))
            paintSiteIcon(*painter, l.placeIcon, siteIcon(m_context, *key));
        else
            paintApplicationIcon(*painter, l.placeIcon,
                                 m_context.applicationIcon(cue.context.applicationId));
        drawLine(*painter, m_context.language, l.place, place, PinwellTextStyle::metadata,
                 PinwellPalette::grey600());
    }
    if (l.reminderGlyph)
        drawGlyph(*painter, Hugeicon::notifications, l.reminderGlyph->center(), 12,
                  PinwellPalette::grey600());
    // The column exists but the cue may have no reminder, in which case a dash fills it.
    if (l.reminder)
        drawLine(*painter, m_context.language, *l.reminder,
                 reminder ? reminderText(ReminderLabelPlace::opening) : QStringLiteral("\u2014"),
                 PinwellTextStyle::metadata, PinwellPalette::grey600());
    if (l.statusGlyph)
        drawGlyph(*painter, status.icon, l.statusGlyph->center(), 12, PinwellPalette::grey600());
    // Unset in the compact form, where the glyph stands alone and `helpAt` supplies the words.
    if (l.status)
        drawLine(*painter, m_context.language, *l.status, language.lookup(status.title),
                 PinwellTextStyle::metadata, PinwellPalette::grey600());
    // Right means the trailing side here, since alignment follows the painter's direction, so
    // dates line up at the row's end in both directions.
    if (l.date)
        drawLine(*painter, m_context.language, *l.date, date, PinwellTextStyle::metadata,
                 PinwellPalette::grey540(), Qt::AlignRight | Qt::AlignVCenter);
    drawGlyph(*painter, Hugeicon::more, actionsButtonRect(option.rect, rtl).center(), 13,
              PinwellPalette::grey600());
    // Lies just under the row, in the point that `sizeHint` adds, and starts 12 points in from the
    // leading edge.
    painter->fillRect(
        mirrored(QRectF(l.row.left() + 12, l.row.bottom(), l.row.width() - 12, 1), l.row, rtl),
        PinwellPalette::whiteAlpha08());
    painter->restore();
}

std::optional<std::pair<QRectF, QString>> CueRowDelegate::helpAt(const QPointF& position,
                                                                 const QRect& cell,
                                                                 bool rightToLeft,
                                                                 const Continuation& cue) const
{
    const LanguageStore& language = m_context.language;
    const std::optional<QDateTime> reminder = reminderOf(cue);
    const Layout l = layout(cell, rightToLeft, m_context.list.recoveryDeletedAt(cue.id).has_value(),
                            reminder.has_value());
    // The reminder's whole date, in the complete date style and the short time.
    const QString fullDate =
        reminder ? localizedStyleText(*reminder, DateStyle::complete, TimeStyle::shortened,
                                      m_context.list.timeZone(), language)
                 : QString();
    // A part the layout left unset counts as not under the pointer.
    const auto within = [&](const std::optional<QRectF>& r) { return r && r->contains(position); };
    // The line may be cut short when drawn, so the tooltip gives the reminder's full date or,
    // without a reminder, the whole place.
    if (l.compact && within(l.secondLine))
        return std::pair(*l.secondLine, reminder ? fullDate : rowPlaceText(cue, language));
    if (l.compact && within(l.statusGlyph))
        return std::pair(*l.statusGlyph,
                         language.lookup(cueStatusText(cue, m_context.now()).title));
    // What remains to explain is the reminder, so a cue without one has no more help to give.
    if (!reminder)
        return std::nullopt;
    // Reached only in a wide table without a reminder column, as the compact form has returned by
    // now.
    if (within(l.secondLine))
        return std::pair(*l.secondLine, fullDate);
    if (l.reminder && l.reminderGlyph) {
        // Joining the two covers the 4-point gap between glyph and text, so the tooltip holds
        // while the pointer crosses it.
        const QRectF both = l.reminder->united(*l.reminderGlyph);
        if (both.contains(position))
            return std::pair(both, fullDate);
    }
    return std::nullopt;
}

bool CueRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                               const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || !view)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const Continuation& cue = static_cast<const CueListModel*>(index.model())->cue(index.row());
    const auto help = helpAt(event->pos(), option.rect, option.direction == Qt::RightToLeft, cue);
    if (!help || help->second.isEmpty()) {
        // Clears a tooltip left from another part or row. Returning true marks the event as
        // handled.
        QToolTip::hideText();
        return true;
    }
    // The rectangle is in the viewport's coordinates, and Qt hides the tooltip once the pointer
    // leaves it. Rounding outwards keeps the part's edges inside.
    QToolTip::showText(event->globalPos(), plainToolTip(help->second), view->viewport(),
                       help->first.toAlignedRect());
    return true;
}

} // namespace pinwell
