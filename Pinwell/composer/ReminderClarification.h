#pragma once

#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QTimeZone>
#include <functional>
#include <optional>

class QFrame;
class QLabel;

namespace pinwell {

class LanguageStore;

// A line under the note that asks for what the reading of the note left open: AM or PM for a
// bare clock time, or a date and time. Pressing it opens a popup that holds the notch open while
// it is shown.
class ReminderClarification : public QPushButton {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QDateTime&)> confirm;
        std::function<void()> beginInteraction;
        std::function<void()> endInteraction;
    };

    ReminderClarification(LanguageStore& store, QDateTime day, std::optional<int> hour, int minute,
                          QString expression, QTimeZone zone, QDateTime now, Callbacks callbacks,
                          QWidget* parent = nullptr);
    ~ReminderClarification() override;

    // The English label before lookup.
    QString title() const;
    // Chooses the morning or afternoon reading, as the popup's buttons do.
    void chooseMeridiem(bool pm);
    // The popup, while it is shown.
    QFrame* popup() const { return m_popup; }
    const QString& clarificationError() const { return m_error; }
    // Pressed: its popup is opening or open.
    bool isInUse() const { return m_held; }
    // A newer reading of the note asks again while the line is in use: the line, and its popup
    // when open, ask the new question in place.
    void ask(QDateTime day, std::optional<int> hour, int minute, QString expression, QDateTime now);
    // A newer reading asks nothing of this kind: the line goes, and a press no longer opens it.
    void withdraw() { m_withdrawn = true; }
    // The popup opens below `area` (the composer's hint line and its leave button) rather than
    // over it, so both are read while the question is open.
    void setPopupClearOf(const QWidget* area) { m_clearOf = area; }

private:
    void openPopup();
    void fillPopup();
    // Sizes the popup to its content and sets it under the line, or under the area it keeps
    // clear of when it would cover that area.
    void placePopup();
    void closePopup();
    void releaseHold();

    LanguageStore& m_store;
    QDateTime m_day;
    std::optional<int> m_hour;
    int m_minute;
    QString m_expression;
    QTimeZone m_zone;
    QDateTime m_now;
    Callbacks m_callbacks;
    bool m_held = false;
    bool m_withdrawn = false;
    QString m_error;
    QFrame* m_popup = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPointer<const QWidget> m_clearOf;
};

} // namespace pinwell
