#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QAbstractButton;

namespace pinwell {

class LanguageStore;
class PinwellButton;
class PinwellSelectionMenu;

// What the picker is titled and whether it offers Cancel.
struct ReminderPickerOptions {
    QString title = QStringLiteral("Choose reminder time"); // English
    QString confirmationTitle = QStringLiteral("Confirm reminder");
    std::function<void()> cancel; // when set, a Cancel button is shown
};

// A compact calendar and clock for a future moment: a month grid for the day, menus for the
// hour and the minute, on the clock the language's time format writes (hours 0 to 23, or 1 to 12
// with a third menu for AM or PM), and a confirmation button that stays disabled until the moment
// is in the future and the clocks do not skip or repeat it.
class ReminderDateTimePicker : public QWidget {
    Q_OBJECT
public:
    using Options = ReminderPickerOptions;

    ReminderDateTimePicker(const LanguageStore& store, const QDateTime& initialDate, QTimeZone zone,
                           std::function<QDateTime()> now,
                           std::function<void(const QDateTime&)> confirm, Options options = {},
                           QWidget* parent = nullptr);

    // The chosen moment, or none while the hour or AM/PM is open or the clocks skip or repeat
    // that time on that day.
    std::optional<QDateTime> selectedDate() const;
    bool canConfirm() const;
    // True when the hours run from 0 to 23 and there is no AM/PM menu.
    bool usesTwentyFourHourClock() const { return m_twentyFourHour; }

    QDate selectedDay() const { return m_selectedDay; }
    QDate displayedMonth() const { return m_displayedMonth; }
    void selectDay(const QDate& day);
    void showMonth(int offset);
    // 0 to 23 on the 24-hour clock, 1 to 12 on the 12-hour clock; other hours are ignored.
    void setHour(std::optional<int> hour);
    void setMinute(int minute);
    void setMeridiem(std::optional<QString> meridiem); // "AM" or "PM"; 12-hour clock only
    // Confirms when the chosen moment may be confirmed; nothing otherwise.
    void confirm();

    // The 42 days the grid shows, first to last.
    QList<QDate> gridDays() const;
    // The 7 weekday headers in their order.
    QStringList weekdayHeaders() const;
    // The message under the time row, empty when there is none.
    QString message() const;
    QAbstractButton* confirmButton() const;
    QAbstractButton* cancelButton() const { return m_cancel; }
    QAbstractButton* dayButton(int index) const;

private:
    void refresh();

    const LanguageStore& m_store;
    QTimeZone m_zone;
    std::function<QDateTime()> m_now;
    std::function<void(const QDateTime&)> m_confirm;
    bool m_twentyFourHour;
    QDate m_selectedDay;
    QDate m_displayedMonth;
    std::optional<int> m_hour;
    int m_minute = 0;
    std::optional<QString> m_meridiem;
    QLabel* m_month;
    QList<QAbstractButton*> m_days;
    PinwellSelectionMenu* m_hourMenu;
    PinwellSelectionMenu* m_minuteMenu;
    PinwellSelectionMenu* m_meridiemMenu = nullptr; // on the 12-hour clock only
    QLabel* m_dayText;
    QLabel* m_message;
    QAbstractButton* m_cancel = nullptr;
    PinwellButton* m_confirmButton;
};

} // namespace pinwell
