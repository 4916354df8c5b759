/*
 * Paints the cue cards of a grid and answers their tooltips. Pointer, press and selection come in
 * through setHovered, setPressed and followSelection, which switch animations on and off by cue
 * id. Changes in those animations, and pictures that arrive, are passed on through cardChanged,
 * and paint then reads each cue's progress. Rectangles are laid out left to right and mirrored as
 * the last step. The static rectangle methods give the same places to painting and to hit testing,
 * so the two must not drift apart.
 */
#include "Pinwell/dashboard/CueCardDelegate.h"

#include "Pinwell/model/HostName.h"

#include "Pinwell/dashboard/CueListModel.h"
#include "Pinwell/dashboard/CueViewContext.h"
#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardMotion.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/DecodedImages.h"
#include "Pinwell/details/AdaptiveCuePreview.h"
#include "Pinwell/details/CardMotion.h"
#include "Pinwell/details/CueAttachmentSourceBadge.h"
#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/CuePreviewImageLoader.h"
#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ContextApplicationIcon.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/SiteIcon.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QToolTip>

namespace pinwell {

using namespace cue_painting;

namespace {

constexpr qreal tileRatio = 1.08;
constexpr qreal radius = 8;
// The footer's height over the tile's bottom edge: the 24-point source badge and 8 points below.
constexpr qreal footerHeight = 8 + 24;

// The tile takes the card's full width and gets its height from the ratio: 216 wide gives 200
// high. What is left of the card below it holds the place row.
QRectF tileRect(const QRectF& card)
{
    return QRectF(card.left(), card.top(), card.width(), card.width() / tileRatio);
}

// The footer's badge square, before mirroring: 8 points in from the tile's leading and bottom
// edges, centred on the 18-point status line.
QRectF footerBadge(const QRectF& tile)
{
    return QRectF(tile.left() + 8, tile.bottom() - 8 - 21, 24, 24);
}

// Decides whether paintTile lays its shades and status plate over the content. A file counts by
// being an image, whether or not its picture has loaded; a link counts only once its preview holds
// image data.
bool hasVisualPreview(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview)
{
    if (cue.payload.as<ContinuationPayload::File>())
        return isImageFile(cue.payload);
    return cue.payload.as<ContinuationPayload::Link>() && preview && preview->image &&
           !preview->image->isEmpty();
}

// Black from top to bottom of the rectangle, with both alphas between 0 and 1.
void drawShade(QPainter& painter, const QRectF& rect, qreal topAlpha, qreal bottomAlpha)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, float(topAlpha)));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, float(bottomAlpha)));
    painter.fillRect(rect, gradient);
}

} // namespace

// Each animation is given a function rather than a value, so a change in the motion setting or in
// the grid's visibility is seen without building it anew.
CueCardDelegate::CueCardDelegate(const CueViewContext& context, platform::Clock& clock,
                                 CueFileThumbnailCache* thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), m_context(context),
      m_hover(new CardMotion(
          clock, [this] { return movesAtOnce(); }, CardMotion::hover(), this)),
      m_press(new CardMotion(
          clock, [this] { return movesAtOnce(); }, pressAnimation(), this)),
      m_deleteButton(new CardMotion(
          clock, [this] { return movesAtOnce(); }, deleteButtonAnimation(), this)),
      m_pictures(new CuePreviewImageLoader(thumbnails, this))
{
    connect(m_hover, &CardMotion::changed, this, &CueCardDelegate::cardChanged);
    connect(m_press, &CardMotion::changed, this, &CueCardDelegate::cardChanged);
    connect(m_deleteButton, &CardMotion::changed, this, &CueCardDelegate::cardChanged);
    connect(m_pictures, &CuePreviewImageLoader::imagesChanged, this, &CueCardDelegate::cardChanged);
}

CueCardDelegate::~CueCardDelegate() = default;

