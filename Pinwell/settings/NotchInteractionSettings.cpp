/*
 * Puts the opening and closing delays into one settings group, each as a slider row bound to its
 * preference, with a footnote below. A row reads and writes through small functions that capture
 * the preferences and the throttle by reference, so both must outlive the rows.
 */
#include "Pinwell/settings/NotchInteractionSettings.h"

#include "Pinwell/settings/NotchDelaySlider.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsWriteThrottle.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

NotchInteractionSettings::NotchInteractionSettings(const LanguageStore& language,
                                                   PinwellPreferences& preferences,
                                                   SettingsWriteThrottle& throttle, QWidget* parent)
    : SettingsGroup(language, QStringLiteral("Interaction"), parent),
      m_opening(new NotchDelaySlider(store(), NotchDelayControl::opening,
                                     {[&preferences] { return preferences.hoverOpenDelay(); },
                                      [&preferences, &throttle](double seconds) {
                                          // The throttle is told before the setter runs, so it
                                          // knows of the change by the time the preference reports
                                          // it.
                                          throttle.willChange();
                                          preferences.setHoverOpenDelay(seconds);
                                      }})),
      m_closing(new NotchDelaySlider(store(), NotchDelayControl::closing,
                                     {[&preferences] { return preferences.autoCloseDelay(); },
                                      [&preferences, &throttle](double seconds) {
                                          // Same order as for the opening delay.
                                          throttle.willChange();
                                          preferences.setAutoCloseDelay(seconds);
                                      }}))
{
    setObjectName(QStringLiteral("NotchInteractionSettings"));
    addRow(m_opening);
    addRow(m_closing);
    addRow(new SettingsFootnote(
        store(),
        QStringLiteral("Opening the composer is ready for typing. Return peeks wait for a click. "
                       "Closing never discards your draft.")));
    // Brings in delays changed from outside the row; a move of its own slider already ends in a
    // refresh.
    connect(&preferences, &PinwellPreferences::hoverOpenDelayChanged, m_opening,
            &NotchDelaySlider::refresh);
    connect(&preferences, &PinwellPreferences::autoCloseDelayChanged, m_closing,
            &NotchDelaySlider::refresh);
}

} // namespace pinwell
