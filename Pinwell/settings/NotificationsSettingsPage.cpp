/*
 * Builds the notifications page of the settings as three groups of rows: leaving, reminders and
 * the capture hint. The switches and pickers write to PinwellPreferences through small lambdas,
 * and its change signals bring the stored values back to the rows, so a change made elsewhere
 * shows up too. The capture hint's pickers, footnote and preview button are refreshed together by
 * showCaptureHint. Separately, a coroutine asks whether a notification service answers when the
 * page is shown or System notifications is turned on, and shows or hides a warning row
 * accordingly.
 */
#include "Pinwell/settings/NotificationsSettingsPage.h"

#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/PillRequests.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsPickerRow.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"

#include <QLayout>
#include <QPointer>

namespace pinwell {

namespace {

QString captureHintDwellText(CaptureHintDwell dwell)
{
    // One is singled out for its singular noun. The other values are printed as numbers, so each
    // enumerator's underlying value has to be its count of minutes.
    if (dwell == CaptureHintDwell::one)
        return QStringLiteral("1 minute");
    return QString::number(int(dwell)) + QStringLiteral(" minutes");
}

QString captureHintFrequencyText(CaptureHintFrequency frequency)
{
    return frequency == CaptureHintFrequency::session ? QStringLiteral("Once per session")
                                                      : QStringLiteral("Occasionally");
}

// Returns a whole sentence, because showCaptureHint puts it in front of further sentences in the
// footnote.
QString hintFrequencySentence(CaptureHintFrequency frequency)
{
    return frequency == CaptureHintFrequency::session
               ? QStringLiteral("Once until you quit and reopen Pinwell.")
               : QStringLiteral("At most once an hour, when you leave a qualifying browser page.");
}

} // namespace

// The group builders read m_services, not the parameter, which has been moved from by the time the
// body runs. The order of the addContent calls is the order of the groups on the page.
NotificationsSettingsPage::NotificationsSettingsPage(const LanguageStore& language,
                                                     Services services, QWidget* parent)
    : SettingsPage(language, QStringLiteral("Notifications"),
                   QStringLiteral(
                       "Choose the feedback Pinwell gives when you leave something or it returns."),
                   parent),
      m_services(std::move(services))
{
    setObjectName(QStringLiteral("NotificationsSettingsPage"));
    addContent(leavingGroup());
    addContent(remindersGroup());
    addContent(captureHintGroup());
}

QWidget* NotificationsSettingsPage::leavingGroup()
{
    // The lambdas below capture this reference, which binds them to the preferences object itself
    // and not to a local of this function. They stay valid after the return as long as that object
    // outlives the page.
    PinwellPreferences& preferences = m_services.preferences;
    auto* confirm = new SettingsToggleRow(
        store(), QStringLiteral("Confirm when I leave something"),
        QStringLiteral("Briefly shows ‘Left here’ before Pinwell closes."),
        {[&preferences] { return preferences.showAttachedConfirmation(); },
         [&preferences](bool on) { preferences.setShowAttachedConfirmation(on); }});
    // Without this connection the switch would keep its old position when the setting is changed
    // from somewhere other than this row.
    connect(&preferences, &PinwellPreferences::showAttachedConfirmationChanged, confirm,
            &SettingsToggleRow::refresh);
    auto* group = new SettingsGroup(store(), QStringLiteral("Leaving"));
    group->addRow(confirm);
    group->addRow(new PinwellDivider);
    group->addRow(new NotificationSoundSettings(store(), preferences, CueSoundMoment::leave,
                                                m_services.sounds, m_services.clock));
    return group;
}

QWidget* NotificationsSettingsPage::remindersGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    auto* peek = new SettingsToggleRow(
        store(), QStringLiteral("Peek when I return"),
        QStringLiteral("Show Pinwell when you return somewhere with something waiting."),
        {[&preferences] { return preferences.contextPeeks(); },
         [&preferences](bool on) { preferences.setContextPeeks(on); }});
    connect(&preferences, &PinwellPreferences::contextPeeksChanged, peek,
            &SettingsToggleRow::refresh);

