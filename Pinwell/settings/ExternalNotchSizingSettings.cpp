/*
 * Offers two size pickers, idle and composer, for each connected external display. refreshScreens
 * reads the display list and, if it differs from the one held, has rebuildRows make new rows,
 * which showSizes then fills from the preferences. A choice in a picker is written to the
 * preferences only; their change signals are what call showSizes again, so the pickers follow the
 * stored sizes. m_displays, m_idleRows and m_composerRows are matched by index and must be filled
 * together and in the same order.
 */
#include "Pinwell/settings/ExternalNotchSizingSettings.h"

#include "Pinwell/settings/NotchSettingNames.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsPickerRow.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellDivider.h"

namespace pinwell {

namespace names = notch_setting_names;

namespace {

QList<PinwellSelectionMenu::Option> idleOptions()
{
    return {names::option(IdleNotchSize::compact), names::option(IdleNotchSize::standard)};
}

QList<PinwellSelectionMenu::Option> composerOptions()
{
    return {names::option(NotchSize::compact), names::option(NotchSize::standard),
            names::option(NotchSize::spacious), names::option(NotchSize::extraWide)};
}

// A picker titled by a looked-up template around the display's name, shown as it is.
SettingsPickerRow* displayRow(const LanguageStore& language, const QString& englishTemplate,
                              const QString& displayName,
                              QList<PinwellSelectionMenu::Option> options)
{
    auto* row =
        new SettingsPickerRow(language, QString(englishTemplate).replace("{0}", displayName), {},
                              true, std::move(options), {});
    // The template and the name are handed over separately, so that the lookup can use "{0} ·
    // Idle" as its key instead of a title that already holds a display's name. For a display named
    // "Studio" the title made above reads "Studio · Idle".
    row->titleText().setTemplate(englishTemplate, displayName);
    return row;
}

} // namespace

ExternalNotchSizingSettings::ExternalNotchSizingSettings(const LanguageStore& language,
                                                         PinwellPreferences& preferences,
                                                         SettingsScreens screens, QWidget* parent)
    : SettingsGroup(language, QStringLiteral("External display sizes"), parent),
      m_preferences(preferences), m_screens(std::move(screens))
{
    setObjectName(QStringLiteral("ExternalNotchSizingSettings"));
    addRow(new SettingsFootnote(
        store(),
        QStringLiteral("Each external display remembers its own sizes. New displays start "
                       "Compact. These choices apply whenever that display is enabled above.")));
    m_noDisplays = new SettingsFootnote(
        store(),
        QStringLiteral(
            "Connect an external display to adjust its idle surface and Composer separately."));
    addRow(m_noDisplays);
    connect(&preferences, &PinwellPreferences::externalNotchSizingChanged, this,
            &ExternalNotchSizingSettings::showSizes);
    // Showing or hiding the notch changes no size, but showSizes also decides from it whether the
    // idle rows are visible.
    connect(&preferences, &PinwellPreferences::showNotchChanged, this,
            &ExternalNotchSizingSettings::showSizes);
    // Comes after m_noDisplays is set, because rebuildRows uses it. With no external display the
    // new list equals the empty m_displays, so nothing is rebuilt and the footnote stays as it was
    // added.
    refreshScreens();
}

void ExternalNotchSizingSettings::refreshScreens()
{
    // An empty std::function throws when called, so a missing source of displays counts as no
    // displays.
    const std::vector<NotchScreen> screens = m_screens ? m_screens() : std::vector<NotchScreen>{};
    QList<Listed> displays;
    for (const NotchScreen& screen : screens) {
        // A display without a number is not one the pill can be shown on.
        if (screen.number && !screen.isBuiltIn)
            displays.append({eavesly::notch_stableID(screen.screen), screen.screen.localizedName});
    }
    // The sizes are compared first because std::equal reads as many entries from m_displays as
    // displays has. Order and names count too: going from A, B to B, A, or renaming a display,
    // rebuilds the rows, while an unchanged list keeps the present widgets.
    if (displays.size() == m_displays.size() &&
        std::equal(
            displays.begin(), displays.end(), m_displays.begin(),
            [](const Listed& a, const Listed& b) { return a.id == b.id && a.name == b.name; }))
        return;
    m_displays = displays;
    rebuildRows();
}

void ExternalNotchSizingSettings::rebuildRows()
{
    // m_rows holds the dividers as well as the pickers, so this deletes them all; the two picker
    // lists point at the same widgets and are only cleared. Deletion is immediate, so this must
    // not run from a signal of one of these pickers. Their handlers only write preferences, and
    // the preference signals lead to showSizes, not here.
    qDeleteAll(m_rows);
    m_rows.clear();
    m_idleRows.clear();
    m_composerRows.clear();
    for (const Listed& display : m_displays) {
        auto* divider = new PinwellDivider;
        SettingsPickerRow* idle =
            displayRow(store(), QStringLiteral("{0} · Idle"), display.name, idleOptions());
        SettingsPickerRow* composer =
            displayRow(store(), QStringLiteral("{0} · Composer"), display.name, composerOptions());
        // A copy for the handlers, which outlive this loop: display refers into m_displays, and
        // the next changed list replaces that.
        const QString id = display.id;
        connect(&idle->menu(), &PinwellSelectionMenu::selectionChanged, this,
                [this, id](const QVariant& chosen) {
                    setIdle(id, names::valueOf<IdleNotchSize>(chosen));
                });
        connect(&composer->menu(), &PinwellSelectionMenu::selectionChanged, this,
                [this, id](const QVariant& chosen) {
                    setComposer(id, names::valueOf<NotchSize>(chosen));
                });
        for (QWidget* row : {static_cast<QWidget*>(divider), static_cast<QWidget*>(idle),
                             static_cast<QWidget*>(composer)}) {
            addRow(row);
            row->show(); // rows added while the window is open show at once
            m_rows.append(row);
        }
        m_idleRows.append(idle);
        m_composerRows.append(composer);
    }
    m_noDisplays->setVisible(m_displays.isEmpty());
    // The new pickers were made without a current value, so they are filled here once both lists
    // are complete.
    showSizes();
}

void ExternalNotchSizingSettings::showSizes()
{
    for (qsizetype i = 0; i < m_displays.size(); ++i) {
        const ExternalNotchSizing current = sizing(m_displays[i].id);
        m_idleRows[i]->show(names::name(current.idle), int(current.idle));
        // Only the idle size depends on the notch being shown; the composer row stays in either
        // case.
        m_idleRows[i]->setVisible(m_preferences.showNotch());
        m_composerRows[i]->show(names::name(current.composer), int(current.composer));
    }
}

ExternalNotchSizing ExternalNotchSizingSettings::sizing(const QString& id) const
{
    // value gives the default sizes for an unknown identifier without adding an entry to the map.
    return m_preferences.externalNotchSizing().value(id, ExternalNotchSizing{});
}

void ExternalNotchSizingSettings::setIdle(const QString& id, IdleNotchSize size)
{
    // The preferences take the map as a whole, so one entry is replaced in a copy and the rest go
    // back unchanged, those of displays not connected now included. A display stored as compact
    // idle and spacious composer becomes standard and spacious when standard is chosen here.
    ExternalNotchSizingMap map = m_preferences.externalNotchSizing();
    map.insert(id, {size, sizing(id).composer});
    m_preferences.setExternalNotchSizing(map);
}

void ExternalNotchSizingSettings::setComposer(const QString& id, NotchSize size)
{
    ExternalNotchSizingMap map = m_preferences.externalNotchSizing();
    // For a display with no entry yet, sizing supplies the default idle size, so the entry stored
    // is complete.
    map.insert(id, {sizing(id).idle, size});
    m_preferences.setExternalNotchSizing(map);
}

} // namespace pinwell
