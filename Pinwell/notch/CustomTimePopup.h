#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>

namespace pinwell {

class LanguageStore;
class ReminderDateTimePicker;

// The popup of "Custom Time…": the reminder picker titled "Choose a return time", confirmed with
// "Do Later", with Cancel, on black. Confirming hands the chosen moment to `confirm`; however the
// popup goes (confirmed, cancelled, dismissed by a click outside, destroyed), `closed` is called
// exactly once.
class CustomTimePopup : public QWidget {
    Q_OBJECT
public:
    CustomTimePopup(const LanguageStore& language, const QDateTime& initial,
                    std::function<void(QDateTime)> confirm, std::function<void()> closed,
                    QWidget* anchor);
    ~CustomTimePopup() override;

    ReminderDateTimePicker& picker() const { return *m_picker; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void confirmed(const QDateTime& moment);
    void notifyClosed();

    std::function<void(QDateTime)> m_confirm;
    std::function<void()> m_closed;
    ReminderDateTimePicker* m_picker;
};

} // namespace pinwell