    // The switch shows the stored setting; a change goes to the handler, which stores it once
    // the desktop has said whether it can show notifications.
    m_systemNotifications = new SettingsToggleRow(
        store(), QStringLiteral("System notifications"),
        QStringLiteral("Shows a desktop notification when a cue set to Later is due or a timed "
                       "Note reminder arrives."),
        {[&preferences] { return preferences.systemNotifications(); },
         [this](bool on) {
             // With a handler the setting is left alone here, and the switch follows
             // systemNotificationsChanged once the handler has stored a value. Without one the
             // value is stored at once.
             if (m_services.onSystemNotificationsChanged)
                 m_services.onSystemNotificationsChanged(on);
             else
                 m_services.preferences.setSystemNotifications(on);
             // Turning the switch on asks for the service again, so the warning row can explain a
             // switch that does not stay on. Turning it off needs no such answer.
             if (on)
                 checkNotificationService();
         }});
    m_systemNotifications->setObjectName(QStringLiteral("SystemNotificationsSwitch"));
    connect(&preferences, &PinwellPreferences::systemNotificationsChanged, m_systemNotifications,
            &SettingsToggleRow::refresh);
    m_noNotificationService = new SettingsStatusRow(
        store(), Hugeicon::warning,
        QStringLiteral("This desktop has no notification service running, so System "
                       "notifications stay off."),
        true);
    m_noNotificationService->setObjectName(QStringLiteral("NoNotificationService"));
    // Hidden until a check has answered no, so the page does not show a warning before anything is
    // known.
    m_noNotificationService->hide();

    auto* group = new SettingsGroup(store(), QStringLiteral("Reminders"));
    group->addRow(peek);
    group->addRow(new PinwellDivider);
    group->addRow(new NotificationSoundSettings(store(), preferences, CueSoundMoment::returning,
                                                m_services.sounds, m_services.clock));
    group->addRow(new PinwellDivider);
    group->addRow(m_systemNotifications);
    group->addRow(m_noNotificationService);
    group->addRow(new PinwellDivider);
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral("Notification permission is requested only when System notifications is "
                       "enabled. The return sound can be disabled independently.")));
    return group;
}

QWidget* NotificationsSettingsPage::captureHintGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    PillRequests& pill = m_services.model.pill();
    auto* hint = new SettingsToggleRow(
        store(), QStringLiteral("Gentle capture hint"),
        QStringLiteral("Remind me to leave a thought when I move to another browser page."),
        {[&preferences] { return preferences.captureHintEnabled(); },
         [&preferences](bool on) { preferences.setCaptureHintEnabled(on); }});
    connect(&preferences, &PinwellPreferences::captureHintEnabledChanged, hint,
            &SettingsToggleRow::refresh);

    // Each option carries its enum value in a QVariant, and the selection handler takes it out
    // again with value<>(). Both sides must name the same enum type, since value<>() gives a
    // default value for one it cannot convert.
    QList<PinwellSelectionMenu::Option> dwells;
    for (CaptureHintDwell dwell : {CaptureHintDwell::one, CaptureHintDwell::three,
                                   CaptureHintDwell::five, CaptureHintDwell::ten})
        dwells.append({captureHintDwellText(dwell), QVariant::fromValue(dwell), true});
    // Created without a current value; showCaptureHint supplies it below.
    m_dwell =
        new SettingsPickerRow(store(), QStringLiteral("After spending"), {}, true, dwells, {});
    // A pick is only stored here. The row's own text changes when the preference's signal reaches
    // showCaptureHint.
    connect(&m_dwell->menu(), &PinwellSelectionMenu::selectionChanged, this,
            [&preferences](const QVariant& chosen) {
                preferences.setCaptureHintDwell(chosen.value<CaptureHintDwell>());
            });

    QList<PinwellSelectionMenu::Option> frequencies;
    for (CaptureHintFrequency frequency :
         {CaptureHintFrequency::session, CaptureHintFrequency::occasionally})
        frequencies.append(
            {captureHintFrequencyText(frequency), QVariant::fromValue(frequency), true});
    m_frequency = new SettingsPickerRow(store(), QStringLiteral("Show"), {}, true, frequencies, {});
    connect(&m_frequency->menu(), &PinwellSelectionMenu::selectionChanged, this,
            [&preferences](const QVariant& chosen) {
                preferences.setCaptureHintFrequency(chosen.value<CaptureHintFrequency>());
            });

    m_hintFootnote = new SettingsFootnote(store(), {});
    m_hintFootnote->setObjectName(QStringLiteral("CaptureHintFootnote"));
    m_previewHint = new PinwellButton(store(), QStringLiteral("Preview hint"),
                                      PinwellSecondaryButtonStyle{true});
    connect(m_previewHint, &QAbstractButton::clicked, this, [&pill] { pill.previewCaptureHint(); });
    // The three signals can share one loop because their member pointers have the same type. Any
    // of them refreshes the whole group, as the enabled state and the frequency affect several
    // widgets at once.
    for (auto signal : {&PinwellPreferences::captureHintEnabledChanged,
                        &PinwellPreferences::captureHintDwellChanged,
                        &PinwellPreferences::captureHintFrequencyChanged})
        connect(&preferences, signal, this, &NotificationsSettingsPage::showCaptureHint);
    // Must come after both pickers, the footnote and the button exist, since it dereferences all
    // four.
    showCaptureHint();

    auto* group = new SettingsGroup(store(), QStringLiteral("Capture hint"));
    group->addRow(hint);
    group->addRow(new PinwellDivider);
    group->addRow(m_dwell);
    group->addRow(new PinwellDivider);
    group->addRow(m_frequency);
    group->addRow(m_hintFootnote);
    group->addRow(m_previewHint);
    // Keeps the button at the leading edge instead of stretching it over the row.
    // QLayout::setAlignment finds only widgets that are already in the layout, so this follows
    // addRow.
    group->layout()->setAlignment(m_previewHint, Qt::AlignLeading);
    return group;
}

