#pragma once

#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/services/ReminderSnoozeOption.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;
class QHBoxLayout;

namespace pinwell {

class CustomTimePopup;
class DoLaterButton;
class PinwellIconButton;
class LanguageStore;
class PinwellButton;

// The card of one woken cue: where it is and why it is here, its content, stepping between
// several woken cues, Done and Do Later, Open page and Details. It changes nothing itself: every
// action is a callback. Its own state is the custom-time popup and the hold that keeps the pill
// open while that popup is up.
class ContextReminderView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        Continuation continuation;
        ContextMatch match;
        int position = 0;
        int count = 1;
        bool isBusy = false;
    };
    struct Actions {
        std::function<void()> onPrevious;
        std::function<void()> onNext;
        std::function<void(QUuid)> onToggleChecklistItem;
        std::function<void(QUuid)> onToggleChecklistSkip;
        std::function<void()> onDone;
        std::function<void(ReminderSnoozeOption)> onSnooze;
        std::function<void(QDateTime)> onCustomSnooze;
        std::function<void()> onDetails;
        std::function<void()> onOpenPage;
        std::function<void()> beginCustomTimeInteraction;
        std::function<void()> endCustomTimeInteraction;
        // The small icon of the cue's place, made anew for each cue shown; none: no icon.
        std::function<QWidget*(const Continuation&, QWidget* parent)> makePlaceIcon;
    };

    static constexpr int fadeMilliseconds = 180;

    ContextReminderView(const LanguageStore& language, Actions actions, QWidget* parent = nullptr);
    ~ContextReminderView() override;

    // Shows `inputs`; stepping to another cue closes an open custom-time popup and cross-fades
    // the content (at once when motion is reduced).
    void setInputs(const Inputs& inputs);

    // "2 of 5" in the chosen language and its digits.
    static QString counterText(int position, int count, const LanguageStore& language);
    // The place label of the header for one woken cue.
    static QString placeLabel(const Continuation& cue, const ContextMatch& match,
                              const LanguageStore& language);

    QString statusText() const;
    QString shownCounter() const;
    // The texts of the scrolling content, top to bottom, as shown (checklist steps included).
    QStringList contentTexts() const;
    QString reminderLineToolTip() const;
    bool showsCustomTime() const { return m_customTimePopup != nullptr; }
    CustomTimePopup* customTimePopup() const { return m_customTimePopup; }
    QDateTime customTime() const { return m_customTime; }
    void setCustomTime(const QDateTime& moment) { m_customTime = moment; }
    // "Custom Time…": keeps the pill open while the popup is up.
    void openCustomTime();
    void closeCustomTime();
    void confirmCustomTime(const QDateTime& moment);
    bool isFading() const;
    // The desktop's setting unless set here.
    void setReduceMotion(std::optional<bool> reduce) { m_reduceMotion = reduce; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void rebuildHeader();
    void rebuildContent();
    void rebuildActions();
    void startFade();
    void releaseHold();
    bool reducesMotion() const;
    QPoint popupPosition(const QSize& size) const;

    const LanguageStore& m_language;
    Actions m_actions;
    Inputs m_inputs;
    bool m_hasInputs = false;
    bool m_held = false;
    bool m_destroying = false;
    std::optional<bool> m_reduceMotion;
    QDateTime m_customTime;
    QLabel* m_status;
    QLabel* m_counter;
    PinwellIconButton* m_previous;
    PinwellIconButton* m_next;
    QHBoxLayout* m_placeIconSlot;
    QPointer<QWidget> m_placeIcon;
    QLabel* m_place;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QWidget* m_fadingOut = nullptr;
    QVariantAnimation* m_fade = nullptr;
    PinwellButton* m_done;
    DoLaterButton* m_later;
    QPushButton* m_openPage;
    QPushButton* m_details;
    CustomTimePopup* m_customTimePopup = nullptr;
};

} // namespace pinwell
