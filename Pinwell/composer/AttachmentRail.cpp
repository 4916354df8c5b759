/*
 * Shows the composer's attached files as a row: two action tiles, then one card per file in a
 * strip that scrolls sideways. A change of the draft's file or attachments queues a rebuild of the
 * list model, which keeps the entries it knows, resets, and then starts reading facts and a
 * picture for each new one; both readers find their row again by key after waiting. The reset
 * drives the rail: old cards are pictured just before it, and after it those that are gone fade
 * out while the tiles move to their new width. Clicks go to the controller, whose draft signals
 * bring file changes back into the list.
 */
#include "Pinwell/composer/AttachmentRail.h"

#include "Pinwell/composer/AttachmentCardsAccessibility.h"
#include "Pinwell/composer/FileFacts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/ui-kit/AnimatedNumber.h"
#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace pinwell {
namespace {

// The row's layout keeps one pixel free above and below, so 88 of these 90 pixels are left for
// tiles and cards.
constexpr int railHeight = 90;
// Used both as the layout's gap and as part of every card's grid cell, so the last card carries a
// gap after it too.
constexpr int railSpacing = 8;

// Takes the last part of the decoded path: /a/my%20file.txt gives "my file.txt". A path that ends
// in a slash gives an empty name.
QString railFileName(const QUrl& url)
{
    return QFileInfo(url.path()).fileName();
}

// Starts from the metadata style for the current language and replaces just the size, and on
// request the weight, so whatever else the style sets for that language is kept.
QFont railFont(const LanguageStore& language, int pixels, bool medium = false)
{
    QFont font = pinwell::font(PinwellTextStyle::metadata, std::nullopt, language);
    font.setPixelSize(pixels);
    if (medium)
        font.setWeight(QFont::Medium);
    return font;
}

// A glyph without an image draws nothing, and the space reserved for it stays empty.
void paintRailGlyph(QPainter& painter, ComposerGlyph glyph, const QRectF& target,
                    const QColor& tint)
{
    if (auto image = composerGlyphImages().image(glyph))
        image->paint(painter, target, tint);
}

} // namespace

// ---- FileModeActionTile ----

FileModeActionTile::FileModeActionTile(LanguageStore& language, QString title, ComposerGlyph glyph,
                                       platform::Clock& clock, QWidget* parent)
    : PinwellButtonBase(language, parent), m_language(language), m_title(std::move(title)),
      m_glyph(glyph), m_countChange(new AnimatedNumber(clock, 1, 0.002, this)),
      m_hover(new AnimatedNumber(clock, 0, 0.002, this)),
      m_press(new AnimatedNumber(clock, 0, 0.0005, this))
{
    installControlAccessibility();
    setCursor(Qt::PointingHandCursor);
    // The count change starts at 1, meaning no change is under way, while hover and press rest at
    // 0. A step of any of the three repaints the tile.
    for (AnimatedNumber* number : {m_countChange, m_hover, m_press})
        connect(number, &AnimatedNumber::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::pressed, this, &FileModeActionTile::followPointer);
    connect(this, &QAbstractButton::released, this, &FileModeActionTile::followPointer);
    relabel();
}

// The argument is ignored because followPointer reads the hover state itself, together with the
// pressed and enabled states.
void FileModeActionTile::hoverChanged(bool)
{
    followPointer();
}

void FileModeActionTile::changeEvent(QEvent* event)
{
    PinwellButtonBase::changeEvent(event);
    // A tile can be disabled while the pointer rests on it, with no hover or press event to
    // follow; without this step its highlight would stay.
    if (event->type() == QEvent::EnabledChange)
        followPointer();
}

// Derives both targets from the present state rather than from the event that led here, so hover,
// press and enable changes can share it in any order. A disabled tile counts as neither hovered
// nor pressed.
void FileModeActionTile::followPointer()
{
    const bool reduce = systemReducesMotion();
    const bool enabled = isEnabled();
    m_hover->moveTo(enabled && isHovering() ? 1 : 0,
                    reduce ? std::nullopt
                           : std::optional(eavesly::Animation::easeOut(hoverSeconds)));
    m_press->moveTo(enabled && isDown() ? 1 : 0,
                    reduce ? std::nullopt : std::optional(pressMotion()));
    update();
}

double FileModeActionTile::hoverLevel() const
{
    return m_hover->value();
}

double FileModeActionTile::pressLevel() const
{
    return m_press->value();
}

// Full press gives pressedScale and half press the middle between that and 1. With reduced motion
// the tile keeps its size, and a press shows through the surface colour alone.
double FileModeActionTile::scale() const
{
    if (systemReducesMotion())
        return 1;
    return 1 - (1 - pressedScale) * m_press->value();
}

void FileModeActionTile::setCount(std::optional<int> count)
{
    if (m_count == count)
        return;
    // The first count is simply shown; later ones roll in over the one before.
    const bool first = !m_count && !m_previousCount;
    // The replaced count stays as the outgoing one for the roll. If another change comes during a
    // roll, the digits still leaving are dropped and the roll starts over from the latest count.
    m_previousCount = m_count;
    m_count = count;
    // Back to 0 at once, without animation: after a finished change the number already stands at
    // 1, and the move to 1 below would have no distance to cover.
    m_countChange->moveTo(0, std::nullopt);
    m_countChange->moveTo(1, first || systemReducesMotion()
                                 ? std::nullopt
                                 : std::optional(eavesly::Animation::easeOut(countChangeSeconds)));
    relabel();
    update();
}

