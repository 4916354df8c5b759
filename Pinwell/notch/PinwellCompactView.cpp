/*
 * Shows the collapsed pill's peek or saved confirmation and animates the change between them.
 * Signals from the model and the language store, as well as most setters, lead to refresh(), which
 * works out the face asked for, updates the texts and the child widgets and schedules a paint. The
 * face asked for and the face drawn are kept apart, because one that is going away must stay
 * visible until its fade ends. Two animated numbers drive the motion: one fades the face, the
 * other brings in the hover title and shifts the row. Painting and child placement both read their
 * current values.
 */
#include "Pinwell/notch/PinwellCompactView.h"

#include "Pinwell/composer/CaptureHintVideo.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/PeekFaceView.h"
#include "Pinwell/ui-kit/AnimatedNumber.h"
#include "Pinwell/ui-kit/MotionPreference.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace pinwell {

namespace {

constexpr double peekButtonHeight = 35;
constexpr double savedPillHeight = 28;
constexpr double peekSpacing = 11;
constexpr double peekPadding = 16;
constexpr double peekFaceWidth = 54;
constexpr double checkmarkSize = 11;
constexpr double checkmarkSpacing = 6;
constexpr double savedPillPadding = 10;
constexpr double savedPillStartScale = 0.94;
constexpr double smallestTextScale = 0.85;

void drawCheckmark(QPainter& painter, QPointF centre, double size)
{
    // The offsets are fractions of the size around the centre. At size 11 the stroke starts 4.95
    // left of the centre, turns 3.85 below it and ends 4.95 right and 4.4 above.
    QPainterPath path;
    path.moveTo(centre + QPointF(-size * 0.45, 0));
    path.lineTo(centre + QPointF(-size * 0.1, size * 0.35));
    path.lineTo(centre + QPointF(size * 0.45, -size * 0.4));
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// A child drawn at `opacity`: through an effect only while it is partly transparent.
void setChildOpacity(QWidget* child, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(child->graphicsEffect());
    // The effect is only switched off here and stays on the child, so the next fade reuses it
    // instead of making another.
    if (opacity >= 0.999) {
        if (effect)
            effect->setEnabled(false);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(child);
        child->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
    effect->setEnabled(true);
}

} // namespace

// The language store and the model are held by reference, so both must outlive the view.
PinwellCompactView::PinwellCompactView(const LanguageStore& language, NotchViewModel& model,
                                       bool bottomAttached, double housingWidth, QWidget* parent)
    : QWidget(parent), m_language(language), m_model(model),
      m_peekFace(new PeekFaceView(language, this)), m_bottomAttached(bottomAttached),
      m_housingWidth(housingWidth), m_presence(new AnimatedNumber(model.clock(), 0, 0.002, this)),
      m_titlePresence(new AnimatedNumber(model.clock(), 0, 0.002, this))
{
    installControlAccessibility();
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    m_peekFace->hide();
    const auto follow = [this] { refresh(); };
    connect(&model, &NotchViewModel::displayStateChanged, this, follow);
    connect(&model, &NotchViewModel::stateChanged, this, follow);
    connect(&model, &NotchViewModel::isCaptureHintChanged, this, follow);
    connect(&model, &NotchViewModel::isPeekHoveredChanged, this, follow);
    connect(&model.leaveItThere(), &LeaveItThereReading::leaveItThereConfirmationChanged, this,
            follow);
    connect(&model.previews(), &LinkPreviews::placeIconsChanged, this, follow);
    connect(&language, &LanguageStore::selectionChanged, this, follow);
    // When the fade-out reaches 0 the drawn face is dropped, and refresh() then hides its child
    // widgets. The test of m_face matters because followFace() also sets the value to 0 when it
    // starts a new face, which must not be dropped at that moment.
    connect(m_presence, &AnimatedNumber::valueChanged, this, [this](double value) {
        if (value <= 0 && m_face == Face::none) {
            m_drawn = Face::none;
            refresh();
        }
        fadeChildren();
        update();
    });
    // The row moves with the title: the face slides between the row's middle and its place
    // beside the title.
    connect(m_titlePresence, &AnimatedNumber::valueChanged, this, [this] {
        placeChildren();
        update();
    });
    // Picks up the model's present state, since the connections above report only later changes.
    refresh();
}

PinwellCompactView::~PinwellCompactView() = default;

void PinwellCompactView::setBottomAttached(bool bottomAttached)
{
    m_bottomAttached = bottomAttached;
    refresh();
}

void PinwellCompactView::setHousingWidth(double width)
{
    m_housingWidth = width;
    refresh();
}

// Starts nothing by itself: the new motion is read at the next change of face or title and at the
// next paint.
void PinwellCompactView::setMotion(const eavesly::NotchMotion& motion)
{
    m_motion = motion;
}

// The pointer is kept and read again whenever the saved label is rebuilt, so the cache must stay
// valid for as long as it is set here.
void PinwellCompactView::setApplicationIcons(ContextApplicationIconCache* icons)
{
    m_applications = icons;
    refresh();
}

double PinwellCompactView::faceProgress() const
{
    return m_presence->value();
}

double PinwellCompactView::titleProgress() const
{
    return m_titlePresence->value();
}

bool PinwellCompactView::reducesMotion() const
{
    return systemReducesMotion();
}

bool PinwellCompactView::scalesAndMoves() const
{
    return !reducesMotion() && m_motion.peekScale > 1;
}

// Follows the face asked for, not the one drawn, so the text is already empty while a face is
// still fading out.
QString PinwellCompactView::shownText() const
{
    switch (m_face) {
    case Face::none:
        return {};
    case Face::peek:
        return m_model.isPeekHovered() ? m_title : QString();
    case Face::saved:
    case Face::savedAroundHousing:
        return m_summary;
    }
    return {};
}

// Reads m_summary, so refresh() sets that first. Without a confirmation from the model the label
// is the bare summary, with no icon.
PlaceIconText PinwellCompactView::currentLabel() const
{
    if (const auto& place = m_model.leaveItThere().leaveItThereConfirmation())
        return placeIconText(m_summary, *place, m_model.previews().placeIcons(), m_applications);
    return {m_summary, std::nullopt, {}};
}

// Records the face asked for and sends the fade towards it; a call with the same face changes
// nothing, so refresh() can run often without restarting the motion.
void PinwellCompactView::followFace(Face face)
{
    if (face == m_face)
        return;
    m_face = face;
    const std::optional<eavesly::Animation> morph =
        reducesMotion() ? std::nullopt : std::optional(m_motion.contentMorph);
    if (face == Face::none) {
        // The face goes on being drawn until it has faded out.
        m_presence->moveTo(0, morph);
        return;
    }
    // A different face starts again from 0, as when the peek gives way to the saved confirmation.
    // If the same face returns before its fade-out has ended, m_drawn still matches and the fade
    // turns round from its current value, without a flash.
    if (m_drawn != face) {
        m_drawn = face;
        m_presence->moveTo(0, std::nullopt);
    }
    m_presence->moveTo(1, morph);
}

// The face is settled first, because the texts, the title's motion, the clip and the accessible
// name below all depend on it.
void PinwellCompactView::refresh()
{
    const bool peeking = m_model.displayState() == NotchDisplayState::peeking;
    const bool attached = m_model.state().kind() == NotchState::Kind::attached;
    if (!peeking)
        followFace(Face::none);
    else if (attached)
        followFace(m_housingWidth > 0 ? Face::savedAroundHousing : Face::saved);
    else
        followFace(Face::peek);

    // The title is looked up only while the peek is asked for, and the summary only while the
    // state is attached, so a face that is fading out keeps the words it had.
    if (m_face == Face::peek)
        m_title = m_language.lookup(m_model.pillWaking().sleepingTitle());
    if (const auto* a = std::get_if<NotchState::Attached>(&m_model.state().value)) {
        m_summary = m_language.lookup(a->summary);
        m_savedLabel = currentLabel();
        // savedText() compares only place, width and direction, so without this reset a changed
        // summary, icon or language would go on showing the old layout.
        m_savedText.reset(); // laid out again at the next paint
    }
    const bool title = m_face == Face::peek && m_model.isPeekHovered();
    m_titlePresence->moveTo(title ? 1 : 0,
                            reducesMotion() ? std::nullopt : std::optional(m_motion.hover));

    // A capture hint shows the clip, 34 by 24 in the face's 54 by 24 place; each new hint
    // plays it from the start. With reduced motion the face stays.
    const bool hint = m_face == Face::peek ? m_model.isCaptureHint() : m_hintVideo != nullptr;
    // This tests the drawn face, so a playing clip stays until the peek has faded out. Once the
    // peek is no longer asked for, an existing clip counts as the hint, which keeps it but cannot
    // start a new one.
    const bool clip = m_drawn == Face::peek && hint && !reducesMotion();
    // Deletion waits for the event loop, so the clip is hidden at once and the pointer cleared,
    // and the calls below no longer touch it.
    if (!clip && m_hintVideo) {
        m_hintVideo->hide();
        m_hintVideo->deleteLater();
        m_hintVideo = nullptr;
    }
    if (clip && !m_hintVideo) {
        m_hintVideo = new CaptureHintVideo(false, this);
        m_hintVideo->resize(34, 24);
        m_hintVideo->show();
    }
    m_peekFace->setVisible(m_drawn == Face::peek && !clip);
    // A clip made just above has neither its place nor its opacity until these two calls.
    placeChildren();
    fadeChildren();

    switch (m_face) {
    case Face::none:
        setAccessibleName({});
        setAccessibleDescription({});
        break;
    case Face::peek:
        setAccessibleName(m_title);
        setAccessibleDescription(m_language.lookup(QStringLiteral("Expands Pinwell")));
        break;
    case Face::saved:
    case Face::savedAroundHousing: {
        // Read out verbatim, as the view model wrote it.
        const auto* a = std::get_if<NotchState::Attached>(&m_model.state().value);
        setAccessibleName(a ? a->summary : QString());
        setAccessibleDescription({});
        break;
    }
    }
    update();
}

QString PinwellCompactView::fittedTitle() const
{
    // In a pill 300 wide the title may take 300 - 32 - 54 - 11 = 203; at 97 or less no room is
    // left.
    const double room = std::max(0.0, width() - 2 * peekPadding - peekFaceWidth - peekSpacing);
    const QFont font = windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language);
    return QFontMetricsF(font).elidedText(m_title, Qt::ElideRight, room);
}

QRectF PinwellCompactView::peekFaceRect() const
{
    // The row (padding, face, and the title with its spacing while the pointer rests on the
    // peek) is centred in the pill; the face leads it.
    const QFont font = windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language);
    const double title = QFontMetricsF(font).horizontalAdvance(fittedTitle());
    const double resting = 2 * peekPadding + peekFaceWidth;
    // In a pill 300 wide with a title of 80, the row grows from 86 to 86 + 91 = 177. The face
    // therefore slides from x 123, the exact middle, to 77.5, and the title's place begins at
    // 142.5.
    const double row = resting + m_titlePresence->value() * (peekSpacing + title);
    const QRectF content = contentRect(peekButtonHeight);
    double x = (width() - row) / 2 + peekPadding;
    // Mirrors the row, so a face at 77.5 from the left edge ends up 77.5 from the right edge, at x
    // 168.5 in a pill 300 wide.
    if (layoutDirection() == Qt::RightToLeft)
        x = width() - x - peekFaceWidth;
    return {x, content.y() + (content.height() - 24) / 2, peekFaceWidth, 24};
}

