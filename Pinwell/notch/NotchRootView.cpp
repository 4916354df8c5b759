/*
 * Shows the content of the pill as one child widget chosen from the model's state, with an error
 * banner below it when an operation has failed. Model signals drive it: followState swaps the
 * widget when the kind of content changes, and refreshCard feeds new data to a reminder card that
 * stays in place. What the person does goes back to the model through callbacks, and the resulting
 * signals update the view. Escape is handled here as well, so the view tries to keep the keyboard
 * while a save disables the composer.
 */
#include "Pinwell/notch/NotchRootView.h"

#include "Pinwell/composer/AttachmentComposerView.h"
#include "Pinwell/composer/ReturnedPlaceIcon.h"
#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/notch/ContextReminderView.h"
#include "Pinwell/notch/ContinuationHistoryView.h"
#include "Pinwell/notch/SleepingNotchView.h"
#include "Pinwell/notch/WakeIndicatorView.h"
#include "Pinwell/ui-kit/CrossFade.h"
#include "Pinwell/ui-kit/MotionPreference.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace pinwell {

NotchRootView::NotchRootView(LanguageStore& language, NotchViewModel& model,
                             NotchViewServices services, QWidget* parent)
    : QWidget(parent), m_language(language), m_model(model), m_services(services)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);

    // A new reminder can change the content too, since the reminder state shows a card or the
    // waking view depending on whether one is set. This connection precedes the one to
    // refreshCard, and Qt calls slots in connection order, so a card needed for the reminder
    // exists before it is refreshed.
    for (auto signal : {&NotchViewModel::stateChanged, &NotchViewModel::reminderChanged})
        connect(&model, signal, this, &NotchRootView::followState);
    for (auto signal : {&NotchViewModel::reminderChanged, &NotchViewModel::contextMatchChanged,
                        &NotchViewModel::presentedCueIDsChanged})
        connect(&model, signal, this, &NotchRootView::refreshCard);
    connect(&model.cues(), &CueOperations::busyContinuationIDsChanged, this,
            &NotchRootView::refreshCard);
    connect(&model.cues(), &CueOperations::operationErrorChanged, this,
            &NotchRootView::followOperationError);
    connect(&model.saving(), &SaveStatus::failedSaveChanged, this,
            &NotchRootView::followOperationError);
    connect(&model.cues(), &CueOperations::continuationsChanged, this, [this] {
        if (ContinuationHistoryView* shown = history())
            shown->setContinuations(m_model.cues().continuations());
    });
    // Queued: the composer disables itself on the same signal, and only then is the focus gone.
    connect(&model.saving(), &SaveStatus::isSavingChanged, this,
            &NotchRootView::keepKeyboardWhileSaving, Qt::QueuedConnection);
    connect(&language, &LanguageStore::selectionChanged, this, &NotchRootView::followLanguage);
    // The signals report later changes only, so the language, state and error that already exist
    // are taken over here.
    followLanguage();
    followState();
    followOperationError();
}

// Builds the banner anew at each change, because the message and the retry action are handed over
// in its constructor. That is why a change of the failed save leads here as well as a change of
// the error.
void NotchRootView::followOperationError()
{
    if (m_errorBanner) {
        m_errorBanner->hide();
        // Deletion waits for the event loop, as the change may come from the banner's own discard
        // action, which is still running at this point.
        m_errorBanner->deleteLater();
    }
    const std::optional<LocalizedMessage>& message = m_model.cues().operationError();
    if (!message)
        return;
    m_errorBanner = new CueOperationErrorView(
        m_language, m_model.clock(), *message, m_model.saving().retryFailedSaveAction(),
        [this] { m_model.saving().discardFailedSave(); }, this);
    layout()->addWidget(m_errorBanner);
    m_errorBanner->show();
}

void NotchRootView::keepKeyboardWhileSaving()
{
    // The composer is disabled while a save runs, and the field being typed in loses the focus
    // with it; the pill keeps the keyboard, so that Escape still closes it.
    const QWidget* focused = QApplication::focusWidget();
    // Focus is taken only if this window is the active one and no enabled widget has it, so typing
    // elsewhere is not interrupted. The signal also arrives when a save ends, and then nothing
    // happens.
    if (m_model.saving().isSaving() && isActiveWindow() && (!focused || !focused->isEnabled()))
        setFocus(Qt::OtherFocusReason);
}