bool CueCardDelegate::isReduced() const
{
    return dashboard_motion::isReduced(m_context.router);
}

bool CueCardDelegate::movesAtOnce() const
{
    // A hidden grid settles its cards at once: nothing runs while the dashboard is away.
    const auto* view = qobject_cast<const QWidget*>(parent());
    // With a parent that is not a widget, only the reduced-motion setting decides.
    return isReduced() || (view && !view->isVisible());
}

// Progress is clamped, so a value outside 0 to 1 cannot overshoot the look. Halfway gives scale
// 0.9925 and opacity 0.97, fully pressed 0.985 and 0.94. With reduced motion the card only dims
// and keeps its size.
CueCardDelegate::PressLook CueCardDelegate::pressLook(double progress, bool reduceMotion)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    return {reduceMotion ? 1 : 1 - (1 - 0.985) * p, 1 - (1 - 0.94) * p};
}

// A negative row means that no card is hovered, and the id passed with it is ignored.
void CueCardDelegate::setHovered(int row, const QUuid& cue)
{
    m_hoveredRow = row;
    const QUuid hovered = row >= 0 ? cue : QUuid();
    // The row is stored above in any case, since the same cue can move to another row. The
    // button's fade is touched only when the cue itself changes.
    if (hovered != m_hoveredCue) {
        if (!m_hoveredCue.isNull())
            m_deleteButton->setActive(m_hoveredCue, false);
        if (!hovered.isNull())
            m_deleteButton->setActive(hovered, true);
    }
    m_hoveredCue = hovered;
    followSelection();
}

// Lights the hovered and the selected card as one set, so a card that is both stays lit when the
// pointer leaves it. With A hovered and B selected, moving onto B switches off A alone. The
// constructor does not listen to the router, so a new selection shows its light only after a call
// to this.
void CueCardDelegate::followSelection()
{
    QSet<QUuid> lit;
    if (!m_hoveredCue.isNull())
        lit.insert(m_hoveredCue);
    if (const std::optional<QUuid> selected = m_context.router.selectedContinuationID())
        lit.insert(*selected);
    // Compares with the former set, so it has to run before m_lit is replaced.
    for (const QUuid& cue : std::as_const(m_lit))
        if (!lit.contains(cue))
            m_hover->setActive(cue, false);
    for (const QUuid& cue : std::as_const(lit))
        m_hover->setActive(cue, true);
    m_lit = std::move(lit);
}

// No value means that nothing is held down. The former card is let go before the new one is
// pressed, so at most one is active at a time.
void CueCardDelegate::setPressed(const std::optional<QUuid>& cue)
{
    if (cue == m_pressed)
        return;
    if (m_pressed)
        m_press->setActive(*m_pressed, false);
    m_pressed = cue;
    if (cue)
        m_press->setActive(*cue, true);
}

void CueCardDelegate::keepPicturesOf(const QSet<QUuid>& shown)
{
    m_pictures->keepOnly(shown);
}

// The other rectangles start from this one, so a change of inset moves the tile, badge, button and
// place row together.
QRectF CueCardDelegate::cardRect(const QRect& cell)
{
    return QRectF(cell).adjusted(inset, inset, -inset, -inset);
}

// On a card from 0 to 216 the button spans 180 to 208, or 8 to 36 when mirrored.
QRectF CueCardDelegate::deleteButtonRect(const QRect& cell, bool rightToLeft)
{
    const QRectF card = cardRect(cell);
    const QRectF button(card.right() - 8 - 28, card.top() + 8, 28, 28);
    return mirrored(button, card, rightToLeft);
}

QRectF CueCardDelegate::sourceBadgeRect(const QRect& cell, bool rightToLeft)
{
    const QRectF tile = tileRect(cardRect(cell));
    return mirrored(footerBadge(tile), tile, rightToLeft);
}

