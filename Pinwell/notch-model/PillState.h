#pragma once

#include "Pinwell/notch-model/PublishedValue.h"

#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/NotchDisplayState.h"
#include "Pinwell/model/NotchState.h"
#include "Pinwell/model/PinwellContext.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <optional>

namespace pinwell {

// What the pill shows, as both the waking and the composer change it: its state and face, the
// place in front, the woken cues with the reminder card and how it matches, the tray's count,
// and whether the pointer rests on a peek or the peek is the capture hint. Each value is
// announced only when it changes. Main thread only.
class PillState : public QObject {
    Q_OBJECT

public:
    explicit PillState(QObject* parent = nullptr);
    ~PillState() override;

    const NotchState& state() const { return m_state; }
    void setState(const NotchState& state);
    NotchDisplayState displayState() const { return m_displayState; }
    void setDisplayState(NotchDisplayState state);
    const PinwellContext& currentContext() const { return m_currentContext; }
    void setCurrentContext(const PinwellContext& place);
    const QList<QUuid>& presentedCueIDs() const { return m_presentedCueIDs; }
    void setPresentedCueIDs(const QList<QUuid>& ids);
    const std::optional<Continuation>& reminder() const { return m_reminder; }
    void setReminder(const std::optional<Continuation>& cue);
    const ContextMatch& contextMatch() const { return m_contextMatch; }
    void setContextMatch(const ContextMatch& match);
    int trayCueCount() const { return m_trayCueCount; }
    void setTrayCueCount(int count);
    bool isPeekHovered() const { return m_isPeekHovered; }
    void setIsPeekHovered(bool value);
    bool isCaptureHint() const { return m_isCaptureHint; }
    void setIsCaptureHint(bool value);

signals:
    void stateChanged();
    void displayStateChanged();
    void currentContextChanged();
    void presentedCueIDsChanged();
    void reminderChanged();
    void contextMatchChanged();
    void trayCueCountChanged();
    void isPeekHoveredChanged();
    void isCaptureHintChanged();

private:
    NotchState m_state{NotchState::Sleeping{false}};
    NotchDisplayState m_displayState = NotchDisplayState::hidden;
    PinwellContext m_currentContext;
    QList<QUuid> m_presentedCueIDs;
    std::optional<Continuation> m_reminder;
    ContextMatch m_contextMatch;
    int m_trayCueCount = 0;
    bool m_isPeekHovered = false;
    bool m_isCaptureHint = false;
};

} // namespace pinwell