// The title hangs on the face's rectangle, which itself moves with the same progress, and the
// slide is added on top. Near progress 0 the shift almost equals the distance to the far side of
// the title, so it starts just outside the pill. Without motion it only fades at its place beside
// the face.
QRectF PinwellCompactView::peekTitleRect() const
{
    const double progress = m_titlePresence->value();
    if (progress <= 0 || m_drawn != Face::peek)
        return {};
    const QFont font = windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language);
    const double title = QFontMetricsF(font).horizontalAdvance(fittedTitle());
    const QRectF face = peekFaceRect();
    const QRectF row = contentRect(peekButtonHeight);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF rect(rtl ? face.left() - peekSpacing - title : face.right() + peekSpacing, row.y(),
                title, row.height());
    // The title comes in from the leading edge of the pill, the left or, in a right-to-left
    // language, the right.
    if (scalesAndMoves())
        rect.translate(
            rtl ? (1 - progress) * (width() - rect.left()) : -(1 - progress) * rect.right(), 0);
    return rect;
}

void PinwellCompactView::placeChildren()
{
    const QPoint face = peekFaceRect().topLeft().toPoint();
    m_peekFace->move(face);
    // The clip is 34 wide in the face's 54, so 10 is left on either side.
    if (m_hintVideo)
        m_hintVideo->move(face + QPoint(10, 0));
}

