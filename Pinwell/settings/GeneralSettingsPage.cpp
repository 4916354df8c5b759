/*
 * Builds the page from groups, each made by its own function and tied to the preferences in both
 * directions: a control writes its value there, and the matching change signal makes the control
 * read it again, so a change made elsewhere shows here too. The background opacity works the same
 * way but with DashboardAppearance in place of the preferences. Some actions also reach the pill,
 * which is told when the language changes and when the learned phrases are cleared. The group
 * functions use m_services and m_throttle, so both must be set before the first group is built.
 */
#include "Pinwell/settings/GeneralSettingsPage.h"

#include "Pinwell/dashboard/DashboardAppearance.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/PillRequests.h"
#include "Pinwell/settings/DashboardCardTextSizeSettings.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsPickerRow.h"
#include "Pinwell/settings/SettingsSlider.h"
#include "Pinwell/settings/SettingsSliderRow.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/settings/SettingsWriteThrottle.h"
#include "Pinwell/settings/WaysIn.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QLayout>
#include <cmath>

namespace pinwell {

// The throttle is made from m_services, not from the services argument, which has been moved from
// by then. This relies on m_services being declared before m_throttle in the class, since members
// are initialised in the order of declaration.
GeneralSettingsPage::GeneralSettingsPage(const LanguageStore& language, Services services,
                                         QWidget* parent)
    : SettingsPage(language, QStringLiteral("General"),
                   QStringLiteral("Choose where Pinwell appears and when it starts."), parent),
      m_services(std::move(services)), m_throttle(std::make_unique<SettingsWriteThrottle>(
                                           m_services.preferences, m_services.model.cues().clock()))
{
    setObjectName(QStringLiteral("GeneralSettingsPage"));
    addContent(languageGroup());
    addContent(startupGroup());
    addContent(writingGroup());
    addContent(visibilityGroup());
    addContent(pauseGroup());
    addContent(dashboardGroup());
}

// Defined here, where SettingsWriteThrottle is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
GeneralSettingsPage::~GeneralSettingsPage() = default;

QWidget* GeneralSettingsPage::languageGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    QList<PinwellSelectionMenu::Option> options;
    // Each entry, following the system included, is listed as written in every language.
    for (AppLanguage language : allAppLanguages())
        options.append({displayName(language), QVariant::fromValue(language), false});
    m_language = new SettingsPickerRow(store(), QStringLiteral("Language"), {}, false, options, {});
    // Gives the picker its first value, so it must follow the creation of m_language.
    showLanguage();
    // The lambda's reference is bound to the preferences object itself, not to this function's
    // local name, so it stays valid after the return as long as the preferences outlive the page.
    connect(&m_language->menu(), &PinwellSelectionMenu::selectionChanged, this,
            [&preferences](const QVariant& chosen) {
                preferences.setAppLanguage(chosen.value<AppLanguage>());
            });
    // Tied to the preference and not to the picker, so that a language set from anywhere updates
    // both the picker and the pill.
    connect(&preferences, &PinwellPreferences::appLanguageChanged, this, [this] {
        showLanguage();
        refreshForLanguage();
    });
    auto* group = new SettingsGroup(store(), QStringLiteral("Language"));
    group->addRow(m_language);
    group->addRow(new SettingsFootnote(
        store(), QStringLiteral("Review the date and time before confirming a reminder.")));
    return group;
}

QWidget* GeneralSettingsPage::startupGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    // The toggle holds a getter and a setter in place of a value of its own; refresh, connected
    // below, makes it take up the stored setting again.
    m_launch =
        new SettingsToggleRow(store(), QStringLiteral("Launch Pinwell at login"),
                              QStringLiteral("Starts the system tray utility when you sign in."),
                              {[&preferences] { return preferences.launchAtLogin(); },
                               [&preferences](bool on) { preferences.setLaunchAtLogin(on); }});
    m_launchDivider = new PinwellDivider;
    m_launchError = new SettingsStatusRow(store(), Hugeicon::warning, {}, false, true);
    m_launchError->setObjectName(QStringLiteral("LaunchAtLoginError"));
    connect(&preferences, &PinwellPreferences::launchAtLoginChanged, m_launch,
            &SettingsToggleRow::refresh);
    // The error has a signal apart from the setting's own, so the message can appear or go while
    // the switch stays where it is.
    connect(&preferences, &PinwellPreferences::launchAtLoginErrorChanged, this,
            &GeneralSettingsPage::showLaunchError);
    showLaunchError();
    auto* group = new SettingsGroup(store(), QStringLiteral("Startup"));
    group->addRow(m_launch);
    group->addRow(m_launchDivider);
    group->addRow(m_launchError);
    return group;
}

