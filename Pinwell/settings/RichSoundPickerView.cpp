/*
 * Draws and runs a popup list of sounds in which each row can be chosen, played or hovered.
 * Clicks, Enter and pointer movement on the rows end in chooseRow, previewRow and hoverRow, which
 * call the select, preview and stopPreview actions; hovering goes through m_hoverPreview, which is
 * given the clock. Three members tie this together: m_hoveredRow, m_selected and m_didSelect. The
 * last one tells the leave and hide handling that a choice was made, so that closing the picker
 * does not cut off the chosen sound. A row's index is also its index in pickerSounds().
 */
#include "Pinwell/settings/RichSoundPickerView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/SoundItem.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/KeyboardFocus.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace pinwell {

namespace {

constexpr int soundRowMinimumHeight = 42;
constexpr int soundPlaySide = 32;
constexpr int soundRowSpacing = 4;
constexpr int soundLeadingInset = 8;
constexpr int soundTextSpacing = 2;
// Between the texts and the check mark: the label's spacing of 8 on both sides of a space of at
// least 4.
constexpr int soundCheckGap = 8 + 4 + 8;
constexpr int listMargin = 8;
constexpr qreal pickerRadius = 16;
constexpr qreal rowRadius = 10;

// The picker's outline: a rounded rectangle whose 0.75-point border lies inside the widget.
QPainterPath pickerOutline(const QRect& area)
{
    // A pen draws half its width on either side of the path, so moving the path in by 0.375, half
    // of 0.75, keeps the whole border within the widget.
    return controls::continuousRoundedRect(QRectF(area).adjusted(0.375, 0.375, -0.375, -0.375),
                                           pickerRadius);
}

// A button of a row. It rings its focus only where the keyboard brought it (Tab, Up and Down, or
// the picker opened from the keyboard), not where a click or the opening picker put it.
class SoundRowButton : public QAbstractButton {
protected:
    bool ringsFocus() const { return m_keyboardFocus && hasFocus(); }
    void focusInEvent(QFocusEvent* event) override
    {
        // The earlier answer is passed along with the reason, so the helper can take it into
        // account when the reason alone does not settle the matter.
        m_keyboardFocus = isKeyboardFocus(event->reason(), m_keyboardFocus);
        QAbstractButton::focusInEvent(event);
    }

private:
    bool m_keyboardFocus = false;
};

// The button filling a row: the sound's name over its description and, on the chosen sound, a
// check mark at the trailing end. It chooses the sound.
class SoundChooseButton final : public SoundRowButton, public AccessibleControl {
public:
    SoundChooseButton(const LanguageStore& language, const SoundItem& sound,
                      const std::optional<TemplateImage>& check)
        : m_language(language), m_sound(sound), m_check(check)
    {
        installControlAccessibility();
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        relabel();
    }

    void setSelected(bool selected)
    {
        // Stops here when nothing changes, so assistive technology is not told of a change for
        // each row that merely stays unselected.
        if (m_selected == selected)
            return;
        m_selected = selected;
        // The event names which state flag changed, not its new value. A listener then asks for
        // the state, so m_selected has to be updated before the event goes out.
        QAccessibleStateChangeEvent event(this, [] {
            QAccessible::State changed;
            changed.checked = true;
            return changed;
        }());
        QAccessible::updateAccessibility(&event);
        update();
    }

