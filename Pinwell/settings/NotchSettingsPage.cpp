/*
 * Builds the settings page for the notch and keeps its rows in step with the stored preferences. A
 * control only writes its preference; the preference's change signal then runs one of the show
 * functions, which read the stored values again and update the rows. A change made elsewhere
 * therefore reaches the page by the same path. The constructor builds the rows first, connects the
 * signals next and runs the show functions last, since they use the row pointers without a check.
 */
#include "Pinwell/settings/NotchSettingsPage.h"

#include "Pinwell/settings/NotchAnimationSettings.h"
#include "Pinwell/settings/NotchInteractionSettings.h"
#include "Pinwell/settings/NotchSettingNames.h"
#include "Pinwell/settings/SettingsDisclosure.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsPickerRow.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/settings/SettingsWriteThrottle.h"
#include "Pinwell/settings/WaysIn.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellDivider.h"

#include <QVBoxLayout>

namespace pinwell {

namespace names = notch_setting_names;

namespace {

// A picker whose menu sets one of the preferences' values; it shows the current value through
// `showSizes` and friends.
template <typename T, typename Write>
SettingsPickerRow* picker(QObject* owner, const LanguageStore& language, const QString& title,
                          QList<PinwellSelectionMenu::Option> options, Write write)
{
    // The row is created without its current value, so the caller must follow up with show().
    auto* row = new SettingsPickerRow(language, title, {}, true, std::move(options), {});
    // The menu hands back the int that option() stored, and valueOf() casts it to T, so T has to
    // be the enum the options were made from. The lambda keeps its own copy of write because it
    // runs long after this function has returned, and owner as the context ends the connection
    // when the page goes.
    QObject::connect(&row->menu(), &PinwellSelectionMenu::selectionChanged, owner,
                     [write](const QVariant& chosen) { write(names::valueOf<T>(chosen)); });
    return row;
}

} // namespace

// The throttle is built from m_services and not from the parameter, which has been moved from by
// then. This relies on m_services being declared before m_throttle in the class, because members
// are initialised in the order of declaration.
NotchSettingsPage::NotchSettingsPage(const LanguageStore& language, Services services,
                                     QWidget* parent)
    : SettingsPage(language, QStringLiteral("Notch"),
                   QStringLiteral("Choose how Pinwell feels and how much space it uses."), parent),
      m_services(std::move(services)),
      m_throttle(std::make_unique<SettingsWriteThrottle>(m_services.preferences, m_services.clock))
{
    setObjectName(QStringLiteral("NotchSettingsPage"));
    PinwellPreferences& preferences = m_services.preferences;
    // Has to come before the connections and the show calls below: it creates m_fullScreen, which
    // receives one of the signals, and the rows that the show functions fill.
    addContent(notchGroup());
    m_externalSizes = new ExternalNotchSizingSettings(store(), preferences, m_services.screens);
    addContent(m_externalSizes);
    m_animation = new NotchAnimationSettings(store(), preferences, m_services.clock);
    addContent(m_animation);
    m_interaction = new NotchInteractionSettings(store(), preferences, *m_throttle);
    addContent(m_interaction);

    // showNotch matters twice: it is part of the appearance choice, and it decides which groups
    // are visible. The two signals after it affect the appearance only.
    connect(&preferences, &PinwellPreferences::showNotchChanged, this, [this] {
        showAppearance();
        showNotchRows();
    });
    connect(&preferences, &PinwellPreferences::autoHideNotchChanged, this,
            &NotchSettingsPage::showAppearance);
    connect(&preferences, &PinwellPreferences::showTrayChanged, this,
            &NotchSettingsPage::showAppearance);
    // The loop variable has a single type, so a signal can join this list only if its signature
    // matches the others. Whichever one fires, showSizes() reads all four values again.
    for (auto signal :
         {&PinwellPreferences::notchPlacementChanged, &PinwellPreferences::idleNotchSizeChanged,
          &PinwellPreferences::notchDisplayModeChanged, &PinwellPreferences::notchSizeChanged})
        connect(&preferences, signal, this, &NotchSettingsPage::showSizes);
    connect(&preferences, &PinwellPreferences::showInFullScreenChanged, m_fullScreen,
            &SettingsToggleRow::refresh);
    // The signals report later changes only, so the state at opening is filled in here.
    showAppearance();
    showNotchRows();
    showSizes();
}

// Defined here because the header only forward-declares SettingsWriteThrottle, and the unique_ptr
// needs the complete type to delete it.
NotchSettingsPage::~NotchSettingsPage() = default;

// Creates the rows of the first group and stores the pointers the show functions use. The lambdas
// capture a reference to the preferences object itself, not to this function's local name for it,
// so they stay valid after the return as long as the preferences outlive the page.
QWidget* NotchSettingsPage::notchGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    // The options are left empty because they depend on the tray and the stored choice;
    // showAppearance() fills them.
    m_appearance = picker<PinwellAppearance>(
        this, store(), QStringLiteral("How Pinwell appears"), {},
        [&preferences](PinwellAppearance appearance) { preferences.setAppearance(appearance); });
    m_appearanceNote = new SettingsFootnote(store(), {});
    // Always created; showAppearance() decides whether it is seen.
    m_noTray = new SettingsStatusRow(store(), Hugeicon::warning,
                                     QStringLiteral("This desktop has no system tray."), false);
    m_noTray->setObjectName(QStringLiteral("NoSystemTray"));

