/*
 * Shows a flat text line that opens a popup to settle a reminder's time, and hands the resulting
 * moment to the confirm callback. A press takes a hold through beginInteraction; fillPopup then
 * builds two AM/PM buttons when m_hour is set, or a full date and time picker when it is not.
 * Hiding the popup leads through closePopup to releaseHold, which answers the hold with one
 * endInteraction. ask can swap the question while the popup stays open.
 */
#include "Pinwell/composer/ReminderClarification.h"

#include "Pinwell/composer/MeridiemMoment.h"
#include "Pinwell/composer/ReminderDateTimePicker.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/languages/LocalizedDayPhrase.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace pinwell {
namespace {

// Between the composer's hint line and a popup that opens below it.
constexpr int popupGap = 6;

// Closes with the popup: whatever hides it (a click outside, Escape) releases the hold.
class ClarificationPopup : public QFrame {
public:
    // A window of its own, not a child of the trigger: the trigger's style sheet must not reach
    // the popup's content and turn its text black on black. Without a parent it would also take
    // the desktop's font, so it reads in the program's window text like the composer it opens
    // from.
    ClarificationPopup(Qt::LayoutDirection direction, const LanguageStore& store,
                       std::function<void()> onHide)
        : QFrame(nullptr, Qt::Popup), m_onHide(std::move(onHide))
    {
        setAutoFillBackground(true);
        setLayoutDirection(direction);
        QPalette palette = this->palette();
        // Qt picks the colour group by the window's state, so a group left out would bring back
        // default colours once the popup is inactive or disabled.
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Window, Qt::black);
            palette.setColor(group, QPalette::Base, Qt::black);
            palette.setColor(group, QPalette::WindowText, PinwellPalette::grey950());
            palette.setColor(group, QPalette::Text, PinwellPalette::grey950());
            palette.setColor(group, QPalette::ButtonText, PinwellPalette::grey950());
            palette.setColor(group, QPalette::Button, PinwellPalette::controlFill());
        }
        setPalette(palette);
        pinwellWindowText(this, PinwellTextStyle::body, PinwellPalette::grey950(), std::nullopt,
                          store);
    }

protected:
    // Black like the pill it opens over, so a thin light edge sets it apart.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::black);
        painter.setPen(QPen(PinwellPalette::whiteAlpha16(), 1));
        // A one-pixel pen is centred on its path, so the half-pixel inset keeps the edge on the
        // outermost pixels: a popup 300 wide gets its sides at 0.5 and 299.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        if (m_onHide)
            m_onHide();
    }

private:
    std::function<void()> m_onHide;
};

} // namespace

ReminderClarification::ReminderClarification(LanguageStore& store, QDateTime day,
                                             std::optional<int> hour, int minute,
                                             QString expression, QTimeZone zone, QDateTime now,
                                             Callbacks callbacks, QWidget* parent)
    : QPushButton(parent), m_store(store), m_day(std::move(day)), m_hour(hour), m_minute(minute),
      m_expression(std::move(expression)), m_zone(std::move(zone)), m_now(std::move(now)),
      m_callbacks(std::move(callbacks))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // As wide as its words: the form places it on its leading side (a style sheet's alignment
    // would follow the application's direction, not the form's).
    setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    pinwellWindowText(this, PinwellTextStyle::metadata, PinwellPalette::grey600(), std::nullopt,
                      m_store);
    setText(title());
    connect(this, &QPushButton::clicked, this, &ReminderClarification::openPopup);
}

ReminderClarification::~ReminderClarification()
{
    // The popup has no parent, so it must be deleted here. When QWidget's destructor runs, the
    // ClarificationPopup part is already gone and its hideEvent cannot report back; that is why
    // the hold is released by a call of its own below.
    if (m_popup) {
        m_popup->disconnect();
        delete m_popup;
        m_popup = nullptr;
    }
    releaseHold();
}

// A known hour wins over the expression, and the expression over the general prompt. The result is
// already looked up in the store, so it goes on the button as it is.
QString ReminderClarification::title() const
{
    if (m_hour)
        return m_store.lookup(QStringLiteral("Reminder · Confirm AM or PM"));
    if (!m_expression.isEmpty())
        return chooseATimeTitle(m_expression, m_day, m_zone, m_store);
    return m_store.lookup(QStringLiteral("Choose reminder date and time"));
}

void ReminderClarification::openPopup()
{
    // The flag is set before the callback, so code run by beginInteraction already sees isInUse as
    // true, and a second press during the same hold begins nothing new.
    if (!m_held) {
        m_held = true;
        if (m_callbacks.beginInteraction)
            m_callbacks.beginInteraction();
    }
    m_error.clear();
    // A newer reading of the note, taken as the press came, may have replaced this line.
    if (m_popup || m_withdrawn)
        return;
    auto* popup = new ClarificationPopup(layoutDirection(), m_store, [this] { closePopup(); });
    m_popup = popup;
    fillPopup();
    placePopup();
    popup->show();
    // The pill answers the popup's arrival by coming to the front itself; the popup goes on top
    // again once that is done, so that it is never left underneath.
    QPointer<QFrame> shown(popup);
    QMetaObject::invokeMethod(
        popup,
        [shown] {
            if (shown)
                shown->raise();
        },
        Qt::QueuedConnection);
}