// Maps the state to a kind of content and a number that tells the composer's forms apart: 0 for
// choosing, 1 for a note and 2 plus the type's value for an attachment. followState compares both,
// so going from a note to a file counts as a change although both use the composer.
NotchRootView::Shown NotchRootView::contentForState() const
{
    const NotchState& state = m_model.state();
    switch (state.kind()) {
    case NotchState::Kind::sleeping:
        return {Content::sleeping, 0};
    case NotchState::Kind::attached:
        return {Content::empty, 0};
    case NotchState::Kind::waking:
        return {Content::waking, 0};
    case NotchState::Kind::choosingAttachment:
        return {Content::composer, 0};
    case NotchState::Kind::enteringNote:
        return {Content::composer, 1};
    case NotchState::Kind::attaching:
        return {Content::composer, 2 + int(std::get<NotchState::Attaching>(state.value).type)};
    case NotchState::Kind::reminder:
        // The state can say reminder while none is set; the waking view then fills in, and
        // reminderChanged brings the card.
        return m_model.reminder() ? Shown{Content::card, 0} : Shown{Content::waking, 0};
    case NotchState::Kind::history:
        return {Content::history, 0};
    }
    return {Content::empty, 0};
}

// Replaces the content widget when the wanted content differs from what is shown. If it is equal,
// the widget stays, with its focus and its unsaved input; a different cue in the same card is left
// to refreshCard.
void NotchRootView::followState()
{
    const Shown wanted = contentForState();
    if (wanted == m_shown)
        return;
    // Another type in the composer: the new form fades in over the old one.
    QPixmap before;
    QRect area;
    if (m_shown.content == Content::composer && wanted.content == Content::composer &&
        m_contentWidget) {
        area = m_contentWidget->geometry();
        // The picture has to be taken before the old form is hidden below.
        before = CrossFade::picture(this, area);
    }
    m_shown = wanted;
    if (m_contentWidget) {
        // Hidden at once but deleted later: the state change may have been started by a button of
        // this very widget, whose handler has yet to return.
        m_contentWidget->hide();
        m_contentWidget->deleteLater();
    }
    m_contentWidget = build(wanted.content);
    if (!m_contentWidget)
        return;
    // Position 0 keeps the content above the error banner, which is appended at the end of the
    // layout, and the stretch gives it the spare height.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_contentWidget, 1);
    m_contentWidget->show();
    // A card fresh from makeCard has no cue until this call supplies one.
    refreshCard();
    CrossFade::begin(this, area, before,
                     systemReducesMotion() ? std::nullopt
                                           : std::optional(eavesly::Animation::easeInOut(
                                                 AttachmentComposerView::typeChangeSeconds)),
                     m_model.clock());
}

// Creates the widget for a kind of content as a child of this view, or returns null for the empty
// kind, which leaves the pill without content.
QWidget* NotchRootView::build(Content content)
{
    switch (content) {
    case Content::empty:
        return nullptr;
    case Content::sleeping:
        return new SleepingNotchView(m_language, this);
    case Content::composer: {
        auto* composer = new AttachmentComposerView(m_language, m_model, {}, this);
        if (m_services.applicationIcons)
            composer->setApplicationIcons(m_services.applicationIcons);
        composer->setFileServices(m_services.thumbnails, m_services.previewWindow,
                                  m_services.fileChooser);
        composer->setObjectName(QStringLiteral("composer"));
        return composer;
    }
    case Content::card:
        return makeCard();
    case Content::waking:
        return new WakeIndicatorView(m_language, this);
    case Content::history: {
        auto* history = new ContinuationHistoryView(
            m_language,
            {[this] { m_model.dismiss(); }, [this](QUuid id) { m_model.openCueDetails(id); }},
            m_services.fileAvailability, {}, this);
        history->setObjectName(QStringLiteral("history"));
        // Filled by hand the first time, as continuationsChanged reaches the view only from the
        // next change on.
        history->setContinuations(m_model.cues().continuations());
        history->setFocus();
        return history;
    }
    }
    return nullptr;
}