    // Besides the spoken texts, the geometry is refreshed, because the fonts depend on the
    // language and so does the height from sizeHint.
    void relabel()
    {
        setAccessibleName(m_language.lookup(m_sound.name));
        setAccessibleDescription(
            m_language.lookup(QStringLiteral("Selects and previews this sound")));
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        // The name is always measured in the medium weight, the one used when selected, so
        // choosing a sound does not change the row's height. With line heights of 17.2 and 14.5
        // the text needs 33.7, rounded up to 34, and with 10 added the row is 44 high. Line
        // heights of 13 and 11 give 36, and the minimum of 42 applies.
        const qreal text = QFontMetricsF(nameFont(PinwellTextStyle::navigationMedium)).height() +
                           soundTextSpacing + QFontMetricsF(detailFont()).height();
        return {soundLeadingInset + 40, std::max(soundRowMinimumHeight, int(std::ceil(text)) + 10)};
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    // On the chosen sound "Selected" replaces the description, so the value spoken changes with
    // the choice.
    QString accessibleValue() const override
    {
        return m_language.lookup(m_selected ? QStringLiteral("Selected") : m_sound.description);
    }
    std::optional<bool> accessibleChecked() const override { return m_selected; }
    const LanguageStore* accessibleLanguage() const override { return &m_language; }
    void accessiblePress() override { click(); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // QAbstractButton leaves Return and Enter to its parent by default. They are turned into a
        // click here, and returning early keeps the key from going any further.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        SoundRowButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect area = rect();
        const Qt::LayoutDirection direction = layoutDirection();
        // Takes a rectangle laid out left to right, widens it to whole pixels, as visualRect works
        // on integers, and mirrors it within the button for a right-to-left layout.
        const auto visual = [&](const QRectF& logical) {
            return QRectF(QStyle::visualRect(direction, area, logical.toAlignedRect()));
        };
        const qreal side = sidePoints(HugeiconSize::navigation);
        // Laid out left to right, mirrored for a right-to-left window.
        const QRectF check(area.right() + 1 - side, area.top() + (area.height() - side) / 2, side,
                           side);
        const qreal textLeft = area.left() + soundLeadingInset;
        // The mark's space is reserved on unselected rows too, so the room for the text does not
        // change with the choice. The lower bound of 0 covers a button too narrow for any text.
        const qreal textWidth = std::max(0.0, check.left() - soundCheckGap - textLeft);
        const QFont name = nameFont(m_selected ? PinwellTextStyle::navigationMedium
                                               : PinwellTextStyle::navigation);
        const QFont detail = detailFont();
        const QFontMetricsF nameMetrics(name);
        const QFontMetricsF detailMetrics(detail);
        // Centres the two lines as one block. In a height of 42 with lines of 17 and 14, the block
        // starts at (42 - 17 - 2 - 14) / 2 = 4.5 and the description at 4.5 + 17 + 2 = 23.5.
        const qreal top =
            area.top() +
            (area.height() - nameMetrics.height() - soundTextSpacing - detailMetrics.height()) / 2;
        const int leading = Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine;
        painter.setFont(name);
        painter.setPen(PinwellPalette::grey(0.88));
        drawOwnDirectionText(
            painter, visual({textLeft, top, textWidth, nameMetrics.height()}), leading,
            nameMetrics.elidedText(m_language.lookup(m_sound.name), Qt::ElideRight, textWidth),
            direction);
        painter.setFont(detail);
        painter.setPen(PinwellPalette::grey(0.6));
        drawOwnDirectionText(painter,
                             visual({textLeft, top + nameMetrics.height() + soundTextSpacing,
                                     textWidth, detailMetrics.height()}),
                             leading,
                             detailMetrics.elidedText(m_language.lookup(m_sound.description),
                                                      Qt::ElideRight, textWidth),
                             direction);
        // The image is optional; without it the selection still shows in the name's weight and the
        // row's background.
        if (m_selected && m_check)
            m_check->paint(painter, visual(check), PinwellPalette::grey(0.95));
        if (ringsFocus())
            controls::strokeRoundedRect(painter, QRectF(area).adjusted(1, 1, -1, -1), rowRadius,
                                        0.75, PinwellPalette::grey500());
    }

private:
    QFont nameFont(PinwellTextStyle style) const
    {
        return windowTextFont(style, std::nullopt, m_language);
    }
    QFont detailFont() const
    {
        return windowTextFont(PinwellTextStyle::metadata, std::nullopt, m_language);
    }

    // The sound, the images and the language are held by reference here and in SoundPreviewButton,
    // so they must outlive the buttons.
    const LanguageStore& m_language;
    const SoundItem& m_sound;
    const std::optional<TemplateImage>& m_check;
    bool m_selected = false;
};

// The play button at a row's trailing end: it plays the sound at once.
class SoundPreviewButton final : public SoundRowButton {
public:
    SoundPreviewButton(const LanguageStore& language, const SoundItem& sound,
                       const std::optional<TemplateImage>& play)
        : m_language(language), m_sound(sound), m_play(play)
    {
        setFixedSize(soundPlaySide, soundPlaySide);
        setFocusPolicy(Qt::StrongFocus);
        relabel();
    }