// Replaces the question but keeps the zone given at construction. With no popup open only the
// line's text changes, and the next press builds the popup from the new values.
void ReminderClarification::ask(QDateTime day, std::optional<int> hour, int minute,
                                QString expression, QDateTime now)
{
    m_day = std::move(day);
    m_hour = hour;
    m_minute = minute;
    m_expression = std::move(expression);
    m_now = std::move(now);
    setText(title());
    if (!m_popup)
        return;
    m_error.clear();
    // The old layout goes first: a widget takes one layout at a time, and deleting a layout leaves
    // its widgets alive. Only direct children are listed, since each deletes its own children and
    // a recursive list would delete those twice.
    delete m_popup->layout();
    qDeleteAll(m_popup->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // The label was among the deleted children, and the picker branch of fillPopup sets no new
    // one.
    m_errorLabel = nullptr;
    fillPopup();
    placePopup();
}

void ReminderClarification::fillPopup()
{
    QFrame* popup = m_popup;
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(9);
    if (m_hour) {
        auto* day = new QLabel(localizedText(m_day.toTimeZone(m_zone), DateStyle::abbreviated,
                                             TimeStyle::omitted, m_store),
                               popup);
        day->setTextFormat(Qt::PlainText);
        column->addWidget(day);
        auto* row = new QHBoxLayout;
        row->setSpacing(9);
        for (const bool pm : {false, true}) {
            // An hour of 7 gives 7 and 19; 12 % 12 is 0, so 12 gives 0 for AM and 12 for PM.
            auto* button = new PinwellButton(
                m_store, localizedTimeOfDay(*m_hour % 12 + (pm ? 12 : 0), m_minute, m_store),
                PinwellSecondaryButtonStyle{true}, popup);
            button->setLocalizesTitle(false);
            button->setObjectName(pm ? QStringLiteral("pm") : QStringLiteral("am"));
            connect(button, &QAbstractButton::clicked, this, [this, pm] { chooseMeridiem(pm); });
            row->addWidget(button);
        }
        column->addLayout(row);
        m_errorLabel = new QLabel(popup);
        m_errorLabel->setObjectName(QStringLiteral("clockChangeMessage"));
        m_errorLabel->setTextFormat(Qt::PlainText);
        pinwellWindowText(m_errorLabel, PinwellTextStyle::metadata, PinwellPalette::grey600(),
                          std::nullopt, m_store);
        m_errorLabel->setWordWrap(true);
        m_errorLabel->hide();
        column->addWidget(m_errorLabel);
    } else {
        column->setContentsMargins(0, 0, 0, 0);
        // The picker's clock stands still at m_now, so a time counts as future against the
        // reading's moment, not against the moment of the press.
        const QDateTime now = m_now;
        auto* picker = new ReminderDateTimePicker(
            m_store, m_day, m_zone, [now] { return now; },
            [this](const QDateTime& chosen) {
                if (m_callbacks.confirm)
                    m_callbacks.confirm(chosen);
                if (m_popup)
                    m_popup->hide();
            },
            {}, popup);
        column->addWidget(picker);
    }
}

void ReminderClarification::placePopup()
{
    QFrame* popup = m_popup;
    popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(isRightToLeft() ? width() - popup->width() : 0, height()));
    if (m_clearOf && m_clearOf->isVisible()) {
        const QRect area(m_clearOf->mapToGlobal(QPoint(0, 0)), m_clearOf->size());
        // QRect::bottom() is the last row inside the area, hence the + 1: an area at y = 200 with
        // height 40 has bottom 239, and the popup goes to 246, leaving 6 rows free.
        if (QRect(at, popup->size()).intersects(area))
            at.setY(area.bottom() + 1 + popupGap);
    }
    popup->move(at);
}

void ReminderClarification::chooseMeridiem(bool pm)
{
    if (!m_hour)
        return;
    const auto moment = meridiemMoment(m_day, *m_hour, m_minute, pm, m_zone);
    if (!moment) {
        // m_error keeps the English text; only the label gets the translation. The popup stays
        // open for another choice and is placed again, as the label makes it taller.
        m_error = QStringLiteral(
            "This time is skipped or repeated when clocks change. Choose a different time.");
        if (m_errorLabel) {
            m_errorLabel->setText(m_store.lookup(m_error));
            m_errorLabel->show();
            placePopup();
        }
        return;
    }
    if (m_callbacks.confirm)
        m_callbacks.confirm(*moment);
    // Hiding the popup releases the hold through its hideEvent. With no popup open there is no
    // such event, so the hold is released directly.
    if (m_popup)
        m_popup->hide();
    else
        releaseHold();
}

void ReminderClarification::closePopup()
{
    // This runs inside the popup's own hideEvent, so the popup must outlive the call and is
    // deleted later. Clearing the pointer lets the next press build a new one.
    if (m_popup) {
        m_popup->deleteLater();
        m_popup = nullptr;
        m_errorLabel = nullptr;
    }
    releaseHold();
}

void ReminderClarification::releaseHold()
{
    // The flag is cleared before the callback, so a nested or repeated call finds false and one
    // hold ends once.
    if (!std::exchange(m_held, false))
        return;
    if (m_callbacks.endInteraction)
        m_callbacks.endInteraction();
}

} // namespace pinwell
