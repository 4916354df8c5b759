#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>

class QDateTimeEdit;

namespace pinwell {

// The popup of "Custom Time…": a title, a date and time field in the chosen language's locale,
// Cancel and Do Later, on black. Confirming hands the chosen moment (UTC) to `confirm`; however
// the popup goes (confirmed, cancelled, dismissed by a click outside, destroyed), `closed` is
// called exactly once.
class CustomTimePopup : public QWidget {
    Q_OBJECT
public:
    CustomTimePopup(const QDateTime& initial, std::function<void(QDateTime)> confirm,
                    std::function<void()> closed, QWidget* anchor);
    ~CustomTimePopup() override;

    QDateTime chosenMoment() const;
    void confirm();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void notifyClosed();

    std::function<void(QDateTime)> m_confirm;
    std::function<void()> m_closed;
    QDateTimeEdit* m_edit;
};

} // namespace pinwell
