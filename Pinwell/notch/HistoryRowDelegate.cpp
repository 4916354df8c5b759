/*
 * Sizes and paints the rows of the cue history. The height comes from the same two text fonts the
 * painting uses, so the sizing and the painting must change together. Painting works inwards from
 * both ends: the glyph frame fixes where the text starts and the measured status fixes where it
 * stops. All positions are worked out left to right and mirrored only at the moment of drawing.
 * The glyph images are prepared once in the constructor, while fonts are asked for at each call.
 */
#include "Pinwell/notch/HistoryRowDelegate.h"

#include "Pinwell/composer/ComposerGlyphs.h"
#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/notch/HistoryListModel.h"
#include "Pinwell/notch/NotchLabel.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace pinwell {

namespace {

constexpr int lineSpacing = 3;

} // namespace

// Keeps a reference to `language`, which must outlive the delegate.
HistoryRowDelegate::HistoryRowDelegate(const LanguageStore& language, QObject* parent)
    : QStyledItemDelegate(parent), m_language(language)
{
    for (AttachmentType type : {AttachmentType::note, AttachmentType::link,
                                AttachmentType::checklist, AttachmentType::file})
        m_glyphs.insert(int(type), composerAwareImage(kindIcon(type)));
}

// With font heights of 17 and 14 the row is 17 + 3 + 14 = 34, plus 2 * 9 padding and 1 for the
// divider: 53 pixels. Fractional font heights are rounded up so that the text is not cut.
QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    const QFontMetricsF summary(
        windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language));
    const QFontMetricsF place(windowTextFont(PinwellTextStyle::metadata, std::nullopt, m_language));
    const int height =
        int(std::ceil(summary.height() + lineSpacing + place.height())) + 2 * verticalPadding + 1;
    return {0, height}; // as wide as the list
}

void HistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The view's painter is shared between rows, so the font, pen and render hint set below are
    // undone at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    const Qt::LayoutDirection direction = option.direction;
    // Mirrors a rectangle within the row when the layout is right to left. It is first widened to
    // whole pixels, because `visualRect` works on integer rectangles.
    const auto visual = [&](const QRectF& logical) {
        return QRectF(QStyle::visualRect(direction, row, logical.toAlignedRect()));
    };
    const bool done = index.data(HistoryListModel::IsDoneRole).toBool();
    const QColor primary = done ? notchGrey(0.54) : notchGrey(0.95);
    const QColor secondary = notchGrey(0.54);
    // The last pixel line belongs to the divider, so content is centred in the height above it.
    const qreal contentHeight = row.height() - 1;

    // The type glyph, 14 pixels in a frame 16 wide.
    const auto glyph = m_glyphs.value(index.data(HistoryListModel::TypeRole).toInt());
    const qreal side = sidePoints(HugeiconSize::navigation);
    const QRectF glyphRect(row.left() + (iconFrame - side) / 2,
                           row.top() + (contentHeight - side) / 2, side, side);
    // A type without an image leaves the frame blank; the text still starts after it, so rows stay
    // aligned.
    if (glyph)
        glyph->paint(*painter, visual(glyphRect), done ? notchGrey(0.54) : notchGrey(0.6));

    // The status at the trailing edge.
    const QFont statusFont =
        windowTextFont(PinwellTextStyle::metadataMedium, std::nullopt, m_language);
    const QString status = index.data(HistoryListModel::StatusRole).toString();
    const qreal statusWidth =
        status.isEmpty() ? 0 : std::ceil(QFontMetricsF(statusFont).horizontalAdvance(status));
    // `QRect::right()` is the last pixel inside the row, hence the 1. A row 300 wide from 0 with a
    // status of 40 gives 299 + 1 - 40 = 260.
    const QRectF statusRect(row.right() + 1 - statusWidth, row.top(), statusWidth, contentHeight);
    painter->setFont(statusFont);
    painter->setPen(secondary);
    painter->drawText(visual(statusRect), Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine,
                      status);

    // The summary over the place, between the glyph and the status.
    const QFont summaryFont =
        windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language);
    const QFont placeFont = windowTextFont(PinwellTextStyle::metadata, std::nullopt, m_language);
    const QFontMetricsF summaryMetrics(summaryFont);
    const QFontMetricsF placeMetrics(placeFont);
    const qreal textLeft = row.left() + iconFrame + spacing;
    // In that row the text starts at 16 + 10 = 26 and gets 260 - 10 - 26 = 224 pixels. A status
    // wider than the room left would make this negative, so it stops at 0.
    const qreal textWidth = std::max(0.0, statusRect.left() - spacing - textLeft);
    const qreal top = row.top() + verticalPadding;
    const QRectF summaryRect(textLeft, top, textWidth, summaryMetrics.height());
    const QRectF placeRect(textLeft, summaryRect.bottom() + lineSpacing, textWidth,
                           placeMetrics.height());
    const int leading = Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->setFont(summaryFont);
    painter->setPen(primary);
    // `simplified()` turns line breaks and runs of spaces into single spaces, so a summary of
    // several lines fits on one before it is elided.
    drawOwnDirectionText(
        *painter, visual(summaryRect), leading,
        summaryMetrics.elidedText(index.data(HistoryListModel::SummaryRole).toString().simplified(),
                                  Qt::ElideRight, textWidth),
        direction);
    painter->setFont(placeFont);
    painter->setPen(secondary);
    drawOwnDirectionText(*painter, visual(placeRect), leading,
                         placeMetrics.elidedText(index.data(HistoryListModel::PlaceRole).toString(),
                                                 Qt::ElideRight, textWidth),
                         direction);

    // The divider under every row, the last included.
    painter->fillRect(QRectF(row.left(), row.bottom(), row.width(), 1),
                      PinwellPalette::whiteAlpha08());
    painter->restore();
}

} // namespace pinwell
