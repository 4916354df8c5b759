/*
 * Builds a settings group with a switch and a clear button for the trail. The switch keeps no
 * value of its own: it reads and writes one key in the user defaults, and their change signal
 * refreshes it, so a change made elsewhere shows too. Turning the switch off and pressing the
 * button both run the same callback.
 */
#include "Pinwell/settings/BacktrailSettings.h"

#include "Pinwell/languages/LanguageStore.h"

#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Platform/UserDefaults.h"

#include <QLayout>

namespace pinwell {

BacktrailSettings::BacktrailSettings(const LanguageStore& language,
                                     platform::UserDefaults& defaults,
                                     std::function<void()> clearTrail, QWidget* parent)
    : SettingsGroup(language, QStringLiteral("Backtrail"), parent), m_defaults(defaults),
      m_clearTrail(std::move(clearTrail))
{
    setObjectName(QStringLiteral("BacktrailSettings"));
    m_toggle = new SettingsToggleRow(
        store(), QStringLiteral("Remember where I was working"),
        QStringLiteral("Keeps the pages, documents and apps you worked in for 2 minutes or more, "
                       "for 24 hours, so Zivorav's Backtrail can take you back. Ignored apps and "
                       "websites are never kept. It stays on this computer."),
        {[this] { return m_defaults.boolValue(enabledKey).value_or(false); },
         [this](bool on) {
             // The default is written before the trail is emptied, so code that reads the key
             // during the clearing already finds it off.
             m_defaults.setBool(enabledKey, on);
             if (!on && m_clearTrail)
                 m_clearTrail();
         }});
    // The row is the connection's context object, so the slot is disconnected when the row it
    // refreshes is destroyed.
    connect(&defaults, &platform::UserDefaults::changed, m_toggle, [this](const QString& key) {
        if (key == enabledKey)
            m_toggle->refresh();
    });

    m_clear = new PinwellButton(store(), QStringLiteral("Clear Backtrail"),
                                PinwellSecondaryButtonStyle{true});
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_clearTrail)
            m_clearTrail();
        m_clear->setTitle(QStringLiteral("Cleared"));
    });
    addRow(m_toggle);
    addRow(m_clear);
    layout()->setAlignment(m_clear, Qt::AlignLeading);
}

} // namespace pinwell