double FileModeActionTile::countChangeProgress() const
{
    return m_countChange->value();
}

// A count of zero and no count at all both mean no badge. At progress 0.25, going from 0 to 4
// gives 0.25, going from 4 to 0 gives 0.75, and going from 4 to 5 stays at 1 because the digits
// change inside a standing badge.
double FileModeActionTile::badgeOpacity() const
{
    const bool now = m_count.value_or(0) > 0;
    const bool before = m_previousCount.value_or(0) > 0;
    const double progress = countChangeProgress();
    if (now && before)
        return 1;
    if (now)
        return progress;
    return before ? 1 - progress : 0;
}

void FileModeActionTile::setTileWidth(int width)
{
    // The width spring reports many fractional steps that round to the same pixel; leaving early
    // spares the layout a pass for each of them.
    if (m_width == width)
        return;
    m_width = width;
    setFixedSize(width, AttachmentCardDelegate::height);
    updateGeometry();
}

// No count gives an empty text, while a count of zero gives the digit; hiding the zero is left to
// the badge.
QString FileModeActionTile::countText() const
{
    return m_count ? localizedDigits(*m_count, 1, m_language) : QString();
}

QSize FileModeActionTile::sizeHint() const
{
    return QSize(m_width, AttachmentCardDelegate::height);
}

void FileModeActionTile::languageChanged()
{
    relabel();
}

// m_title holds the untranslated text and serves as the lookup key, so it can be looked up afresh
// after every language change. The result is both the drawn text and the accessible name.
void FileModeActionTile::relabel()
{
    setText(m_language.lookup(m_title));
    setAccessibleName(text());
}

void FileModeActionTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The surface shows while hovered or pressed; the border turns from the resting white to
    // the detail grey while hovered.
    const double hover = m_hover->value();
    const double surface = std::max(hover, m_press->value());
    // Half of the 0.75 border width, so the stroke lies wholly inside the widget instead of being
    // cut at its edge.
    const QRectF box = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
    const double scale = this->scale();
    // Moves the origin to the centre, scales, and moves back, so that a pressed tile shrinks
    // towards its middle and not towards its top left corner.
    painter.translate(rect().center());
    painter.scale(scale, scale);
    painter.translate(-rect().center());
    if (surface > 0) {
        QColor fill = PinwellPalette::grey(0.071);
        fill.setAlphaF(float(surface));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 12, 12);
    }
    const QColor resting = PinwellPalette::white(0.12);
    const QColor hovered = PinwellPalette::grey(0.54);
    // Blends each colour channel and the alpha by the hover level: halfway, an alpha of 0.12 going
    // to 1 gives 0.56.
    const auto mix = [hover](double a, double b) { return a + (b - a) * hover; };
    painter.setPen(QPen(QColor::fromRgbF(float(mix(resting.redF(), hovered.redF())),
                                         float(mix(resting.greenF(), hovered.greenF())),
                                         float(mix(resting.blueF(), hovered.blueF())),
                                         float(mix(resting.alphaF(), hovered.alphaF()))),
                        0.75));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 12, 12);
    const QColor grey = PinwellPalette::grey(0.6);
    const QFont titleFont = pinwell::font(PinwellTextStyle::metadata, std::nullopt, m_language);
    const int titleHeight = 30;
    // Glyph, gap and title take 18 + 8 + 30 = 56 pixels, centred as one block: in a tile 80 high
    // they would start at 12. The title's 30 pixels are reserved even when it fits on one line, so
    // glyphs of neighbouring tiles stay level.
    const int contentHeight = 18 + 8 + titleHeight;
    const int top = (height() - contentHeight) / 2;
    paintRailGlyph(painter, m_glyph, QRectF(width() / 2.0 - 9, top, 18, 18), grey);
    painter.setPen(grey);
    painter.setFont(titleFont);
    painter.drawText(QRect(7, top + 26, width() - 14, titleHeight),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());

    // Painted last, so the badge lies over the border and the surface.
    paintBadge(painter);
}

