#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace pinwell {

class LanguageStore;
class CueOperations;
class PinwellButton;
class CountdownRingButton;
namespace platform {
class Clock;
}

// The bar shown after a deletion: "Cue deleted", the cue's text, Undo, and a dismiss button
// whose ring empties as the six seconds run out. The pointer over the bar and keyboard focus on
// its buttons hold the countdown; the bar releases every hold when it goes away. A bar too narrow
// for the cue's whole text drops it and shortens "Undo deletion" to "Undo".
class DeletionFeedbackBar : public QWidget {
    Q_OBJECT
public:
    DeletionFeedbackBar(CueOperations& cues, LanguageStore& language, platform::Clock& clock,
                        QWidget* parent = nullptr);
    ~DeletionFeedbackBar() override;

    void refresh();
    bool isCompact() const { return m_compact; }
    // The fraction of the countdown left, as the ring shows it.
    double ringProgress() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relabel();
    void alignSummary();
    void releaseHolds();
    void focusDidChange();
    // The wide form when it fits whole (the cue's text uncut), else the compact one; true when
    // the form changed.
    bool chooseForm();
    int wideWidth() const;

    CueOperations& m_cues;
    LanguageStore& m_language;
    platform::Clock& m_clock;
    QLabel* m_title;
    QLabel* m_summary;
    PinwellButton* m_undo;
    CountdownRingButton* m_dismiss;
    QTimer* m_tick;
    bool m_keyboardHold = false;
    bool m_compact = false;
};

} // namespace pinwell