    // "Preview Bubble": the English name inside one looked-up text, so a "{0}" template
    // translates the words around it.
    void relabel()
    {
        const QString label = m_language.lookup(QStringLiteral("Preview ") + m_sound.name);
        setAccessibleName(label);
        setPlainToolTip(this, label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = sidePoints(HugeiconSize::navigation);
        // Without an image the button stays blank but can still be clicked, and its accessible
        // name and tooltip still describe it.
        if (m_play)
            m_play->paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                          PinwellPalette::grey(0.95));
        if (ringsFocus())
            controls::strokeRoundedRect(painter, QRectF(rect()).adjusted(1, 1, -1, -1), 8, 0.75,
                                        PinwellPalette::grey500());
    }

private:
    const LanguageStore& m_language;
    const SoundItem& m_sound;
    const std::optional<TemplateImage>& m_play;
};

} // namespace

// One sound: its choose button and its play button on a background that shows the chosen and the
// hovered sound. Entering and leaving it are the hover of its sound.
class SoundMenuRow final : public QWidget {
public:
    SoundMenuRow(const LanguageStore& language, const SoundItem& sound,
                 const std::optional<TemplateImage>& check,
                 const std::optional<TemplateImage>& play, std::function<void(bool)> onHover)
        : m_choose(new SoundChooseButton(language, sound, check)),
          m_preview(new SoundPreviewButton(language, sound, play)), m_onHover(std::move(onHover))
    {
        // The two buttons were created without a parent. Adding them to this row's layout makes
        // the row their parent, which then deletes them.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(soundRowSpacing);
        row->addWidget(m_choose, 1);
        row->addWidget(m_preview, 0, Qt::AlignVCenter);
    }

    SoundChooseButton& choose() const { return *m_choose; }
    SoundPreviewButton& preview() const { return *m_preview; }
    bool isSelected() const { return m_selected; }