// Three cases share this code: a badge appearing, one disappearing, and one whose digits change.
// Just the last rolls digits; the other two draw a single text under the fading opacity.
void FileModeActionTile::paintBadge(QPainter& painter)
{
    const double opacity = badgeOpacity();
    if (opacity <= 0)
        return;
    // While the count changes the badge holds both: the old digits leave upwards (downwards
    // when the count falls) as the new ones come in, and the badge's width follows.
    const double progress = countChangeProgress();
    const bool now = m_count.value_or(0) > 0;
    const bool before = m_previousCount.value_or(0) > 0;
    const QString newDigits = now ? countText() : QString();
    // The old digits exist only during a change. At progress 1 they are empty, which also leads to
    // the plain drawing branch below.
    const QString oldDigits =
        before && progress < 1 ? localizedDigits(*m_previousCount, 1, m_language) : QString();
    const QFont badgeFont = railFont(m_language, 9, true);
    const QFontMetricsF metrics(badgeFont);
    // Five pixels of padding on each side, but no narrower than the badge is high: digits 5 wide
    // would need 15 and get 16, which with a radius of 8 makes a circle.
    const auto widthOf = [&](const QString& digits) {
        return std::max(16.0, metrics.horizontalAdvance(digits) + 10);
    };
    double badgeWidth = widthOf(now ? newDigits : oldDigits);
    // The width runs along with the digits: from 16 to 22 it is 19 at half progress. Otherwise the
    // width comes from whichever digits are shown.
    if (now && before)
        badgeWidth = widthOf(oldDigits) + (badgeWidth - widthOf(oldDigits)) * progress;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Six pixels from the top and from the trailing side, which is the left one in a right-to-left
    // layout.
    const QRectF badge(rtl ? 6 : width() - 6 - badgeWidth, 6, badgeWidth, 16);
    painter.save();
    // Drops the press scaling, so the badge keeps its size and its place in the corner while the
    // tile beneath it shrinks.
    painter.resetTransform();
    painter.setOpacity(opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PinwellPalette::grey(0.085));
    painter.drawRoundedRect(badge, 8, 8);
    // Digits on their way in or out are cut at the badge's bounds instead of being drawn over the
    // tile.
    painter.setClipRect(badge);
    painter.setFont(badgeFont);
    painter.setPen(PinwellPalette::grey(0.95));
    // From 3 to 4 this is 10: the old digit ends 10 pixels higher and the new one starts 10 pixels
    // lower. From 4 to 3 it is -10 and both run the other way. A missing count compares as zero.
    const double rise = (m_count.value_or(0) >= m_previousCount.value_or(0) ? 1 : -1) * 10;
    if (!oldDigits.isEmpty() && now) {
        painter.setOpacity(opacity * (1 - progress));
        painter.drawText(badge.translated(0, -rise * progress), Qt::AlignCenter, oldDigits);
        painter.setOpacity(opacity * progress);
        painter.drawText(badge.translated(0, rise * (1 - progress)), Qt::AlignCenter, newDigits);
    } else {
        painter.drawText(badge, Qt::AlignCenter, now ? newDigits : oldDigits);
    }
    painter.restore();
}

// ---- AttachmentCardItems ----

AttachmentCardItems::AttachmentCardItems(LanguageStore& language, NotchViewModel& model,
                                         FileFacts& facts, ImageLoader loadImage, QObject* parent)
    : QAbstractListModel(parent), m_language(language), m_model(model), m_facts(facts),
      m_loadImage(std::move(loadImage)),
      m_arrival(new AnimatedNumber(model.clock(), 1, 0.002, this))
{
    connect(m_arrival, &AnimatedNumber::valueChanged, this, &AttachmentCardItems::presenceChanged);
    // The draft's file and its attachments change together: the cards follow once both have.
    connect(&model.drafts(), &ComposerDrafts::fileDraftURLChanged, this,
            &AttachmentCardItems::scheduleRebuild);
    connect(&model.drafts(), &ComposerDrafts::fileDraftAttachmentsChanged, this,
            &AttachmentCardItems::scheduleRebuild);
    // Cards look their texts up while painting, so telling the views that all rows changed is
    // enough to translate them. An empty list has no first or last row to name, hence the check.
    connect(&language, &LanguageStore::selectionChanged, this, [this] {
        if (!m_entries.isEmpty())
            emit dataChanged(index(0), index(int(m_entries.size()) - 1));
    });
    // Run directly rather than queued, so a draft that already has files fills the list before any
    // view is attached.
    rebuild();
}

int AttachmentCardItems::rowCount(const QModelIndex& parent) const
{
    // A flat list: Qt also asks for the children of a row, and a row has none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

// Gives -1 for a key that is no longer listed. Row numbers do not survive a rebuild, so code that
// waits keeps the key and asks again here.
int AttachmentCardItems::rowOf(const QString& key) const
{
    for (int row = 0; row < m_entries.size(); ++row)
        if (m_entries[row].key == key)
            return row;
    return -1;
}

// Collapses the changes of one turn of the event loop into a single rebuild. The timer is bound to
// this object and does not fire once the object is gone.
void AttachmentCardItems::scheduleRebuild()
{
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so that a draft change raised during it can queue the next
        // one.
        m_rebuildQueued = false;
        rebuild();
    });
}