    m_placement =
        picker<eavesly::NotchPlacement>(this, store(), QStringLiteral("Position"),
                                        {names::option(eavesly::NotchPlacement::top),
                                         names::option(eavesly::NotchPlacement::bottom)},
                                        [&preferences](eavesly::NotchPlacement placement) {
                                            preferences.setNotchPlacement(placement);
                                        });
    m_idleSize = picker<IdleNotchSize>(
        this, store(), QStringLiteral("Built-in idle size"),
        {names::option(IdleNotchSize::compact), names::option(IdleNotchSize::standard)},
        [&preferences](IdleNotchSize size) { preferences.setIdleNotchSize(size); });
    m_displayMode = picker<NotchDisplayMode>(
        this, store(), QStringLiteral("Show notch on"),
        {names::option(NotchDisplayMode::main), names::option(NotchDisplayMode::external),
         names::option(NotchDisplayMode::all)},
        [&preferences](NotchDisplayMode mode) { preferences.setNotchDisplayMode(mode); });
    // One container for these rows and their dividers, so that showNotchRows() can hide them with
    // a single call. The Composer size and full-screen rows are kept outside it and stay reachable
    // when the notch is off.
    m_notchRows = new QWidget;
    auto* rows = new QVBoxLayout(m_notchRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    rows->addWidget(new PinwellDivider);
    rows->addWidget(m_placement);
    rows->addWidget(new PinwellDivider);
    rows->addWidget(m_idleSize);
    rows->addWidget(new SettingsFootnote(
        store(),
        QStringLiteral("The built-in display, or the main display when there is none, uses this "
                       "size. External displays have separate size controls below.")));
    rows->addWidget(new PinwellDivider);
    rows->addWidget(m_displayMode);

    // Starts without options, since showSizes() has to know the stored size before it can list
    // them.
    m_composerSize =
        picker<NotchSize>(this, store(), QStringLiteral("Built-in Composer size"), {},
                          [&preferences](NotchSize size) { preferences.setNotchSize(size); });
    // The row is given a getter as well as a setter, so refresh() needs no value passed to it.
    m_fullScreen =
        new SettingsToggleRow(store(), QStringLiteral("Show over full-screen apps"),
                              QStringLiteral("Keeps Pinwell available over full-screen apps."),
                              {[&preferences] { return preferences.showInFullScreen(); },
                               [&preferences](bool on) { preferences.setShowInFullScreen(on); }});
    m_more = new SettingsDisclosure(store(), QStringLiteral("Composer and full-screen settings"));
    m_more->addRow(new PinwellDivider);
    m_more->addRow(m_composerSize);
    m_more->addRow(new PinwellDivider);
    m_more->addRow(m_fullScreen);

    auto* group = new SettingsGroup(store(), QStringLiteral("Notch and system tray"));
    group->setObjectName(QStringLiteral("NotchAndSystemTray"));
    group->addRow(m_appearance);
    group->addRow(m_appearanceNote);
    group->addRow(m_noTray);
    group->addRow(m_notchRows);
    group->addRow(m_more);
    return group;
}

// The tray-only choice is offered only where a tray can show the icon: choosing it on a desktop
// without one would leave nothing on screen to reach the program by. A stored choice stays
// listed while it is current.
void NotchSettingsPage::showAppearance()
{
    const PinwellPreferences& preferences = m_services.preferences;
    // Read once, so that the name, the selected entry and the footnote below describe the same
    // choice.
    const PinwellAppearance current = preferences.appearance();
    // With no callback set, a tray is assumed to exist and the warning row stays hidden.
    const bool trayAvailable = !m_services.trayAvailable || m_services.trayAvailable();
    QList<PinwellSelectionMenu::Option> options{names::option(PinwellAppearance::visible),
                                                names::option(PinwellAppearance::autoHide)};
    // Choosing it turns the tray icon on; the pill may then go only where the icon can show.
    if (!WaysIn{true, preferences.showNotch(), trayAvailable}.notchLocked())
        options.append(names::option(PinwellAppearance::trayOnly));
    // The whole list is replaced on each call, because the tray entry can come or go between two
    // calls. The current value is shown after that, against the new list.
    m_appearance->menu().setOptions(options);
    m_appearance->show(names::name(current), int(current));
    m_appearanceNote->setSourceText(names::footnote(current));
    m_noTray->setVisible(!trayAvailable);
}

// Only showNotch counts here, so switching between a visible and an auto-hiding notch leaves these
// rows in place. The external display sizes are not touched and stay on the page either way.
void NotchSettingsPage::showNotchRows()
{
    const bool shown = m_services.preferences.showNotch();
    m_notchRows->setVisible(shown);
    m_animation->setVisible(shown);
    m_interaction->setVisible(shown);
}

void NotchSettingsPage::showSizes()
{
    const PinwellPreferences& preferences = m_services.preferences;
    // Each row gets the text to display and the same int that option() puts in the menu entry for
    // that value.
    m_placement->show(names::name(preferences.notchPlacement()), int(preferences.notchPlacement()));
    m_idleSize->show(names::name(preferences.idleNotchSize()), int(preferences.idleNotchSize()));
    m_displayMode->show(names::name(preferences.notchDisplayMode()),
                        int(preferences.notchDisplayMode()));
    // Compact is offered only while it is the stored size; once another is chosen it is gone.
    const NotchSize size = preferences.notchSize();
    // With compact stored the menu lists Compact, Default, Wide and Extra Wide. Choosing Wide
    // fires notchSizeChanged, which runs this again and leaves the last three.
    QList<PinwellSelectionMenu::Option> sizes;
    if (size == NotchSize::compact)
        sizes.append(names::option(NotchSize::compact));
    sizes << names::option(NotchSize::standard) << names::option(NotchSize::spacious)
          << names::option(NotchSize::extraWide);
    m_composerSize->menu().setOptions(sizes);
    m_composerSize->show(names::name(size), int(size));
}

// Tray availability has no change signal connected on this page, unlike the preferences, so it is
// asked for again at each show.
void NotchSettingsPage::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    showAppearance(); // a tray host may have started or stopped since
}

} // namespace pinwell