    // Passes the state on to the choose button, which draws the check mark, while the row itself
    // repaints its background.
    void setSelected(bool selected)
    {
        m_selected = selected;
        m_choose->setSelected(selected);
        update();
    }
    void setHovered(bool hovered)
    {
        if (m_hovered == hovered)
            return;
        m_hovered = hovered;
        update();
    }
    void relabel()
    {
        m_choose->relabel();
        m_preview->relabel();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A row that is neither chosen nor hovered paints nothing, and the picker's own fill shows
        // through.
        if (!m_selected && !m_hovered)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Selection takes precedence: a chosen row keeps the lighter 0.125 grey even while the
        // pointer is over it.
        controls::fillPath(painter, controls::continuousRoundedRect(QRectF(rect()), rowRadius),
                           PinwellPalette::grey(m_selected ? 0.125 : 0.102));
    }
    // Qt sends a parent no leave event when the pointer moves onto its child, so crossing between
    // the two buttons counts as staying in the row.
    void enterEvent(QEnterEvent* event) override
    {
        m_onHover(true);
        QWidget::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        m_onHover(false);
        QWidget::leaveEvent(event);
    }

private:
    SoundChooseButton* m_choose;
    SoundPreviewButton* m_preview;
    std::function<void(bool)> m_onHover;
    bool m_selected = false;
    bool m_hovered = false;
};

RichSoundPickerView::RichSoundPickerView(const LanguageStore& language, CueSoundMoment moment,
                                         CueSavedSound selected, Actions actions,
                                         platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_language(language), m_moment(moment), m_actions(std::move(actions)),
      m_hoverPreview(clock), m_scroll(new QScrollArea), m_selected(selected)
{
    setObjectName(QStringLiteral("RichSoundPicker"));
    setFixedSize(pickerSize);
    // Static because the buttons keep references to these images long after the constructor has
    // returned. Later pickers reuse the same two.
    static const std::optional<TemplateImage> check = image(Hugeicon::confirmed);
    static const std::optional<TemplateImage> play = image(Hugeicon::play);

    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(listMargin, listMargin, listMargin, listMargin);
    rows->setSpacing(soundRowSpacing);
    const QList<SoundItem>& sounds = pickerSounds();
    for (int index = 0; index < sounds.size(); ++index) {
        auto* row =
            new SoundMenuRow(language, sounds.at(index), check, play, [this, index](bool entered) {
                // A leave counts only if its row is still the hovered one. Should row 3 report its
                // enter before row 2 reports its leave, the late leave is ignored and row 3 stays
                // hovered.
                if (entered)
                    hoverRow(index);
                else if (m_hoveredRow == index)
                    hoverRow(std::nullopt);
            });
        row->setSelected(sounds.at(index).sound == selected);
        connect(&row->choose(), &QAbstractButton::clicked, this,
                [this, index] { chooseRow(index); });
        connect(&row->preview(), &QAbstractButton::clicked, this,
                [this, index] { previewRow(index); });
        // Both buttons are watched, so that the arrow keys reach eventFilter before the buttons
        // handle them.
        row->choose().installEventFilter(this);
        row->preview().installEventFilter(this);
        rows->addWidget(row);
        m_rows.append(row);
    }
    // Takes up spare height below the last row, so a short list stays at the top instead of
    // spreading out.
    rows->addStretch();

    // The rows scroll under the rounded outline; no scroll bar is ever shown.
    m_scroll->setWidget(column);
    // Lets the column follow the viewport's width, so the rows fill the picker from side to side.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns background filling on for the widget it is given.
    // Otherwise the column would cover the grey drawn in paintEvent.
    column->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    // Leaves one pixel free around the scroll area, so that it does not cover the border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_scroll);

    relabel();
    connect(&m_language, &LanguageStore::selectionChanged, this, &RichSoundPickerView::relabel);
}

RichSoundPickerView::~RichSoundPickerView() = default;

void RichSoundPickerView::relabel()
{
    setAccessibleName(m_language.lookup(m_moment == CueSoundMoment::leave
                                            ? QStringLiteral("Leave sounds")
                                            : QStringLiteral("Return sounds")));
    for (SoundMenuRow* row : m_rows)
        row->relabel();
}

QAbstractButton& RichSoundPickerView::chooseButton(int row) const
{
    return m_rows.at(row)->choose();
}

QAbstractButton& RichSoundPickerView::previewButton(int row) const
{
    return m_rows.at(row)->preview();
}

bool RichSoundPickerView::isRowSelected(int row) const
{
    return m_rows.at(row)->isSelected();
}

// Relies on the rows having been built from pickerSounds() in the same order. The index must be
// that of an existing row.
CueSavedSound RichSoundPickerView::soundAt(int row) const
{
    return pickerSounds().at(row).sound;
}

// Cancels the waiting hover preview first, so it cannot start over the chosen sound. m_didSelect
// must be set before close(), because hideEvent would otherwise call stopPreview and silence the
// sound just started. Choosing the row that is already selected takes the same path.
void RichSoundPickerView::chooseRow(int row)
{
    const CueSavedSound sound = soundAt(row);
    m_hoverPreview.cancel();
    m_didSelect = true;
    m_selected = sound;
    for (int index = 0; index < m_rows.size(); ++index)
        m_rows.at(index)->setSelected(index == row);
    if (m_actions.select)
        m_actions.select(sound);
    if (m_actions.preview)
        m_actions.preview(sound);
    close();
}

// Plays at once and leaves the picker open and the selection unchanged. The pending hover preview
// is cancelled so that it does not play on top of this one.
void RichSoundPickerView::previewRow(int row)
{
    m_hoverPreview.cancel();
    if (m_actions.preview)
        m_actions.preview(soundAt(row));
}

// Moves the hover from the old row to the new one, where none means that the pointer is over no
// row. Going from row 2 straight to row 3 clears row 2, lights row 3, ends the preview of row 2
// and schedules that of row 3.
void RichSoundPickerView::hoverRow(std::optional<int> row)
{
    if (row == m_hoveredRow)
        return;
    const std::optional<int> left = std::exchange(m_hoveredRow, row);
    if (left)
        m_rows.at(*left)->setHovered(false);
    if (row)
        m_rows.at(*row)->setHovered(true);
    // Stops playback only if the hover preview belongs to the row just left, and leaves it alone
    // once a sound has been chosen.
    if (left && !m_didSelect && m_hoverPreview.hovered() == soundAt(*left)) {
        m_hoverPreview.cancel();
        if (m_actions.stopPreview)
            m_actions.stopPreview();
    }
    // Comes last, since the cancel above would otherwise drop the preview scheduled here.
    if (row)
        m_hoverPreview.schedule(soundAt(*row), m_actions.preview, m_actions.stopPreview);
}

// Runs when the pointer leaves the whole picker. Unlike hoverRow it does not compare sounds before
// stopping, but after a choice it only clears the highlight and lets the chosen sound play on.
void RichSoundPickerView::pointerLeft()
{
    if (m_hoveredRow)
        m_rows.at(*m_hoveredRow)->setHovered(false);
    m_hoveredRow.reset();
    if (m_didSelect)
        return;
    m_hoverPreview.cancel();
    if (m_actions.stopPreview)
        m_actions.stopPreview();
}

// Accepts either button of a row, so the arrow keys work the same from both. An object that is no
// row's button gives none.
std::optional<int> RichSoundPickerView::rowOf(const QObject* button) const
{
    for (int index = 0; index < m_rows.size(); ++index)
        if (&m_rows.at(index)->choose() == button || &m_rows.at(index)->preview() == button)
            return index;
    return std::nullopt;
}

// Focus goes to the choose button, but the whole row is scrolled into view. The reason decides
// whether the focus ring is drawn.
void RichSoundPickerView::focusRow(int row, Qt::FocusReason reason)
{
    QAbstractButton& button = m_rows.at(row)->choose();
    button.setFocus(reason);
    m_scroll->ensureWidgetVisible(m_rows.at(row), 0, 0);
}

// Up and Down move between the rows, from a row's play button as from the row itself; a
// button would otherwise take them for Tab.
bool RichSoundPickerView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The target is clamped, so the focus stops at the ends. With five rows, Down on row 4
            // gives 5, cut to 4, and Up on row 0 gives -1, raised to 0. The tab reasons mark the
            // focus as coming from the keyboard.
            if (const std::optional<int> row = rowOf(watched))
                focusRow(
                    std::clamp(*row + (key == Qt::Key_Down ? 1 : -1), 0, int(m_rows.size()) - 1),
                    key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // The key is consumed even at the ends of the list, which keeps the button from moving
            // the focus in its own way.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RichSoundPickerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Starts keyboard movement at the current sound and scrolls it into view. If the saved sound
    // matches no row, none is focused here.
    for (int index = 0; index < m_rows.size(); ++index)
        if (m_rows.at(index)->isSelected())
            focusRow(index, m_openedByKeyboard ? Qt::TabFocusReason : Qt::PopupFocusReason);
}

void RichSoundPickerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole square is filled, so that the pixels the mask keeps at the rounded edge blend
    // with the picker's own grey, never with the light window background.
    painter.fillRect(rect(), PinwellPalette::grey(0.071));
    painter.setPen(QPen(PinwellPalette::white(0.08), 0.75));
    painter.drawPath(pickerOutline(rect()));
}

// Only the rounded outline is shown: without a compositor a window cannot be partly transparent,
// so its square corners are cut away.
void RichSoundPickerView::resizeEvent(QResizeEvent* event)
{
    // The outline depends on the widget's size, so the mask is rebuilt on resize. A region
    // consists of whole pixels, which is why the curve is rounded to an integer polygon.
    setMask(QRegion(pickerOutline(rect()).toFillPolygon().toPolygon()));
    QWidget::resizeEvent(event);
}

void RichSoundPickerView::leaveEvent(QEvent* event)
{
    pointerLeft();
    QWidget::leaveEvent(event);
}

// Covers closing without a choice as well, such as dismissing the popup: the waiting preview is
// dropped and a playing one stopped. After a choice only the waiting one is cancelled.
void RichSoundPickerView::hideEvent(QHideEvent* event)
{
    m_hoverPreview.cancel();
    if (!m_didSelect && m_actions.stopPreview)
        m_actions.stopPreview();
    QWidget::hideEvent(event);
}

} // namespace pinwell