// The children paint themselves, so the painter's opacity in paintEvent() does not reach them and
// the same progress is applied to them here.
void PinwellCompactView::fadeChildren()
{
    const double opacity = m_presence->value();
    setChildOpacity(m_peekFace, opacity);
    if (m_hintVideo)
        setChildOpacity(m_hintVideo, opacity);
}

QRectF PinwellCompactView::contentRect(double height) const
{
    // The content sits at the bottom edge of a top pill and at the top of a bottom one.
    const double y = m_bottomAttached ? 0 : std::max(0.0, this->height() - height);
    // For a height of 35 in a top pill 60 high the strip starts at y 25. If the view is lower than
    // the content, the strip starts at 0 and runs past the bottom.
    return {0, y, double(width()), height};
}

void PinwellCompactView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The children's places depend on the view's size, so they are worked out again.
    refresh();
}

void PinwellCompactView::paintEvent(QPaintEvent*)
{
    // Works from the drawn face, so a face the model no longer asks for is still painted during
    // its fade. For a peek only the title is painted here; the face or clip is a child widget.
    if (m_drawn == Face::none)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setOpacity(m_presence->value());
    switch (m_drawn) {
    case Face::none:
        break;
    case Face::savedAroundHousing:
        paintAroundHousing(painter);
        break;
    case Face::saved:
        paintSavedPill(painter);
        break;
    case Face::peek:
        paintTitle(painter);
        break;
    }
}