// Prepares the new list beside the old one and swaps them inside the reset. Listeners to the
// announcement of the reset therefore still find the old rows, which the rail needs to picture
// leaving cards.
void AttachmentCardItems::rebuild()
{
    QList<AttachmentCardEntry> next;
    QList<std::pair<QString, QUrl>> toRead;
    // The pointer leads into m_entries and holds only until the swap below; callers copy the entry
    // at once.
    const auto kept = [&](const QString& key) -> const AttachmentCardEntry* {
        const int row = rowOf(key);
        return row < 0 ? nullptr : &m_entries[row];
    };
    const QList<FileAttachment>& attachments = m_model.drafts().fileDraftAttachments();
    // Attachments take precedence; the single draft URL is shown only when there are none.
    if (!attachments.isEmpty()) {
        for (const FileAttachment& attachment : attachments) {
            const QString key = attachment.id.toString();
            // The same id with other contents counts as a new file: it gets a fresh entry and its
            // facts and picture are read again.
            if (const auto* old = kept(key); old && old->attachment == attachment) {
                next.append(*old);
                // All arriving cards share one number. If a kept card stayed marked, it would fade
                // in again with the next newcomer.
                next.last().arriving = false;
                continue;
            }
            AttachmentCardEntry entry;
            entry.key = key;
            // The name can be shown at once; the facts replace this stand-by card when they have
            // been read.
            entry.card = FileCard::fallback(attachment.displayName);
            entry.payload = ContinuationPayload::file(
                attachment.displayName, attachment.originalPath, attachment.bookmarkData);
            entry.attachment = attachment;
            entry.arriving = true;
            next.append(entry);
            toRead.append({key, QUrl::fromLocalFile(attachment.originalPath)});
        }
    } else if (const auto& url = m_model.drafts().fileDraftURL()) {
        // A draft file without an attachment has no id, so its URL serves as the key. This entry's
        // attachment stays empty, which is how remove tells the two kinds apart.
        const QString key = url->toString();
        if (const auto* old = kept(key)) {
            next.append(*old);
            next.last().arriving = false;
        } else {
            AttachmentCardEntry entry;
            entry.key = key;
            entry.card = FileCard::fallback(railFileName(*url));
            entry.payload = ContinuationPayload::file(railFileName(*url), url->toLocalFile(),
                                                      m_model.drafts().droppedFileBookmark());
            entry.arriving = true;
            next.append(entry);
            toRead.append({key, *url});
        }
    }
    beginResetModel();
    m_entries = next;
    if (!toRead.isEmpty()) {
        // Set back before the reset ends, so new cards are first painted at presence 0 and do not
        // flash at full strength.
        m_arrival->moveTo(0, std::nullopt);
        m_arrival->moveTo(1, systemReducesMotion() ? std::nullopt : std::optional(filesMotion()));
    }
    endResetModel();
    // Must follow the reset: the readers announce changed rows, and those rows have to exist in
    // the new list. The returned tasks are dropped, and the coroutines carry on by themselves.
    for (const auto& [key, url] : toRead) {
        readCard(key, url);
        // The row is looked up again because the first reader has already run up to its first
        // wait, or to its end, by now.
        if (const int row = rowOf(key); row >= 0 && m_entries[row].payload)
            loadThumbnail(key, *m_entries[row].payload);
    }
}

// Key and URL are taken by value, since the coroutine can outlive the caller's list they come
// from.
QCoro::Task<void> AttachmentCardItems::readCard(QString key, QUrl url)
{
    // This object may be destroyed during the wait; the guard has to be tested before any member
    // is touched again.
    QPointer<AttachmentCardItems> self(this);
    const auto card = co_await m_facts.card(url, m_language.locale());
    if (!self || !card)
        co_return;
    // The file may have been removed or moved to another row during the wait. If it is gone, the
    // result is dropped.
    const int row = rowOf(key);
    if (row < 0)
        co_return;
    m_entries[row].card = *card;
    emit dataChanged(index(row), index(row));
}

QCoro::Task<void> AttachmentCardItems::loadThumbnail(QString key, ContinuationPayload payload)
{
    int row = rowOf(key);
    // Without a loader the entry is never marked as loading, so the card keeps its glyph and shows
    // no spinner.
    if (row < 0 || !m_loadImage)
        co_return;
    m_entries[row].image.reset();
    m_entries[row].loading = true;
    // Announcing the loading state is also what lets the rail start its spinner timer.
    emit dataChanged(index(row), index(row));
    QPointer<AttachmentCardItems> self(this);
    auto image = co_await m_loadImage(payload);
    if (!self)
        co_return;
    row = rowOf(key);
    // The same key can meanwhile stand for changed contents. That entry has a load of its own, so
    // this late picture must neither replace its image nor end its loading state.
    if (row < 0 || m_entries[row].payload != payload)
        co_return;
    // The result may hold no picture; loading still ends and the card falls back to its glyph.
    m_entries[row].image = std::move(image);
    m_entries[row].loading = false;
    emit dataChanged(index(row), index(row));
}

// Leaves the list itself alone and changes the draft; the card goes when the draft's signals have
// led to a rebuild. Because that rebuild is queued, the attachment passed by reference stays in
// place during the call.
void AttachmentCardItems::remove(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    if (const auto& attachment = m_entries[row].attachment)
        m_model.removeFileAttachment(*attachment);
    else
        m_model.removeFirstFileAttachment();
}

QString AttachmentCardItems::detail(int row) const
{
    // Until the facts are read, or when they hold no size, a general text takes the size's place.
    return m_entries.at(row).card.size.value_or(m_language.lookup(QStringLiteral("Attached file")));
}

QString AttachmentCardItems::toolTip(int row) const
{
    const FileCard& card = m_entries.at(row).card;
    QStringList lines{card.name};
    if (card.size)
        lines.append(*card.size);
    lines.append(m_language.lookup(QStringLiteral("This attachment is saved with the cue")));
    return lines.join(QLatin1Char('\n'));
}

QString AttachmentCardItems::removeLabel(int row) const
{
    return m_language.lookupFilled(QStringLiteral("Remove {0}"), {m_entries.at(row).card.name});
}

// Cards that were there before stay at 1 while newcomers follow the shared number. The clamp keeps
// a motion that overshoots from giving an opacity outside 0 to 1.
double AttachmentCardItems::presence(int row) const
{
    return m_entries.at(row).arriving ? std::clamp(m_arrival->value(), 0.0, 1.0) : 1.0;
}

bool AttachmentCardItems::anyLoading() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const AttachmentCardEntry& e) { return e.loading; });
}

QString AttachmentCardItems::loadingLabel() const
{
    return m_language.lookup(QStringLiteral("Loading thumbnail"));
}