// Works out again the row that paint hands to paintPlaceRow, 10 below the tile and 32 high, and
// the icon centred in it. All three places must agree on these numbers.
QRectF CueCardDelegate::placeIconRect(const QRect& cell, bool rightToLeft)
{
    const QRectF card = cardRect(cell);
    const QRectF row(card.left(), tileRect(card).bottom() + 10, card.width(), 32);
    return mirrored(QRectF(row.left(), row.center().y() - 8, 16, 16), row, rightToLeft);
}

bool CueCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid() || !view)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The cast is unchecked: the view's model must be a CueListModel itself, not a proxy over one.
    const Continuation& cue = static_cast<const CueListModel*>(index.model())->cue(index.row());
    const bool rtl = option.direction == Qt::RightToLeft;
    // Off the badge a tooltip still showing is taken down, and true tells the view that the event
    // is dealt with, so the default tooltip does not appear.
    if (!sourceBadgeRect(option.rect, rtl).contains(event->pos())) {
        QToolTip::hideText();
        return true;
    }
    const QString label =
        attachmentSourceLabel(cue, m_context.previews.linkPreview(cue), m_context.language);
    // Given the badge's rectangle in viewport coordinates, Qt hides the tooltip by itself once the
    // pointer leaves it.
    if (label.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), plainToolTip(label), view->viewport(),
                           sourceBadgeRect(option.rect, rtl).toAlignedRect());
    return true;
}

QSize CueCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The view fixes the cell's size, and the card follows it.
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
    const QRectF tile = tileRect(card);
    // Hovering is matched by row, while the animations are kept by cue id. Without a selection the
    // comparison below is false for each card.
    const bool hovered = index.row() == m_hoveredRow;
    const bool selected = m_context.router.selectedContinuationID() == cue.id;
    painter->save();
    painter->setLayoutDirection(option.direction);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (const double press = m_press->progress(cue.id); press > 0) {
        // Shrinks about the card's centre while held down.
        const PressLook look = pressLook(press, isReduced());
        // Scaling works about the origin, so the centre is moved there and back. The transform and
        // opacity last until restore, so the place row, delete button and focus ring shrink and
        // dim with the tile.
        painter->translate(card.center());
        painter->scale(look.scale, look.scale);
        painter->translate(-card.center());
        painter->setOpacity(look.opacity);
    }
    paintTile(*painter, tile, cue, hovered || selected, rtl);
    paintPlaceRow(*painter, QRectF(card.left(), tile.bottom() + 10, card.width(), 32), cue, rtl);
    // The delete button, also while it fades out after the pointer left.
    if (const double shown = m_deleteButton->progress(cue.id); shown > 0) {
        // Multiplies the fade into the opacity already set: a half-faded button on a fully pressed
        // card is drawn at 0.94 × 0.5 = 0.47. The former value is put back for the focus ring.
        const qreal opacity = painter->opacity();
        painter->setOpacity(opacity * shown);
        const QRectF button = deleteButtonRect(option.rect, rtl);
        controls::fillPath(*painter, controls::continuousRoundedRect(button, 14),
                           QColor::fromRgbF(0, 0, 0, 0.45f));
        drawGlyph(*painter, Hugeicon::delete_, button.center(), 14, PinwellPalette::grey950());
        painter->setOpacity(opacity);
    }
    // The ring goes round the tile only, leaving out the place row.
    if (option.state & QStyle::State_HasFocus)
        controls::drawFocusRing(*painter, tile, radius);
    painter->restore();
}