void PinwellCompactView::paintAroundHousing(QPainter& painter)
{
    // The checkmark left of the housing, the summary right of it, nothing over it.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double w = width();
    const double checkmarkX = housingCheckmarkWidth / 2;
    drawCheckmark(painter, QPointF(rtl ? w - checkmarkX : checkmarkX, height() / 2.0),
                  checkmarkSize);
    // With a housing 200 wide, the left-to-right column spans 312 to 408, and the padding of 16
    // makes 424 in all. Read from the right, it spans 16 to 112 and the checkmark is centred at
    // 368, so in both directions the stretch from 112 to 312 stays free.
    const double columnX = rtl ? housingSummaryPadding : housingCheckmarkWidth + m_housingWidth;
    const QRectF column(columnX, 0, housingSummaryWidth, height());
    const PlaceIconTextLayout& layout = savedText(true, column.width());
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.95));
    layout.paint(painter, column, Qt::AlignHCenter);
}

void PinwellCompactView::paintSavedPill(QPainter& painter)
{
    const QRectF row =
        contentRect(savedPillHeight).adjusted(savedPillPadding, 0, -savedPillPadding, 0);
    // Scales around the row's centre, so the pill grows in place: at half progress the scale is
    // 0.97. The same formula shrinks it again on the way out.
    if (scalesAndMoves()) {
        const double scale = savedPillStartScale + (1 - savedPillStartScale) * faceProgress();
        painter.translate(row.center());
        painter.scale(scale, scale);
        painter.translate(-row.center());
    }
    // Checkmark and text are centred as one group. In a pill 200 wide the text may take 180 - 11 -
    // 6 = 163; a text of 100 makes a group of 117 starting at 41.5, with the checkmark centred at
    // 47 and the text at 58.5.
    const double available = row.width() - checkmarkSize - checkmarkSpacing;
    const Qt::LayoutDirection direction = layoutDirection();
    const PlaceIconTextLayout& layout = savedText(false, available);
    const double total = checkmarkSize + checkmarkSpacing + layout.size().width();
    const double start = row.center().x() - total / 2;
    const bool rtl = direction == Qt::RightToLeft;
    const double checkX = rtl ? start + total - checkmarkSize / 2 : start + checkmarkSize / 2;
    drawCheckmark(painter, QPointF(checkX, row.center().y()), checkmarkSize);
    const double textX = rtl ? start : start + checkmarkSize + checkmarkSpacing;
    painter.setPen(Qt::white);
    layout.paint(painter, QRectF(textX, row.y(), layout.size().width(), row.height()),
                 Qt::AlignLeading);
}