QVariant AttachmentCardItems::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const AttachmentCardEntry& entry = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return entry.card.name;
    case Qt::AccessibleTextRole:
        return entry.card.name;
    case Qt::AccessibleDescriptionRole:
        // The kind is stored untranslated and looked up on every request, so it follows a language
        // change without a rebuild.
        return m_language.lookupFilled(QStringLiteral("{0}, {1}"),
                                       {detail(index.row()), m_language.lookup(entry.card.kind)});
    case Qt::ToolTipRole:
        return plainToolTip(toolTip(index.row()));
    default:
        return {};
    }
}

// ---- AttachmentCardDelegate ----

QSize AttachmentCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(width, height);
}

// Shared by painting and by the click test, so the target matches what is drawn. QRect's right
// edge is the last pixel inside, hence the + 1: for a card at 0 and 100 wide the button starts at
// 99 - 7 - 20 + 1 = 73 and ends 7 pixels before the edge.
QRect AttachmentCardDelegate::removeButton(const QRect& card, Qt::LayoutDirection direction)
{
    const int x = direction == Qt::RightToLeft ? card.x() + 7 : card.right() - 7 - 20 + 1;
    return QRect(x, card.y() + 7, 20, 20);
}

QRect AttachmentCardDelegate::loadingIndicator(const QRect& card, Qt::LayoutDirection direction)
{
    // Beside the 36 by 24 picture at the card's top leading corner.
    const int pictureX = direction == Qt::RightToLeft ? card.right() - 7 - 36 + 1 : card.x() + 7;
    // Two pixels beside the picture: with a card at 0 the picture covers 7 to 42 and the indicator
    // starts at 45. Right to left, its own 12 pixels and the gap of 2 make the 14 to step back.
    const int x = direction == Qt::RightToLeft ? pictureX - 14 : pictureX + 36 + 2;
    // Seven is the card's margin; the other six centre 12 pixels within the picture's height of
    // 24.
    return QRect(x, card.y() + 7 + 6, 12, 12);
}

AttachmentCardDelegate::TextLines AttachmentCardDelegate::textLines(const QRect& card,
                                                                    Qt::LayoutDirection direction,
                                                                    const QString& kind) const
{
    const QRect content = card.adjusted(7, 7, -7, -7);
    const int nameHeight =
        QFontMetrics(pinwell::font(PinwellTextStyle::metadataMedium, std::nullopt, m_language))
            .height();
    const int detailHeight = QFontMetrics(railFont(m_language, 10)).height();
    const QFontMetrics badgeMetrics(railFont(m_language, 10, true));
    // The kind has to arrive already translated, since the badge is measured by the text it will
    // hold: five pixels of padding on each side.
    const int badgeWidth = badgeMetrics.horizontalAdvance(kind) + 10;
    const int badgeHeight = badgeMetrics.height() + 2;

    // Scripts with tall lines (Arabic) would push the badge past the card's bottom: the three
    // lines then close up in proportion, each text centred where its line was, since most of a
    // tall line is empty space above and below its letters.
    const int top = content.y() + 24 + 2;
    const int needed = nameHeight + 2 + detailHeight + 2 + badgeHeight;
    // Stays at 1 when the lines fit. With 60 pixels needed and 48 free it is 0.8, and a line that
    // began 20 pixels down begins at 16. The rectangles shrink, the fonts do not.
    const double scale = std::min(1.0, double(content.bottom() + 1 - top) / needed);
    const auto line = [&](int from, int height) {
        return QRect(content.x(), top + int(std::lround(from * scale)), content.width(),
                     int(std::lround(height * scale)));
    };
    TextLines lines;
    lines.name = line(0, nameHeight);
    lines.detail = line(nameHeight + 2, detailHeight);
    lines.badge = line(nameHeight + 2 + detailHeight + 2, badgeHeight);
    lines.badge.setWidth(badgeWidth);
    if (direction == Qt::RightToLeft)
        lines.badge.moveRight(content.right());
    return lines;
}

void AttachmentCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    // The entry is read straight from the list, since picture, loading state and presence have no
    // item role. With another model nothing is painted.
    const auto* items = qobject_cast<const AttachmentCardItems*>(index.model());
    if (!items)
        return;
    const AttachmentCardEntry& entry = items->entry(index.row());
    // The grid cell is wider than the card by the rail's spacing, so the card is laid out from the
    // cell's corner in its own size.
    const QRect card(option.rect.topLeft(), QSize(width, height));
    const bool rtl = option.direction == Qt::RightToLeft;
    painter->save();
    painter->setOpacity(items->presence(index.row()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(PinwellPalette::grey(0.071));
    painter->drawRoundedRect(card, 12, 12);

    const QRect content = card.adjusted(7, 7, -7, -7);
    const QRectF icon(rtl ? content.right() - 36 + 1 : content.x(), content.y(), 36, 24);
    // A picture that was loaded for a file of another kind is not used; such a file keeps the
    // glyph of its kind.
    if (entry.card.isImage() && entry.image && !entry.image->isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(icon, 4, 4);
        painter->setClipPath(clip);
        // Fills the frame and crops the rest: a picture of 400 by 300 becomes 36 by 27 in the 36
        // by 24 frame and loses 1.5 pixels above and below.
        const QSizeF filled =
            QSizeF(entry.image->size()).scaled(icon.size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(), filled);
        target.moveCenter(icon.center());
        painter->drawImage(target, *entry.image);
        // Lifted again because the remove button and the texts lie outside the picture's frame.
        painter->setClipping(false);
    } else {
        // The glyph is narrower than the picture's frame and sits at its leading side. This is a
        // QRectF, whose right edge is the true edge, so no extra pixel is added.
        const QRectF glyph(rtl ? icon.right() - 24 : icon.x(), icon.y(), 24, 24);
        paintRailGlyph(*painter, entry.card.glyph(), glyph, PinwellPalette::grey(0.6));
    }
    if (entry.loading)
        paintLoading(painter, loadingIndicator(card, option.direction));

    const QRect remove = removeButton(card, option.direction);
    painter->setPen(Qt::NoPen);
    painter->setBrush(PinwellPalette::grey(0.085));
    painter->drawEllipse(remove);
    if (auto close = image(Hugeicon::close))
        close->paint(*painter, QRectF(remove).adjusted(5.5, 5.5, -5.5, -5.5),
                     PinwellPalette::grey(0.88));

    const int lead = Qt::AlignLeading | Qt::AlignVCenter;
    const QString kind = m_language.lookup(entry.card.kind);
    // Measured with the very text drawn in the badge below, so the two always agree.
    const TextLines lines = textLines(card, option.direction, kind);
    const QFont nameFont =
        pinwell::font(PinwellTextStyle::metadataMedium, std::nullopt, m_language);
    painter->setFont(nameFont);
    painter->setPen(PinwellPalette::grey(0.95));
    // The name is shortened first and then drawn with the layout's direction passed along, as a
    // name may be written in the other direction than the interface.
    drawOwnDirectionText(
        *painter, lines.name, lead,
        QFontMetrics(nameFont).elidedText(entry.card.name, Qt::ElideRight, content.width()),
        option.direction);
    const QFont detailFont = railFont(m_language, 10);
    painter->setFont(detailFont);
    painter->setPen(PinwellPalette::grey(0.54));
    drawOwnDirectionText(
        *painter, lines.detail, lead,
        QFontMetrics(detailFont)
            .elidedText(items->detail(index.row()), Qt::ElideRight, content.width()),
        option.direction);
    const QFont badgeFont = railFont(m_language, 10, true);
    const QRect& badge = lines.badge;
    painter->setPen(Qt::NoPen);
    painter->setBrush(PinwellPalette::grey(0.085));
    painter->drawRoundedRect(badge, 4, 4);
    painter->setFont(badgeFont);
    painter->setPen(PinwellPalette::grey(0.6));
    painter->drawText(badge, Qt::AlignCenter, kind);
    painter->restore();
}

// An indeterminate spinner: eight rays, the brightest turning once a second.
void AttachmentCardDelegate::paintLoading(QPainter* painter, const QRectF& area) const
{
    constexpr int rays = 8;
    const double seconds = std::chrono::duration<double>(m_clock.monotonic()).count();
    // The ray comes from the clock's time and not from a count of repaints, so late or extra
    // repaints do not disturb the speed. A quarter of the way through a turn gives ray 2 of 8.
    const int lead = int(std::floor(std::fmod(seconds / spinSeconds, 1.0) * rays)) % rays;
    painter->save();
    painter->translate(area.center());
    const double outer = area.width() / 2 - 0.5;
    for (int i = 0; i < rays; ++i) {
        // How many steps ago the bright ray was here: with the lead at 2, ray 1 is one behind and
        // ray 3 is seven behind. Adding the number of rays keeps the remainder from going
        // negative.
        const int behind = (lead - i + rays) % rays;
        QColor ray = PinwellPalette::grey(0.6);
        // Fades from 1 at the leading ray to 0.2 at the one furthest behind.
        ray.setAlphaF(float(1.0 - 0.8 * behind / double(rays - 1)));
        painter->setPen(QPen(ray, 1.2, Qt::SolidLine, Qt::RoundCap));
        // Starts at the top; since y grows downwards, rising indices go clockwise.
        const double angle = 2 * M_PI * i / rays - M_PI / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter->drawLine(direction * outer * 0.45, direction * outer);
    }
    painter->restore();
}

// ---- AttachmentRail ----

namespace {

// Draws the cards that are leaving over the rail, fading, where they stood.
class DepartingCards : public QWidget {
public:
    using Paint = std::function<void(QPainter&)>;
    DepartingCards(QWidget* parent, Paint paint) : QWidget(parent), m_paint(std::move(paint))
    {
        // It covers the whole rail while cards fade, and clicks must still reach the tiles and
        // cards below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter);
    }

private:
    Paint m_paint;
};

// Presses on a card's remove button remove that card's file.
class CardPresses : public QObject {
public:
    CardPresses(QListView* view, AttachmentCardItems* items)
        : QObject(view), m_view(view), m_items(items)
    {
    }

protected:
    // Consumes just the releases that hit a remove button; every other event goes on to the view.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        // The filter sits on the viewport, so the position is already in the coordinates that
        // indexAt and visualRect use.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QModelIndex index = m_view->indexAt(at);
        if (!index.isValid())
            return false;
        // Built the same way as in the delegate, without the gap that belongs to the cell;
        // otherwise the button would be tested beside its drawn place.
        const QRect card(m_view->visualRect(index).topLeft(),
                         QSize(AttachmentCardDelegate::width, AttachmentCardDelegate::height));
        if (!AttachmentCardDelegate::removeButton(card, m_view->layoutDirection()).contains(at))
            return false;
        m_items->remove(index.row());
        return true;
    }

private:
    QListView* m_view;
    AttachmentCardItems* m_items;
};

} // namespace