void CueCardDelegate::paintTile(QPainter& painter, const QRectF& tile, const Continuation& cue,
                                bool lit, bool rightToLeft) const
{
    // The clip cuts pictures and shades to the rounded corners and lasts until restore. Content
    // goes first, then the shades, then badges and text, so the later layers stay readable.
    const QPainterPath shape = controls::continuousRoundedRect(tile, radius);
    painter.save();
    painter.setClipPath(shape);
    painter.fillPath(shape, PinwellPalette::grey071());
    const std::optional<LinkPreviewSnapshot> preview = m_context.previews.linkPreview(cue);
    // Only links and image files have pictures to wait for.
    const bool pictured =
        cue.payload.as<ContinuationPayload::Link>()
            ? preview.has_value()
            : cue.payload.as<ContinuationPayload::File>() && isImageFile(cue.payload);
    // A link without a preview, or a cue of another kind, gets empty images and puts no request to
    // the loader.
    const CuePreviewImages images =
        pictured ? m_pictures->images(cue, preview) : CuePreviewImages{};
    paintContent(painter, tile, cue, preview, images, lit);
    const bool visual = hasVisualPreview(cue, preview);
    // The shades darken only the strips behind the kind badge and the footer, and fade to nothing
    // towards the middle of the picture.
    if (visual) {
        drawShade(painter, QRectF(tile.left(), tile.top(), tile.width(), 42), 0.55, 0);
        drawShade(painter, QRectF(tile.left(), tile.bottom() - 44, tile.width(), 44), 0, 0.78);
    }
    const LanguageStore& language = m_context.language;
    // Kind badge, top leading.
    const QString kind = language.lookup(kindWord(cue.type()));
    // The glyph ends at 26 and the word starts at 31. Taking 43 off the width leaves 12 free at
    // the far edge, so a tile 216 wide has the word between 31 and 204.
    const QRectF badgeGlyph =
        mirrored(QRectF(tile.left() + 12, tile.top() + 12, 14, 16), tile, rightToLeft);
    drawGlyph(painter, kindIcon(cue.type()), badgeGlyph.center(), 14, PinwellPalette::grey950());
    drawLine(painter, m_context.language,
             mirrored(QRectF(tile.left() + 31, tile.top() + 12, tile.width() - 43, 16), tile,
                      rightToLeft),
             kind, PinwellTextStyle::metadataMedium, PinwellPalette::grey950());
    // Footer: the source, then the status at the trailing edge.
    const std::optional<QDateTime> deletedAt = m_context.list.recoveryDeletedAt(cue.id);
    const CueStatus status = deletedAt ? CueStatus{QStringLiteral("Deleted"), Hugeicon::delete_}
                                       : cueStatusText(cue, m_context.now());
    const QString statusText = language.lookup(status.title);
    // The 16 is the 12-point icon and a gap of 4. On a tile 216 wide, text 40 wide gives 56: the
    // status spans 152 to 208, with the icon at 152 and the text from 168.
    const qreal statusWidth =
        lineWidth(m_context.language, statusText, PinwellTextStyle::metadata) + 16;
    const QRectF footer(tile.left() + 8, tile.bottom() - 8 - 18, tile.width() - 16, 18);
    const QRectF statusRect(footer.right() - statusWidth, footer.top(), statusWidth, 18);
    // Over a picture the bottom shade alone leaves the grey status unreadable where the picture
    // is light (a white page, a sky, a type icon's frame): it stands on a dark plate of its own.
    if (visual)
        controls::fillPath(painter,
                           controls::continuousRoundedRect(
                               mirrored(statusRect.adjusted(-5, -1, 5, 1), tile, rightToLeft), 5),
                           QColor::fromRgbF(0, 0, 0, 0.8f));
    drawGlyph(
        painter, status.icon,
        mirrored(QRectF(statusRect.left(), statusRect.top(), 12, 18), tile, rightToLeft).center(),
        12, PinwellPalette::grey600());
    drawLine(painter, m_context.language,
             mirrored(QRectF(statusRect.left() + 16, statusRect.top(), statusWidth - 16, 18), tile,
                      rightToLeft),
             statusText, PinwellTextStyle::metadata, PinwellPalette::grey600());
    // The source badge at the leading edge; its label is the tooltip and the accessible
    // description, never drawn.
    paintAttachmentSourceBadge(painter, mirrored(footerBadge(tile), tile, rightToLeft), cue,
                               images.favicon);
    painter.restore();
}