// Builds the card with callbacks that ask the model for the reminder when they run. The same card
// goes on to show other cues, so an ID captured here would soon point to the wrong one.
ContextReminderView* NotchRootView::makeCard()
{
    ContextReminderView::Actions actions;
    actions.onPrevious = [this] { step(-1); };
    actions.onNext = [this] { step(+1); };
    actions.onToggleChecklistItem = [this](QUuid id) {
        m_model.pillWaking().toggleReminderChecklistItem(id);
    };
    actions.onToggleChecklistSkip = [this](QUuid id) {
        if (m_model.reminder())
            m_model.cues().toggleChecklistItemSkipped(m_model.reminder()->id, id);
    };
    actions.onDone = [this] { m_model.pillWaking().markReminderDone(); };
    actions.onOpenPage = [this] {
        if (m_model.reminder())
            m_model.cues().openSavedPage(m_model.reminder()->id);
    };
    // The choice becomes a date at the moment it is made, counted from the current UTC time and
    // not from when the card was built.
    actions.onSnooze = [this](ReminderSnoozeOption option) {
        m_model.pillWaking().setReminderCueAside(
            snoozeDate(option, QDateTime::currentDateTimeUtc()));
    };
    actions.onCustomSnooze = [this](QDateTime until) {
        m_model.pillWaking().setReminderCueAside(until);
    };
    actions.onDetails = [this] {
        if (m_model.reminder())
            m_model.openCueDetails(m_model.reminder()->id);
    };
    // The hold starts before the pill is opened, so moving the pointer away while a time is being
    // picked does not close it. The panel controller counts holds, so each begin needs its
    // matching end, or hover would stay off.
    actions.beginCustomTimeInteraction = [this] {
        m_model.panel().beginReminderInteraction();
        if (m_model.displayState() == NotchDisplayState::peeking)
            m_model.openComposerFromCaptureHint();
        else
            m_model.panel().requestInteractionFocus();
    };
    actions.makePlaceIcon = [this](const Continuation& cue, QWidget* parent) -> QWidget* {
        auto* icon = new ReturnedPlaceIcon(cue, m_model.previews().placeIcons(),
                                           m_services.applicationIcons, parent);
        // With the icon as context, Qt drops the connection when the icon is destroyed, so the
        // captured pointer is not used after that.
        connect(&m_model.previews(), &LinkPreviews::placeIconsChanged, icon,
                [this, icon] { icon->setPlaceIcons(m_model.previews().placeIcons()); });
        return icon;
    };
    actions.endCustomTimeInteraction = [this] { m_model.panel().endReminderInteraction(); };
    auto* card = new ContextReminderView(m_language, std::move(actions), this);
    card->setObjectName(QStringLiteral("card"));
    return card;
}

// Null whenever the current content is not a card, so callers use it as the test for what is
// shown; history and composer work the same way.
ContextReminderView* NotchRootView::card() const
{
    return qobject_cast<ContextReminderView*>(m_contentWidget.data());
}

ContinuationHistoryView* NotchRootView::history() const
{
    return qobject_cast<ContinuationHistoryView*>(m_contentWidget.data());
}

AttachmentComposerView* NotchRootView::composer() const
{
    return qobject_cast<AttachmentComposerView*>(m_contentWidget.data());
}

// Passes the current cue, its position among the presented ones and its busy flag to the card. It
// does nothing without a card or a reminder, so the signals connected to it may arrive in any
// state.
void NotchRootView::refreshCard()
{
    ContextReminderView* shown = card();
    if (!shown || !m_model.reminder())
        return;
    const Continuation& cue = *m_model.reminder();
    shown->setInputs({cue, m_model.contextMatch(), m_model.pillWaking().presentedCueIndex(),
                      m_model.pillWaking().presentedCueCount(),
                      m_model.cues().busyContinuationIDs().contains(cue.id)});
    shown->setFocus();
}

// Moves through the presented cues without wrapping round: with three cues and index 2, a step of
// +1 gives 3 and is ignored, as is -1 from index 0. The local list keeps the chosen cue alive
// should showing it change the model's list.
void NotchRootView::step(int offset)
{
    const QList<Continuation> presented = m_model.pillWaking().presentedCues();
    const int target = m_model.pillWaking().presentedCueIndex() + offset;
    if (!presented.isEmpty() && target >= 0 && target < presented.size())
        m_model.pillWaking().showReminder(presented[target]);
}

// Child widgets without a layout direction of their own inherit the one set here.
void NotchRootView::followLanguage()
{
    setAccessibleName(m_language.lookup(QStringLiteral("Pinwell notch shelf")));
    setLayoutDirection(m_language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
}

// Escape closes one layer per press: first the file shelf, then a completion suggestion, and the
// pill itself when neither is there.
void NotchRootView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_model.drafts().showsFileShelf()) {
        m_model.drafts().setShowsFileShelf(false);
        return;
    }
    if (!m_model.dismissCompletionSuggestion())
        m_model.dismiss();
}

// A pill shown while sleeping or waking goes straight to the composer for the current context.
// Other states keep their content, and a capture hint is left as it is.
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