QWidget* GeneralSettingsPage::writingGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    PillRequests& pill = m_services.model.pill();
    m_completion = new SettingsToggleRow(
        store(), QStringLiteral("Complete repeated phrases"),
        QStringLiteral("Learns phrases from Notes you save. Everything stays on this computer."),
        {[&preferences] { return preferences.localCompletionEnabled(); },
         [&preferences](bool on) { preferences.setLocalCompletionEnabled(on); }});
    connect(&preferences, &PinwellPreferences::localCompletionEnabledChanged, m_completion,
            &SettingsToggleRow::refresh);
    auto* clear = new PinwellButton(store(), QStringLiteral("Clear learned suggestions"),
                                    PinwellSecondaryButtonStyle{true});
    connect(clear, &QAbstractButton::clicked, this, [&preferences, &pill] {
        // The stored history is emptied before the pill is told, so whatever the pill then reads
        // from the preferences is already cleared. The completion switch itself is left as it is.
        preferences.setLocalCompletionHistory(std::nullopt);
        pill.learnedPhrasesCleared();
    });
    auto* group = new SettingsGroup(store(), QStringLiteral("Writing"));
    group->addRow(m_completion);
    group->addRow(new SettingsFootnote(
        store(), QStringLiteral("Tab accepts a suggestion. Escape hides it. Reminder dates and "
                                "times are not learned.")));
    group->addRow(clear);
    // Must come after addRow, because a layout can align only a widget it already holds. Without
    // it the button could be stretched across the group. Leading means left, or right in a
    // right-to-left layout.
    group->layout()->setAlignment(clear, Qt::AlignLeading);
    return group;
}

QWidget* GeneralSettingsPage::visibilityGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    m_tray = new SettingsToggleRow(store(), QStringLiteral("Show in system tray"),
                                   QStringLiteral("Keep Pinwell available from the system tray."),
                                   {[&preferences] { return preferences.showTray(); },
                                    [&preferences](bool on) { preferences.setShowTray(on); }});
    m_noTray = new SettingsStatusRow(store(), Hugeicon::warning,
                                     QStringLiteral("This desktop has no system tray."), false);
    m_noTray->setObjectName(QStringLiteral("NoSystemTray"));
    // The tray toggle is not connected to its own signal directly: showVisibility refreshes it and
    // also works out whether it can be used.
    connect(&preferences, &PinwellPreferences::showTrayChanged, this,
            &GeneralSettingsPage::showVisibility);
    // The notch counts as well, because WaysIn takes it into account when deciding whether the
    // tray toggle is locked.
    connect(&preferences, &PinwellPreferences::showNotchChanged, this,
            &GeneralSettingsPage::showVisibility);
    showVisibility();
    auto* group = new SettingsGroup(store(), QStringLiteral("Visibility"));
    group->addRow(m_tray);
    group->addRow(m_noTray);
    return group;
}

QWidget* GeneralSettingsPage::pauseGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    m_pause = new SettingsToggleRow(
        store(), QStringLiteral("Pause Pinwell"),
        QStringLiteral("Stops Pinwell from watching for places and waking cues until you resume."),
        {[&preferences] { return preferences.isPaused(); },
         [&preferences](bool on) { preferences.setIsPaused(on); }});
    // Pausing or resuming from outside this page moves the switch too.
    connect(&preferences, &PinwellPreferences::isPausedChanged, m_pause,
            &SettingsToggleRow::refresh);
    auto* group = new SettingsGroup(store(), QStringLiteral("Pinwell"));
    group->addRow(m_pause);
    return group;
}

QWidget* GeneralSettingsPage::dashboardGroup()
{
    auto* group = new SettingsGroup(store(), QStringLiteral("Dashboard appearance"));
    // This control shares the page's write throttle, which the page owns and which was made before
    // the groups.
    group->addRow(new DashboardCardTextSizeSettings(store(), m_services.preferences, *m_throttle));
    if (DashboardAppearance* appearance = m_services.dashboardAppearance) {
        group->addRow(new PinwellDivider);
        group->addRow(backgroundOpacityRow(*appearance));
        group->addRow(new SettingsFootnote(
            store(), QStringLiteral("Pinwell uses solid black surfaces. Background opacity "
                                    "resets when the app quits.")));
    }
    return group;
}

