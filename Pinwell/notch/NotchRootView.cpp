#include "Pinwell/notch/NotchRootView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/ContextReminderView.h"
#include "Pinwell/notch/ContinuationHistoryView.h"
#include "Pinwell/notch/WakeIndicatorView.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace pinwell {

NotchRootView::NotchRootView(NotchViewModel& model, FileAvailabilityChecker* availability,
                             QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(LanguageStore::localized(QStringLiteral("Pinwell notch shelf")));
    ContextReminderView::Actions actions;
    actions.onPrevious = [this] { step(-1); };
    actions.onNext = [this] { step(+1); };
    actions.onToggleChecklistItem = [this](QUuid id) { m_model.toggleReminderChecklistItem(id); };
    actions.onToggleChecklistSkip = [this](QUuid id) {
        if (m_model.reminder())
            m_model.toggleChecklistItemSkipped(m_model.reminder()->id, id);
    };
    actions.onDone = [this] { m_model.markReminderDone(); };
    actions.onOpenPage = [this] {
        if (m_model.reminder())
            m_model.openSavedPage(m_model.reminder()->id);
    };
    actions.onSnooze = [this](ReminderSnoozeOption option) {
        m_model.setReminderCueAside(snoozeDate(option, QDateTime::currentDateTimeUtc()));
    };
    actions.onCustomSnooze = [this](QDateTime until) { m_model.setReminderCueAside(until); };
    actions.onDetails = [this] {
        if (m_model.reminder())
            m_model.openCueDetails(m_model.reminder()->id);
    };
    actions.beginCustomTimeInteraction = [this] {
        if (m_model.beginReminderInteraction)
            m_model.beginReminderInteraction();
        if (m_model.displayState() == NotchDisplayState::peeking)
            m_model.openComposerFromCaptureHint();
        else if (m_model.requestInteractionFocus)
            m_model.requestInteractionFocus();
    };
    actions.endCustomTimeInteraction = [this] {
        if (m_model.endReminderInteraction)
            m_model.endReminderInteraction();
    };
    m_card = new ContextReminderView(std::move(actions), this);
    m_history = new ContinuationHistoryView(
        {[this] { m_model.dismiss(); }, [this](QUuid id) { m_model.openCueDetails(id); }},
        availability, {}, this);
    m_wakeIndicator = new WakeIndicatorView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(m_card);
    layout->addWidget(m_history);
    layout->addWidget(m_wakeIndicator);
    connect(&model, &NotchViewModel::continuationsChanged, this, [this] {
        if (m_model.state().kind() == NotchState::Kind::history)
            m_history->setContinuations(m_model.continuations());
    });

    for (auto signal :
         {&NotchViewModel::stateChanged, &NotchViewModel::reminderChanged,
          &NotchViewModel::contextMatchChanged, &NotchViewModel::busyContinuationIDsChanged,
          &NotchViewModel::presentedCueIDsChanged})
        connect(&model, signal, this, &NotchRootView::refresh);
    refresh();
}

void NotchRootView::refresh()
{
    const NotchState::Kind kind = m_model.state().kind();
    const bool showsCard = kind == NotchState::Kind::reminder && m_model.reminder().has_value();
    const bool showsHistory = kind == NotchState::Kind::history;
    m_card->setVisible(showsCard);
    m_history->setVisible(showsHistory);
    m_wakeIndicator->setVisible(kind == NotchState::Kind::waking ||
                                (kind == NotchState::Kind::reminder && !showsCard));
    if (showsHistory) {
        m_history->setContinuations(m_model.continuations());
        m_history->setFocus();
    }
    if (!showsCard)
        return;
    const Continuation& cue = *m_model.reminder();
    const QList<Continuation> presented = m_model.presentedCues();
    m_card->setInputs({cue, m_model.contextMatch(), m_model.presentedCueIndex(),
                       int(presented.size()), m_model.busyContinuationIDs().contains(cue.id)});
    m_card->setFocus();
}

void NotchRootView::step(int offset)
{
    const QList<Continuation> presented = m_model.presentedCues();
    const int target = m_model.presentedCueIndex() + offset;
    if (!presented.isEmpty() && target >= 0 && target < presented.size())
        m_model.showReminder(presented[target]);
}

void NotchRootView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_model.showsFileShelf()) {
        m_model.setShowsFileShelf(false);
        return;
    }
    if (!m_model.dismissCompletionSuggestion())
        m_model.dismiss();
}

void NotchRootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_model.isCaptureHint())
        return;
    const auto kind = m_model.state().kind();
    if (kind == NotchState::Kind::sleeping || kind == NotchState::Kind::waking)
        m_model.openComposer(m_model.currentContext(), true);
}

} // namespace pinwell