void CueCardDelegate::paintContent(QPainter& painter, const QRectF& tile, const Continuation& cue,
                                   const std::optional<LinkPreviewSnapshot>& preview,
                                   const CuePreviewImages& images, bool lit) const
{
    CuePreviewStyle style;
    // The flag says which state the card is heading for, the progress how far its animation has
    // come. Right after the pointer leaves, the flag is already false while the progress can still
    // be above 0.
    style.isHovered = lit;
    style.hoverProgress = m_hover->progress(cue.id);
    style.showsIdentityOnHover = false;
    style.showsContentOnHover = true;
    style.cardTextSize = m_context.preferences.dashboardCardTextSize().points;
    style.reduceMotion = isReduced();
    // The attachment count of an image file stands above the footer, not under its source badge.
    style.bottomInset = footerHeight + 4;
    // Notes and checklists are set in by 40 above and below, which clears the kind badge ending at
    // 28 and the source badge starting 29 from the bottom. Other kinds get the whole tile.
    const bool inset = cue.payload.as<ContinuationPayload::Note>() ||
                       cue.payload.as<ContinuationPayload::Checklist>();
    paintCuePreview(painter, inset ? tile.adjusted(16, 40, -16, -40) : tile, cue, preview, images,
                    style, m_context.language);
}

void CueCardDelegate::paintPlaceRow(QPainter& painter, const QRectF& row, const Continuation& cue,
                                    bool rightToLeft) const
{
    // Only a deleted cue's day is read in a zone, and asking the system for it costs.
    const std::optional<QDateTime> deletedAt = m_context.list.recoveryDeletedAt(cue.id);
    const QString date =
        cueDateText(cue, deletedAt, m_context.now(),
                    deletedAt ? m_context.list.timeZone() : QTimeZone::utc(), m_context.language);
    // The date is measured first, because the name gets what is left. Its width is capped at the
    // row's, so it cannot start before the row does.
    const qreal dateWidth =
        std::min(lineWidth(m_context.language, date, PinwellTextStyle::metadata) + 1, row.width());
    drawLine(painter, m_context.language,
             mirrored(QRectF(row.right() - dateWidth, row.top(), dateWidth, row.height()), row,
                      rightToLeft),
             date, PinwellTextStyle::metadata, PinwellPalette::grey600());
    const QRectF iconRect =
        mirrored(QRectF(row.left(), row.center().y() - 8, 16, 16), row, rightToLeft);
    // The name starts 7 after the 16-point icon and stops 7 before the date. In a row of 216 with
    // a date 60 wide it gets 126, from 23 to 149, and the date starts at 156. When the date fills
    // the row the width is held at 0 instead of turning negative.
    const QRectF nameRect =
        mirrored(QRectF(row.left() + 23, row.top(), std::max(0.0, row.width() - dateWidth - 30),
                        row.height()),
                 row, rightToLeft);
    // A known application takes the icon and name, and the return below keeps the site from being
    // drawn on top of it.
    if (const std::optional<QString> name = shownApplicationName(cue.context)) {
        paintApplicationIcon(painter, iconRect,
                             m_context.applicationIcon(cue.context.applicationId));
        drawLine(painter, m_context.language, nameRect, *name, PinwellTextStyle::metadata,
                 PinwellPalette::grey600());
        return;
    }
    // With neither an application nor a site key, the leading part stays blank and the row shows
    // just the date.
    if (const std::optional<QString> key = LinkPreviews::placeIconKey(cue)) {
        paintSiteIcon(painter, iconRect, siteIcon(m_context, *key));
        // The key is the host's ASCII form; the person reads the name as the site writes it.
        drawLine(painter, m_context.language, nameRect, canonicalHostName(*key),
                 PinwellTextStyle::metadata, PinwellPalette::grey600());
    }
}

} // namespace pinwell
