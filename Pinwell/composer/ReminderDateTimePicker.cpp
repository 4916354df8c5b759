/*
 * Lets a person put together a day, hour, minute and, in 12-hour languages, AM or PM, and passes
 * the moment to m_confirm if it lies in the future. A click or menu choice goes to a setter, which
 * checks and stores the value and calls refresh; refresh then redraws the month, cells, menus,
 * message and confirm button from the stored state. selectedDate turns that state into a moment
 * through meridiemMoment, and both the message and the confirm check rest on it.
 */
#include "Pinwell/composer/ReminderDateTimePicker.h"

#include "Pinwell/composer/MeridiemMoment.h"
#include "Pinwell/details/PlainTextButton.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace pinwell {
namespace {

// Six weeks of seven days. A month needs at most 6 leading days and 31 of its own, 37 cells, so
// the grid never needs another row.
constexpr int gridCells = 42;
// Less a margin of 16 on both sides and six gaps of 3, this leaves 236 for seven day columns, just
// under 34 each.
constexpr int pickerWidth = 286;

// One day of the month grid: its number, black on a light rounded square when selected. It is a
// toggle, so that assistive technology reads which day is chosen; toggling it by any means (a
// click, or a screen reader's toggle action) chooses its day, never unchooses it.
class DayCell : public QAbstractButton {
public:
    explicit DayCell(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedHeight(30);
        setMinimumWidth(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    // Takes the place of QWidget::show for this class, so a cell is made visible with setVisible
    // instead.
    void show(const QDate& day, bool selected, bool inMonth, const QString& label)
    {
        m_day = day;
        m_selected = selected;
        m_inMonth = inMonth;
        setText(label);
        // setChecked does nothing on a button that is not checkable, so this comes first.
        // m_showing covers the toggled signal that setChecked may send, which lets the picker's
        // slot tell it from a person's choice.
        setCheckable(true);
        m_showing = true;
        setChecked(selected);
        m_showing = false;
        update();
    }
    QDate day() const { return m_day; }
    // True while the cell takes the state it is shown with (not a person's choice).
    bool isShowing() const { return m_showing; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.42);
        if (m_selected) {
            QPainterPath square;
            square.addRoundedRect(QRectF(rect()), 10, 10);
            painter.fillPath(square, PinwellPalette::grey950());
        }
        painter.setPen(m_selected  ? Qt::black
                       : m_inMonth ? PinwellPalette::grey950()
                                   : PinwellPalette::grey540());
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QDate m_day;
    bool m_selected = false;
    bool m_inMonth = true;
    bool m_showing = false;
};

QLabel* styledLabel(QWidget* parent, PinwellTextStyle style, const QColor& colour,
                    const LanguageStore& store)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    pinwellWindowText(label, style, colour, std::nullopt, store);
    return label;
}

} // namespace

// Only the day of initialDate is taken, as it falls in the picker's zone: 23:30 UTC on the 4th is
// the 5th in a zone two hours ahead. Its time of day is not used. The initializers read the
// members, not the moved-from zone, so m_zone, m_selectedDay and m_displayedMonth must be declared
// in that order.
ReminderDateTimePicker::ReminderDateTimePicker(const LanguageStore& store,
                                               const QDateTime& initialDate, QTimeZone zone,
                                               std::function<QDateTime()> now,
                                               std::function<void(const QDateTime&)> confirm,
                                               Options options, QWidget* parent)
    : QWidget(parent), m_store(store), m_zone(std::move(zone)), m_now(std::move(now)),
      m_confirm(std::move(confirm)),
      m_twentyFourHour(formatsTwentyFourHourTime(store.localeIdentifier())),
      m_selectedDay(initialDate.toTimeZone(m_zone).date()), m_displayedMonth(m_selectedDay)
{
    setObjectName(QStringLiteral("reminderDateTimePicker"));
    setFixedWidth(pickerWidth);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setLayoutDirection(store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    QLabel* title = styledLabel(this, PinwellTextStyle::strong, PinwellPalette::grey950(), store);
    title->setText(store.lookup(options.title));
    column->addWidget(title);

    auto* header = new QHBoxLayout;
    m_month = styledLabel(this, PinwellTextStyle::metadataMedium, PinwellPalette::grey950(), store);
    header->addWidget(m_month);
    header->addStretch(1);
    for (const int step : {-1, 1}) {
        auto* button =
            new PinwellButton(m_store, step < 0 ? QStringLiteral("‹") : QStringLiteral("›"),
                              PinwellSecondaryButtonStyle{true}, this);
        // The arrows are signs, not words to look up; the accessible name below carries the
        // translated meaning.
        button->setLocalizesTitle(false);
        button->setAccessibleName(store.lookup(step < 0 ? QStringLiteral("Previous month")
                                                        : QStringLiteral("Next month")));
        connect(button, &QAbstractButton::clicked, this, [this, step] { showMonth(step); });
        header->addWidget(button);
    }
    column->addLayout(header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    const QStringList headers = weekdayHeaders();
    for (int i = 0; i < 7; ++i) {
        QLabel* label =
            styledLabel(this, PinwellTextStyle::metadata, PinwellPalette::grey540(), store);
        label->setText(headers.value(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedHeight(22);
        grid->addWidget(label, 0, i);
    }
    for (int i = 0; i < gridCells; ++i) {
        auto* cell = new DayCell(this);
        cell->setFont(windowTextFont(PinwellTextStyle::metadata, std::nullopt, store));
        // A click on the chosen cell first unchecks it; selectDay then runs refresh, which checks
        // it again, so a day stays chosen. Without the isShowing test, refresh unchecking the
        // previous cell would call selectDay with the previous day and undo the new choice.
        connect(cell, &QAbstractButton::toggled, this, [this, cell] {
            if (!cell->isShowing() && cell->isEnabled())
                selectDay(cell->day());
        });
        // Row 0 holds the weekday headers, so cell 0 goes to row 1, column 0 and cell 41 to row 6,
        // column 6.
        grid->addWidget(cell, 1 + i / 7, i % 7);
        m_days.append(cell);
    }
    column->addLayout(grid);
    column->addWidget(new PinwellDivider(this));

    auto* time = new QHBoxLayout;
    time->setSpacing(6);
    QList<PinwellSelectionMenu::Option> hours;
    // The same ranges that setHour accepts: 0 to 23, or 1 to 12.
    for (int h = m_twentyFourHour ? 0 : 1; h <= (m_twentyFourHour ? 23 : 12); ++h)
        hours.append({localizedDigits(h, 2, store), h, false});
    m_hourMenu = new PinwellSelectionMenu(m_store, store.lookup(QStringLiteral("Choose hour")),
                                          QStringLiteral("Hour"), true, hours, this);
    QList<PinwellSelectionMenu::Option> minutes;
    for (int m = 0; m < 60; ++m)
        minutes.append({localizedDigits(m, 2, store), m, false});
    m_minuteMenu = new PinwellSelectionMenu(m_store, store.lookup(QStringLiteral("Choose minute")),
                                            localizedDigits(0, 2, store), false, minutes, this);
    // The menu exists in 12-hour mode only, so other code tests the pointer first. Its values stay
    // the English AM and PM in any language, because setMeridiem and selectedDate compare against
    // them.
    if (!m_twentyFourHour) {
        m_meridiemMenu = new PinwellSelectionMenu(
            m_store, store.lookup(QStringLiteral("Choose AM or PM")), QStringLiteral("AM/PM"), true,
            {{QStringLiteral("AM"), QStringLiteral("AM"), true},
             {QStringLiteral("PM"), QStringLiteral("PM"), true}},
            this);
        connect(m_meridiemMenu, &PinwellSelectionMenu::selectionChanged, this,
                [this](const QVariant& value) { setMeridiem(value.toString()); });
    }
    connect(m_hourMenu, &PinwellSelectionMenu::selectionChanged, this,
            [this](const QVariant& value) { setHour(value.toInt()); });
    connect(m_minuteMenu, &PinwellSelectionMenu::selectionChanged, this,
            [this](const QVariant& value) { setMinute(value.toInt()); });
    QLabel* colon = styledLabel(this, PinwellTextStyle::metadata, PinwellPalette::grey600(), store);
    colon->setText(timeSeparator(store.localeIdentifier()));
    // The row is narrow for the longer languages ("Stunde", "vorm./nachm."): the words are cut
    // before two digits are, so the minute and a chosen hour always read whole.
    const int twoDigits = m_minuteMenu->sizeHint().width();
    m_minuteMenu->setMinimumWidth(twoDigits);
    m_hourMenu->setMinimumWidth(twoDigits);
    time->addWidget(m_hourMenu);
    time->addWidget(colon);
    time->addWidget(m_minuteMenu);
    if (m_meridiemMenu)
        time->addWidget(m_meridiemMenu);
    time->addStretch(1);
    column->addLayout(time);

    m_dayText = styledLabel(this, PinwellTextStyle::metadata, PinwellPalette::grey600(), store);
    column->addWidget(m_dayText);
    m_message = styledLabel(this, PinwellTextStyle::metadata, PinwellPalette::grey600(), store);
    m_message->setObjectName(QStringLiteral("pickerMessage"));
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    auto* buttons = new QHBoxLayout;
    // With a cancel action the stretch pushes the two buttons apart; without one it follows the
    // confirm button, which then stays on the leading side.
    if (options.cancel) {
        auto* cancel = new PlainTextButton(store.lookup(QStringLiteral("Cancel")), this);
        pinwellWindowText(cancel, PinwellTextStyle::navigation, PinwellPalette::grey600(),
                          std::nullopt, store);
        connect(cancel, &QAbstractButton::clicked, this,
                [cancelAction = options.cancel] { cancelAction(); });
        m_cancel = cancel;
        buttons->addWidget(cancel);
        buttons->addStretch(1);
    }
    m_confirmButton =
        new PinwellButton(m_store, options.confirmationTitle, PinwellPrimaryButtonStyle{}, this);
    m_confirmButton->setObjectName(QStringLiteral("confirmReminder"));
    connect(m_confirmButton, &QAbstractButton::clicked, this, &ReminderDateTimePicker::confirm);
    buttons->addWidget(m_confirmButton);
    if (!options.cancel)
        buttons->addStretch(1);
    column->addLayout(buttons);
    // refresh writes to the widgets made above, so it can only run once they exist.
    refresh();
}

// Empty while the hour, or in 12-hour mode AM or PM, is still open, and also when meridiemMoment
// finds no moment for a complete choice. refresh tells the two cases apart for its message.
std::optional<QDateTime> ReminderDateTimePicker::selectedDate() const
{
    if (!m_hour || (!m_twentyFourHour && !m_meridiem))
        return std::nullopt;
    // A 24-hour value settles the half of the day itself: 15 gives true, 0 gives false. m_meridiem
    // is read only after the check above has shown that it is set.
    const bool pm = m_twentyFourHour ? *m_hour >= 12 : *m_meridiem == QStringLiteral("PM");
    return meridiemMoment(QDateTime(m_selectedDay, QTime(12, 0), m_zone), *m_hour, m_minute, pm,
                          m_zone);
}

bool ReminderDateTimePicker::canConfirm() const
{
    const auto date = selectedDate();
    // A moment equal to now does not count as future; refresh uses the matching <= for its
    // message.
    return date && *date > m_now();
}

// Leaves the displayed month alone, so choosing a grey day of a neighbouring month does not make
// the grid jump. A past day is accepted here: the grid disables such cells, and canConfirm refuses
// the moment.
void ReminderDateTimePicker::selectDay(const QDate& day)
{
    if (!day.isValid())
        return;
    m_selectedDay = day;
    refresh();
}

void ReminderDateTimePicker::showMonth(int offset)
{
    // Counting from the 1st turns 31 January plus one month into 1 February. The chosen day is
    // kept even when it leaves the grid, and a move to an invalid date leaves the month as it was.
    const QDate start(m_displayedMonth.year(), m_displayedMonth.month(), 1);
    const QDate moved = start.addMonths(offset);
    if (moved.isValid())
        m_displayedMonth = moved;
    refresh();
}

void ReminderDateTimePicker::setHour(std::optional<int> hour)
{
    // An empty value clears the hour, which also disables confirming. A value out of range is
    // ignored, not clamped: in 12-hour mode 0 and 13 are refused and 12 is accepted.
    if (hour && (m_twentyFourHour ? *hour < 0 || *hour > 23 : *hour < 1 || *hour > 12))
        return;
    m_hour = hour;
    refresh();
}

void ReminderDateTimePicker::setMinute(int minute)
{
    if (minute < 0 || minute > 59)
        return;
    m_minute = minute;
    refresh();
}

void ReminderDateTimePicker::setMeridiem(std::optional<QString> meridiem)
{
    // An empty value clears the choice. In 24-hour mode nothing is stored, since the hour alone
    // decides.
    if (m_twentyFourHour ||
        (meridiem && *meridiem != QStringLiteral("AM") && *meridiem != QStringLiteral("PM")))
        return;
    m_meridiem = std::move(meridiem);
    refresh();
}

void ReminderDateTimePicker::confirm()
{
    // The moment is compared with m_now again because time may have passed since refresh enabled
    // the button, and no timer here refreshes it. A moment that has meanwhile gone by is not
    // passed on.
    const auto date = selectedDate();
    if (date && *date > m_now() && m_confirm)
        m_confirm(*date);
}

QList<QDate> ReminderDateTimePicker::gridDays() const
{
    QList<QDate> days;
    const QDate first(m_displayedMonth.year(), m_displayedMonth.month(), 1);
    // With an empty list, refresh reads an invalid date for each cell and hides them all.
    if (!first.isValid())
        return days;
    const int firstWeekday = int(m_store.locale().firstDayOfWeek()); // 1 Monday ... 7 Sunday
    // Counts the days shown before the 1st. With weeks starting on Sunday (7) and the 1st on a
    // Wednesday (3), (3 - 7 + 7) % 7 = 3: Sunday to Tuesday. Without the + 7 the remainder could
    // be negative and the grid would start after the 1st.
    const int leading = (first.dayOfWeek() - firstWeekday + 7) % 7;
    const QDate start = first.addDays(-leading);
    for (int i = 0; i < gridCells; ++i)
        days.append(start.addDays(i));
    return days;
}

QStringList ReminderDateTimePicker::weekdayHeaders() const
{
    QStringList headers;
    const QLocale locale = m_store.locale();
    const int firstWeekday = int(locale.firstDayOfWeek());
    // Goes round the week in step with gridDays, so that each header stands over its own days:
    // from a first day of 7, n = 0 gives 7 (Sunday) and n = 1 gives 7 % 7 + 1 = 1 (Monday).
    for (int n = 0; n < 7; ++n)
        headers.append(
            locale.standaloneDayName((firstWeekday - 1 + n) % 7 + 1, QLocale::NarrowFormat));
    return headers;
}

// The text as shown, already translated; empty when nothing is wrong or the choice is incomplete.
QString ReminderDateTimePicker::message() const
{
    return m_message->text();
}

QAbstractButton* ReminderDateTimePicker::confirmButton() const
{
    return m_confirmButton;
}

// Counts cells from the first one in the top row; an index outside 0 to 41 gives null.
QAbstractButton* ReminderDateTimePicker::dayButton(int index) const
{
    return m_days.value(index);
}

void ReminderDateTimePicker::refresh()
{
    const auto noon = [this](const QDate& day) { return QDateTime(day, QTime(12, 0), m_zone); };
    m_month->setText(
        localizedDateText(noon(m_displayedMonth), date_skeleton::yearMonth, m_zone, m_store));
    // Today is taken in the picker's zone, since the date there can differ from the computer's
    // own.
    const QDate today = m_now().toTimeZone(m_zone).date();
    const QList<QDate> days = gridDays();
    for (int i = 0; i < m_days.size(); ++i) {
        // The constructor puts only DayCell objects in m_days, which the static_cast relies on.
        auto* cell = static_cast<DayCell*>(m_days[i]);
        const QDate day = days.value(i);
        cell->setVisible(day.isValid());
        if (!day.isValid())
            continue;
        const bool selected = day == m_selectedDay;
        // Comparing month numbers is enough, as 42 days cannot reach the same month of another
        // year.
        cell->show(day, selected, day.month() == m_displayedMonth.month(),
                   localizedDigits(day.day(), 1, m_store));
        // Today stays enabled although part of it is over; a time already past is caught by the
        // message below.
        cell->setEnabled(day >= today);
        cell->setAccessibleName(
            localizedDateText(noon(day), date_skeleton::weekdayYearMonthDay, m_zone, m_store));
    }
    // Digits come ready from localizedDigits, so the menu's own localizing is on only for the
    // placeholder word.
    m_hourMenu->setLocalizesValue(!m_hour);
    m_hourMenu->setValue(m_hour ? localizedDigits(*m_hour, 1, m_store) : QStringLiteral("Hour"));
    m_minuteMenu->setValue(localizedDigits(m_minute, 2, m_store));
    if (m_meridiemMenu)
        m_meridiemMenu->setValue(m_meridiem.value_or(QStringLiteral("AM/PM")));
    m_dayText->setText(localizedText(QDateTime(m_selectedDay, QTime(12, 0), m_zone),
                                     DateStyle::abbreviated, TimeStyle::omitted, m_store));
    // A complete choice without a moment means meridiemMoment returned none, for example for 2:30
    // on a day when clocks jump from 2:00 to 3:00. An hour or AM/PM still open gives no message,
    // only a disabled button.
    const auto date = selectedDate();
    QString message;
    if (date && *date <= m_now())
        message = QStringLiteral("Choose a future time.");
    else if (m_hour && (m_twentyFourHour || m_meridiem) && !date)
        message = QStringLiteral("This local time is skipped or repeated when clocks change. "
                                 "Choose another time.");
    m_message->setText(message.isEmpty() ? QString() : m_store.lookup(message));
    // A hidden label takes no room in the column, so an empty message leaves no gap above the
    // buttons.
    m_message->setVisible(!message.isEmpty());
    m_confirmButton->setEnabled(canConfirm());
}

} // namespace pinwell