AttachmentRail::AttachmentRail(LanguageStore& language, NotchViewModel& model, FileFacts& facts,
                               AttachmentCardItems::ImageLoader loadImage, QWidget* parent)
    : QWidget(parent), m_language(language), m_model(model),
      m_items(new AttachmentCardItems(language, model, facts, std::move(loadImage), this)),
      m_add(new FileModeActionTile(language, QStringLiteral("Add files"), ComposerGlyph::attach,
                                   model.clock())),
      m_shelf(new FileModeActionTile(language, QStringLiteral("File shelf"), ComposerGlyph::folder,
                                     model.clock())),
      m_cards(new QListView), m_scroll(new QScrollArea(this)),
      m_tileWidth(new AnimatedNumber(model.clock(), AttachmentCardDelegate::width, 0.25, this)),
      m_spin(model.clock().makeTimer()),
      m_departure(new AnimatedNumber(model.clock(), 0, 0.002, this))
{
    setObjectName(QStringLiteral("attachmentRail"));
    setAccessibleName(language.lookup(QStringLiteral("File attachments")));
    setFixedHeight(railHeight);
    m_add->setObjectName(QStringLiteral("addFilesTile"));
    setPlainToolTip(m_add, language.lookup(QStringLiteral("Choose file")));
    m_shelf->setObjectName(QStringLiteral("fileShelfTile"));
    setPlainToolTip(m_shelf, language.lookup(QStringLiteral("Open file shelf")));

    m_cards->setObjectName(QStringLiteral("attachmentCards"));
    m_cards->setModel(m_items);
    m_cards->setItemDelegate(new AttachmentCardDelegate(language, model.clock(), m_cards));
    m_cards->setFlow(QListView::LeftToRight);
    m_cards->setWrapping(false);
    m_cards->setSpacing(0);
    m_cards->setUniformItemSizes(true);
    m_cards->setSelectionMode(QAbstractItemView::NoSelection);
    m_cards->setFocusPolicy(Qt::NoFocus);
    m_cards->setFrameShape(QFrame::NoFrame);
    // The list never scrolls by itself: relayout makes it as wide as all its cards, and the scroll
    // area around the row moves tiles and cards together.
    m_cards->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards->setGridSize(
        QSize(AttachmentCardDelegate::width + railSpacing, AttachmentCardDelegate::height));
    m_cards->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_cards->viewport()->setAutoFillBackground(false);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss them.
    m_cards->viewport()->installEventFilter(new CardPresses(m_cards, m_items));
    describeAttachmentCards(m_cards);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 1, 0, 1);
    row->setSpacing(railSpacing);
    // Tiles and list were created without a parent; adding them to this layout hands them to the
    // content widget.
    row->addWidget(m_add);
    row->addWidget(m_shelf);
    row->addWidget(m_cards);
    row->addStretch(1);
    m_scroll->setWidget(content);
    // Lets the content fill the rail's width, which the wide tiles of an empty rail count on; the
    // stretch takes up what is left over.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                           "{ background: transparent; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    connect(m_add, &QAbstractButton::clicked, this, [this] {
        m_model.panel().requestInteractionFocus();
        m_model.windowRequests().requestFilePicker();
    });
    connect(m_shelf, &QAbstractButton::clicked, this, &AttachmentRail::openShelf);
    // The signal tells of later changes only, so the present count is fetched once by hand. Being
    // the tile's first count, it appears without a roll.
    const auto count = [this] { m_shelf->setCount(m_model.drafts().fileShelfItemCount()); };
    connect(&model.drafts(), &ComposerDrafts::fileShelfItemCountChanged, this, count);
    count();
    // The last moment at which both the old rows and their painted cards can still be reached.
    connect(m_items, &QAbstractItemModel::modelAboutToBeReset, this,
            &AttachmentRail::keepDepartingCards);
    connect(m_items, &QAbstractItemModel::modelReset, this, [this] {
        letDepartingCardsGo();
        relayout(true);
    });
    m_departing = new DepartingCards(this, [this](QPainter& painter) {
        painter.setOpacity(std::clamp(m_departure->value(), 0.0, 1.0));
        for (const CardPicture& card : std::as_const(m_beforeChange))
            painter.drawPixmap(card.where.topLeft(), card.picture);
    });
    m_departing->hide();
    // At the end of the fade the pictures are released and the overlay hides. An empty list is
    // also what departingPresence reports as 0.
    connect(m_departure, &AnimatedNumber::valueChanged, this, [this](double value) {
        if (value <= 0) {
            m_beforeChange.clear();
            m_departing->hide();
        }
        m_departing->update();
    });
    // An arriving card's presence changes many times without its data changing, so a plain repaint
    // takes the place of a data signal.
    connect(m_items, &AttachmentCardItems::presenceChanged, m_cards->viewport(),
            qOverload<>(&QWidget::update));
    connect(m_tileWidth, &AnimatedNumber::valueChanged, this, [this](double width) {
        m_add->setTileWidth(int(std::lround(width)));
        m_shelf->setTileWidth(int(std::lround(width)));
    });
    // The busy indicator turns while a card's picture loads.
    m_spin->onTimeout = [this] { m_cards->viewport()->update(); };
    // A reset can remove the card that was loading or bring in new ones, so it is followed as well
    // as the changes of single rows.
    connect(m_items, &QAbstractItemModel::modelReset, this, &AttachmentRail::followLoading);
    connect(m_items, &QAbstractItemModel::dataChanged, this, &AttachmentRail::followLoading);
    // Covers what the rail set itself; the tiles' titles and the cards' texts follow the language
    // on their own.
    connect(&language, &LanguageStore::selectionChanged, this, [this] {
        setAccessibleName(m_language.lookup(QStringLiteral("File attachments")));
        setPlainToolTip(m_add, m_language.lookup(QStringLiteral("Choose file")));
        setPlainToolTip(m_shelf, m_language.lookup(QStringLiteral("Open file shelf")));
    });
    relayout(false);
    followLoading();
}