// The opacity of the dashboard's black backdrop, 65 to 100 %, applied to the dashboard while the
// slider moves; it is not stored.
QWidget* GeneralSettingsPage::backgroundOpacityRow(DashboardAppearance& appearance)
{
    auto* slider = new SettingsSlider(store(), DashboardAppearance::minimumBackgroundOpacity,
                                      DashboardAppearance::maximumBackgroundOpacity,
                                      PinwellPalette::grey880());
    slider->setObjectName(QStringLiteral("BackgroundOpacity"));
    // Shown verbatim because localizedPercent has already put the text into the chosen language;
    // it is not a key to look up.
    auto* percentage = new SettingsText(store(), {}, PinwellTextStyle::metadata,
                                        PinwellPalette::grey600(), SettingsText::Lookup::verbatim);
    percentage->setObjectName(QStringLiteral("BackgroundOpacityText"));
    percentage->fixToOneLine(40);
    percentage->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // The stretch of 1 gives the slider the width that the percentage leaves over.
    line->addWidget(slider, 1);
    line->addWidget(percentage);
    const auto show = [this, slider, percentage, &appearance] {
        const double opacity = appearance.backgroundOpacity();
        // While the handle is held, the slider is not set from the stored opacity, which would
        // pull it away from the pointer. The percentage still follows during the drag.
        if (!slider->isSliderDown())
            slider->showValue(opacity);
        // Truncated toward zero; the small allowance keeps 0.67 from reading as 66.
        const auto percent = qint64(std::trunc(opacity * 100 + 1e-9));
        // An opacity of 0.65 reads as 65, and 0.998 gives 99.8, which is cut to 99 and not rounded
        // up to 100.
        const QString text = localizedPercent(percent, store());
        percentage->setSourceText(text);
        slider->setAccessibleTexts(QStringLiteral("Dashboard background opacity"), text);
    };
    // A move goes to the appearance first, and its change signal then runs show, so the percentage
    // tells the opacity the dashboard holds and not the raw slider position.
    connect(slider, &SettingsSlider::moved, &appearance,
            &DashboardAppearance::setBackgroundOpacity);
    connect(&appearance, &DashboardAppearance::backgroundOpacityChanged, percentage, show);
    // The percentage is made for one language, so it has to be made again when another is chosen.
    // With the label as context, both connections to show end when the label is destroyed.
    connect(&store(), &LanguageStore::selectionChanged, percentage, show);
    show();
    return new SettingsSliderRow(store(), QStringLiteral("Background opacity"), {}, false, content);
}

void GeneralSettingsPage::showLanguage()
{
    const AppLanguage language = m_services.preferences.appLanguage();
    m_language->show(displayName(language), QVariant::fromValue(language));
}

void GeneralSettingsPage::showLaunchError()
{
    const std::optional<QString> error = m_services.preferences.launchAtLoginError();
    // With no error the text is emptied and both widgets are hidden; the divider goes along with
    // the row so that no line is left below the toggle with nothing under it.
    m_launchError->setText(error.value_or(QString()));
    m_launchDivider->setVisible(error.has_value());
    m_launchError->setVisible(error.has_value());
}

void GeneralSettingsPage::showVisibility()
{
    const PinwellPreferences& preferences = m_services.preferences;
    // If no function was given, a tray is taken to exist. Otherwise it is asked on each call, not
    // remembered.
    const bool trayAvailable = !m_services.trayAvailable || m_services.trayAvailable();
    const WaysIn ways{preferences.showTray(), preferences.showNotch(), trayAvailable};
    // The switch shows the stored choice even when there is no tray; the lock and the warning
    // below are separate from it.
    m_tray->refresh();
    m_tray->setEnabled(!ways.trayLocked());
    m_noTray->setVisible(!trayAvailable);
}

// The reminder texts, the peek and the desktop notifications are worded in the chosen language.
void GeneralSettingsPage::refreshForLanguage()
{
    m_services.model.pill().languageChanged();
}

} // namespace pinwell