// The saved confirmation's text, laid out once for its place and width and drawn at every frame
// of its motion.
const PlaceIconTextLayout& PinwellCompactView::savedText(bool aroundHousing, double width)
{
    const Qt::LayoutDirection direction = layoutDirection();
    // The returned reference points into m_savedText and holds only until the next reset or new
    // layout, so callers use it within the same paint.
    if (m_savedText && m_savedText->aroundHousing == aroundHousing && m_savedText->width == width &&
        m_savedText->direction == direction)
        return m_savedText->layout;
    if (aroundHousing) {
        m_savedText.emplace(SavedText{aroundHousing, width, direction,
                                      PlaceIconTextLayout(m_savedLabel,
                                                          windowTextFont(PinwellTextStyle::metadata,
                                                                         std::nullopt, m_language),
                                                          width, housingSummaryLines, direction)});
        return m_savedText->layout;
    }
    // The text shrinks to at most 0.85 of its size before it is cut.
    QFont font = windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language);
    const double natural =
        PlaceIconTextLayout(m_savedLabel, font, QWIDGETSIZE_MAX, 1, direction).size().width();
    // For a width of 163, a text of 180 shrinks to about 0.91 and fits. One of 250 would need
    // 0.65, so it stops at 0.85 and is still too wide for the line.
    if (natural > width)
        font.setPointSizeF(font.pointSizeF() * std::max(smallestTextScale, width / natural));
    m_savedText.emplace(SavedText{aroundHousing, width, direction,
                                  PlaceIconTextLayout(m_savedLabel, font, width, 1, direction)});
    return m_savedText->layout;
}

void PinwellCompactView::paintTitle(QPainter& painter)
{
    const QRectF title = peekTitleRect();
    if (title.isEmpty())
        return;
    // The title's progress multiplies the face's: with both at a half, the title is drawn at a
    // quarter, so it also fades away with a peek that ends while hovered.
    painter.setOpacity(painter.opacity() * m_titlePresence->value());
    painter.setFont(windowTextFont(PinwellTextStyle::navigationMedium, std::nullopt, m_language));
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.95));
    // The title keeps its own direction (an English title reads left to right in Arabic); its
    // rectangle is exactly as wide as the text.
    const QString text = fittedTitle();
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(title.adjusted(-1, 0, 1, 0),
                     Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine, text);
}

void PinwellCompactView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The view keeps no hover state of its own: it tells the model, and the title moves once
    // refresh() reads the new value back. Without a face there is nothing to hover, so nothing is
    // reported.
    if (m_face != Face::none)
        m_model.pillWaking().setPeekHovered(true);
}

void PinwellCompactView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_face != Face::none)
        m_model.pillWaking().setPeekHovered(false);
}

QAccessible::Role PinwellCompactView::accessibleRole() const
{
    switch (m_face) {
    case Face::peek:
        return QAccessible::Button;
    case Face::saved:
    case Face::savedAroundHousing:
        return QAccessible::StaticText;
    case Face::none:
        break;
    }
    return QAccessible::Client;
}

// Does the same as a click on the peek, and nothing for the other faces.
void PinwellCompactView::accessiblePress()
{
    if (m_face == Face::peek)
        m_model.openComposerFromCaptureHint();
}

void PinwellCompactView::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the release counts, and it must fall in the strip 35 high, though anywhere across its
    // width. In a top pill 60 high, a release at y 30 opens the composer and one at y 20 does not.
    if (m_face == Face::peek && event->button() == Qt::LeftButton &&
        contentRect(peekButtonHeight).contains(event->position()))
        m_model.openComposerFromCaptureHint();
}

} // namespace pinwell