// Copies the stored capture hint settings into the widgets and can be called any number of times.
// With the hint off, the pickers and the button are disabled but go on showing the stored choices.
void NotificationsSettingsPage::showCaptureHint()
{
    const PinwellPreferences& preferences = m_services.preferences;
    const bool enabled = preferences.captureHintEnabled();
    m_dwell->show(captureHintDwellText(preferences.captureHintDwell()),
                  QVariant::fromValue(preferences.captureHintDwell()));
    m_frequency->show(captureHintFrequencyText(preferences.captureHintFrequency()),
                      QVariant::fromValue(preferences.captureHintFrequency()));
    m_dwell->setEnabled(enabled);
    m_frequency->setEnabled(enabled);
    m_previewHint->setEnabled(enabled);
    // The frequency sentence takes the place of {0}. For the session setting the text reads "Once
    // until you quit and reopen Pinwell. It waits while you have a draft…".
    m_hintFootnote->setTemplate(
        QStringLiteral("{0} It waits while you have a draft or another Peek open. No sound."),
        {hintFrequencySentence(preferences.captureHintFrequency())},
        SettingsText::Lookup::localized);
}

// The service may have started or stopped while the page was hidden, so every show asks again.
void NotificationsSettingsPage::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    checkNotificationService();
}

// Lets callers start the check without handling a task. The discarded QCoro task keeps running by
// itself until the answer is in.
void NotificationsSettingsPage::checkNotificationService()
{
    askNotificationService();
}

QCoro::Task<void> NotificationsSettingsPage::askNotificationService()
{
    // With no way to ask, the warning row stays as it is, which is hidden.
    if (!m_services.notificationsAvailable)
        co_return;
    // Numbers the checks so that only the newest one may change the page. If check 1 is still
    // waiting when check 2 starts, the counter is 2 and the late answer to check 1 is dropped.
    const quint64 check = ++m_serviceCheck;
    QPointer<NotificationsSettingsPage> self(this);
    const bool available = co_await m_services.notificationsAvailable();
    // The page can be destroyed during the wait. The pointer has to be tested first, because
    // m_serviceCheck is a member of the page and may be read only while the page exists.
    if (!self || check != m_serviceCheck)
        co_return;
    m_noNotificationService->setVisible(!available);
}

} // namespace pinwell