// Without files the two tiles share the row: a rail of 400 gives (400 - 8) / 2 = 196 each, if that
// is not below a card's width. In a rail too narrow for that they stay at card width and the row
// scrolls.
int AttachmentRail::tileWidth(double railWidth, bool hasFiles)
{
    if (hasFiles)
        return AttachmentCardDelegate::width;
    return int(std::max((railWidth - railSpacing) * 0.5, double(AttachmentCardDelegate::width)));
}

double AttachmentRail::shownTileWidth() const
{
    return m_tileWidth->value();
}

double AttachmentRail::departingPresence() const
{
    return m_beforeChange.isEmpty() ? 0 : m_departure->value();
}

void AttachmentRail::keepDepartingCards()
{
    // Ends an earlier fade that is still running: its pictures are dropped before the new ones are
    // taken.
    m_beforeChange.clear();
    // With nothing collected here, letDepartingCardsGo finds no cards and starts no fade.
    if (!isVisible() || systemReducesMotion())
        return;
    for (int row = 0; row < m_items->rowCount(); ++row) {
        const QRect cell = m_cards->visualRect(m_items->index(row));
        const QRect card(cell.topLeft(),
                         QSize(AttachmentCardDelegate::width, AttachmentCardDelegate::height));
        // The place is stored in the rail's coordinates, in which the overlay paints, so the
        // scroll position of the moment is already accounted for.
        m_beforeChange.append({m_items->entry(row).key,
                               QRect(m_cards->viewport()->mapTo(this, card.topLeft()), card.size()),
                               m_cards->viewport()->grab(card)});
    }
}

void AttachmentRail::letDepartingCardsGo()
{
    QSet<QString> staying;
    for (int row = 0; row < m_items->rowCount(); ++row)
        staying.insert(m_items->entry(row).key);
    // What remains are the cards whose key is missing from the new list; the others are drawn by
    // the list again.
    m_beforeChange.removeIf([&](const CardPicture& card) { return staying.contains(card.key); });
    if (m_beforeChange.isEmpty())
        return;
    // The overlay belongs to no layout, so its size is matched to the rail before each fade and it
    // is put on top of the scroll area.
    m_departing->setGeometry(rect());
    m_departing->raise();
    m_departing->show();
    // Jumps to full strength first, since an earlier fade may have left the number at 0 or part of
    // the way there.
    m_departure->moveTo(1, std::nullopt);
    m_departure->moveTo(0, AttachmentCardItems::filesMotion());
}

void AttachmentRail::followLoading()
{
    // Started only when idle, since restarting the timer on every changed row would keep pushing
    // back its next tick. One tick per ray: a turn of one second gives 125 milliseconds.
    if (m_items->anyLoading() && !m_spin->isActive())
        m_spin->start(
            std::chrono::milliseconds(int(AttachmentCardDelegate::spinSeconds * 1000 / 8)));
    else if (!m_items->anyLoading())
        m_spin->stop();
}

void AttachmentRail::relayout(bool filesChanged)
{
    const bool hasFiles = m_items->rowCount() > 0;
    const int tile = tileWidth(width(), hasFiles);
    // The tiles give the cards room, or take the row back, with the files' spring; a new width
    // of the rail itself is followed at once.
    const bool springs = filesChanged && !systemReducesMotion() && isVisible();
    // The tiles are resized by the number's signal, not here. Without an animation the number
    // jumps, which also cuts short a motion still under way.
    m_tileWidth->moveTo(tile,
                        springs ? std::optional(AttachmentCardItems::filesMotion()) : std::nullopt);
    const int cards = m_items->rowCount();
    // The list is given exactly the room of its cells, since the row scrolls as a whole. It is
    // hidden when empty so that the layout adds no gap for it.
    m_cards->setFixedSize(cards * (AttachmentCardDelegate::width + railSpacing),
                          AttachmentCardDelegate::height);
    m_cards->setVisible(cards > 0);
}

void AttachmentRail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout(false);
}

// Does nothing while a cue is being saved or when no shelf store is attached; the chosen type and
// the draft then stay as they are.
void AttachmentRail::openShelf()
{
    // The shelf is the program's, attached to the controller where the program starts.
    if (m_model.saving().isSaving() || !m_model.drafts().fileShelfStore())
        return;
    m_model.selectComposerType(AttachmentType::file);
    m_model.drafts().setShowsFileShelf(true);
}

} // namespace pinwell
