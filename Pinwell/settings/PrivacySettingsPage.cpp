/*
 * Builds the privacy page: the place trail, link previews, browser awareness, folder access,
 * exclusions, data use and the person's own data. Parts of it are ready-made widgets; the others
 * are built here from rows whose lambdas reach the services passed in. State that can change while
 * the page is open goes through three show functions, for accessibility, browser access and the
 * cue count, which run once while the groups are built and again on the matching signals. The page
 * keeps its own copy of the webpage recognition setting and reports changes to it through an
 * action.
 */
#include "Pinwell/settings/PrivacySettingsPage.h"

#include "Pinwell/context/BrowserContextAccess.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/settings/BacktrailSettings.h"
#include "Pinwell/settings/FolderAccessSettings.h"
#include "Pinwell/settings/IgnoredApplicationsSettings.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/settings/SettingsValueRow.h"
#include "Pinwell/settings/WebsiteExclusionSettings.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Platform/AccessibilitySwitch.h"
#include "Platform/UserDefaults.h"

#include <QLayout>

namespace pinwell {

namespace {

// Text and icon travel together, so that a state cannot be shown with another state's icon.
struct PageAccessLine {
    QString text;
    Hugeicon icon;
};

// Only full access gets the confirmed icon. There is no default case: unsupported, and any value
// without a case of its own, ends at the last return.
PageAccessLine pageAccessLine(BrowserContextAccessState state)
{
    switch (state) {
    case BrowserContextAccessState::notBrowser:
        return {QStringLiteral("Open a browser to check page access"), Hugeicon::about};
    case BrowserContextAccessState::disabled:
        return {QStringLiteral("Webpage recognition is off"), Hugeicon::about};
    case BrowserContextAccessState::full:
        return {QStringLiteral("Active page title and URL are available"), Hugeicon::confirmed};
    case BrowserContextAccessState::titleOnly:
        return {QStringLiteral("Only the active window title is available"), Hugeicon::about};
    case BrowserContextAccessState::permissionDenied:
        return {QStringLiteral("Browser permission is not enabled"), Hugeicon::about};
    case BrowserContextAccessState::unsupported:
        break;
    }
    return {QStringLiteral("This browser does not expose its active page URL"), Hugeicon::about};
}

} // namespace

// m_deepBrowserContext is read through m_services.defaults, because the services parameter has
// already been moved from. This relies on m_services being declared before it in the class, as
// members are initialized in declaration order.
PrivacySettingsPage::PrivacySettingsPage(const LanguageStore& language, Services services,
                                         QWidget* parent)
    : SettingsPage(language, QStringLiteral("Privacy"),
                   QStringLiteral("Pinwell is local-first and observes only what you enable."),
                   parent),
      m_services(std::move(services)),
      m_deepBrowserContext(storedDeepBrowserContext(m_services.defaults))
{
    setObjectName(QStringLiteral("PrivacySettingsPage"));
    addContent(new BacktrailSettings(store(), m_services.defaults, m_services.clearPlaceTrail));
    addContent(linkPreviewsGroup());
    addContent(browserAwarenessGroup());
    addContent(new FolderAccessSettings(store(), m_services.folderAccess));
    addContent(
        new IgnoredApplicationsSettings(store(), m_services.preferences, m_services.applications));
    addContent(new WebsiteExclusionSettings(store(), m_services.preferences,
                                            m_services.model.cues().clock()));
    addContent(dataUseGroup());
    addContent(yourDataGroup());
}

QWidget* PrivacySettingsPage::linkPreviewsGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    LinkPreviews& previews = m_services.model.previews();
    auto* fetch = new SettingsToggleRow(
        store(), QStringLiteral("Fetch previews for new Link cues"),
        QStringLiteral("Save a local title and available images after a link is saved. Existing "
                       "links are not fetched automatically."),
        {[&preferences] { return preferences.automaticLinkPreviews(); },
         [&preferences, &previews](bool on) {
             // The setting is stored before the running fetches are cancelled, so it already reads
             // as off while the cancelling goes on. Turning it on starts nothing here.
             preferences.setAutomaticLinkPreviews(on);
             if (!on)
                 previews.cancelLinkPreviewFetches();
         }});
    connect(&preferences, &PinwellPreferences::automaticLinkPreviewsChanged, fetch,
            &SettingsToggleRow::refresh);
    auto* group = new SettingsGroup(store(), QStringLiteral("Link Previews"));
    group->addRow(fetch);
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral(
            "Fetching contacts the website and public image hosts. No browser cookies or account "
            "credentials are sent. Saved previews remain available offline. You can also request "
            "an "
            "individual preview in Details.")));
    return group;
}

// Creates the status rows, the button and the note first, then fills them through the two show
// functions, and only afterwards puts them into the group in their visible order.
QWidget* PrivacySettingsPage::browserAwarenessGroup()
{
    m_accessibility = new SettingsStatusRow(store(), Hugeicon::warning, {}, true);
    m_accessibility->setObjectName(QStringLiteral("AccessibilityStatus"));
    auto* enable = new PinwellButton(store(), QStringLiteral("Enable Accessibility"),
                                     PinwellSecondaryButtonStyle{true});
    // Kept as a member because showAccessibility shows and hides the button later.
    m_enableAccessibility = enable;
    connect(enable, &QAbstractButton::clicked, this, [this] {
        if (!m_services.accessibilitySwitch)
            return;
        // Set before turnOn(), so that an isOnChanged signal sent during that call already finds
        // it and showAccessibility can reveal the restart note.
        m_turnedOnHere = true;
        m_services.accessibilitySwitch->turnOn();
    });
    m_restartNote = new SettingsFootnote(
        store(),
        QStringLiteral(
            "Applications started before accessibility was turned on, such as browsers, show their "
            "pages only after they restart. The desktop may turn accessibility off at the next "
            "login; Pinwell turns it on again when it starts."));
    m_restartNote->setObjectName(QStringLiteral("AccessibilityRestartNote"));
    // The switch is optional. Without it there is no signal to follow, and accessibilityIsOn
    // reports off.
    if (m_services.accessibilitySwitch)
        connect(m_services.accessibilitySwitch, &platform::AccessibilitySwitch::isOnChanged, this,
                &PrivacySettingsPage::showAccessibility);

    m_pageAccess = new SettingsStatusRow(store(), Hugeicon::about, {}, false);
    m_pageAccess->setObjectName(QStringLiteral("PageAccess"));
    connect(&m_services.model.browserAccess(), &BrowserContextAccess::browserContextAccessChanged,
            this, &PrivacySettingsPage::showBrowserAccess);
    // Both rows were created with empty text. These calls need the rows, the button and the note
    // to exist, so they cannot move further up.
    showBrowserAccess();
    showAccessibility();

    auto* recognize = new SettingsToggleRow(
        store(), QStringLiteral("Recognize webpages"),
        QStringLiteral("Lets Pinwell remember things for specific pages and websites."),
        {[this] { return m_deepBrowserContext; },
         [this](bool on) {
             // The page's copy changes first, since the switch's getter and showAccessibility both
             // read it.
             m_deepBrowserContext = on;
             // Turning recognition on asks for accessibility when it is off.
             if (on && !accessibilityIsOn())
                 m_turnedOnHere = true;
             if (m_services.actions.onDeepBrowserContextChanged)
                 m_services.actions.onDeepBrowserContextChanged(on);
             // Called directly because the Enable button also depends on recognition, which can
             // change while accessibility does not. Turning recognition off with accessibility
             // off, for example, has to hide the button although no isOnChanged signal comes.
             showAccessibility();
         }});
    auto* group = new SettingsGroup(store(), QStringLiteral("Browser Awareness"));
    group->addRow(m_accessibility);
    group->addRow(enable);
    group->layout()->setAlignment(enable, Qt::AlignLeading);
    group->addRow(m_restartNote);
    group->addRow(new PinwellDivider);
    group->addRow(m_pageAccess);
    group->addRow(new PinwellDivider);
    group->addRow(recognize);
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral("Accessibility is used only to recognize the app, window, or browser page "
                       "you’re using: its title and address, never the page contents.")));
    return group;
}

// These rows are fixed statements with nothing to refresh, so none of them is kept in a member.
QWidget* PrivacySettingsPage::dataUseGroup()
{
    auto* group = new SettingsGroup(store(), QStringLiteral("Data Use"));
    const std::pair<const char*, const char*> rows[] = {
        {"Storage", "Local on this computer"},
        {"Screen Recording", "Never used"},
        {"Clipboard", "Only when you paste"},
        {"Cue data", "Never uploaded"},
    };
    for (const auto& [label, value] : rows) {
        group->addRow(new SettingsValueRow(store(), QString::fromUtf8(label),
                                           QString::fromUtf8(value), false));
        // A divider follows the last row too, where it separates the table from the footnote.
        group->addRow(new PinwellDivider);
    }
    group->addRow(new SettingsFootnote(
        store(),
        QStringLiteral("Pinwell keeps place information, what you leave and file references "
                       "locally on this computer. Update checks may use the network; cue data "
                       "never does.")));
    return group;
}

// Builds the cue count, the optional backup area and the delete button. The backup area comes from
// a factory, so this page needs to know nothing about it beyond its being a widget.
QWidget* PrivacySettingsPage::yourDataGroup()
{
    CueOperations& cues = m_services.model.cues();
    m_savedCues = new SettingsValueRow(store(), QStringLiteral("Saved cues"), {}, true);
    m_savedCues->setObjectName(QStringLiteral("SavedCues"));
    connect(&cues, &CueOperations::continuationsChanged, this, &PrivacySettingsPage::showCueCount);
    // The count is written in the language's digits.
    connect(&store(), &LanguageStore::selectionChanged, this, &PrivacySettingsPage::showCueCount);
    showCueCount();

    auto* group = new SettingsGroup(store(), QStringLiteral("Your Data"));
    group->addRow(m_savedCues);
    if (m_services.makeCueDataArea) {
        QWidget* area = m_services.makeCueDataArea();
        // The signal below reports only later changes, so a recovery that is already running when
        // the page is built has to be taken into account here.
        area->setEnabled(!cues.isCueRecoveryBusy());
        // The area is the connection's context object, so the lambda is disconnected when the area
        // is destroyed and cannot touch a dead widget.
        connect(&cues, &CueOperations::isCueRecoveryBusyChanged, area,
                [area, &cues] { area->setEnabled(!cues.isCueRecoveryBusy()); });
        group->addRow(new PinwellDivider);
        group->addRow(area);
    }
    group->addRow(new PinwellDivider);
    auto* deleteAll = new PinwellButton(store(), QStringLiteral("Delete All Cues…"),
                                        PinwellSecondaryButtonStyle{true});
    // Nothing is deleted by the click itself; it hands over to the confirmation callback, and does
    // nothing if none was given.
    connect(deleteAll, &QAbstractButton::clicked, this, [this] {
        if (m_services.confirmDeleteAll)
            m_services.confirmDeleteAll();
    });
    group->addRow(deleteAll);
    group->layout()->setAlignment(deleteAll, Qt::AlignLeading);
    return group;
}

bool PrivacySettingsPage::accessibilityIsOn() const
{
    return m_services.accessibilitySwitch && m_services.accessibilitySwitch->isOn();
}

// Derives everything from two facts, whether accessibility is on and whether recognition is on,
// plus m_turnedOnHere. With recognition on and accessibility off, the row warns and the Enable
// button shows. After a click that succeeds, the row confirms, the button goes and the restart
// note appears. If accessibility was on from the start, the note stays hidden.
void PrivacySettingsPage::showAccessibility()
{
    const bool on = accessibilityIsOn();
    m_accessibility->setIcon(on ? Hugeicon::confirmed : Hugeicon::warning);
    m_accessibility->setText(on ? QStringLiteral("Accessibility is on")
                                : QStringLiteral("Accessibility is off"));
    m_accessibility->setEmphasized(!on);
    m_enableAccessibility->setVisible(m_deepBrowserContext && !on);
    m_restartNote->setVisible(on && m_turnedOnHere);
}

// The switch may have changed while the page was away; the answer arrives without waiting.
void PrivacySettingsPage::showEvent(QShowEvent* event)
{
    SettingsPage::showEvent(event);
    // Nothing is redrawn here, as a changed state reaches showAccessibility through isOnChanged.
    if (m_services.accessibilitySwitch)
        m_services.accessibilitySwitch->read();
}

// Shows the access state last reported by the model and requests no new one. It runs once during
// building and then on browserContextAccessChanged.
void PrivacySettingsPage::showBrowserAccess()
{
    const PageAccessLine line =
        pageAccessLine(m_services.model.browserAccess().browserContextAccess());
    m_pageAccess->setText(line.text);
    m_pageAccess->setIcon(line.icon);
}

// Counts afresh on each call instead of adjusting a stored number, so a missed or repeated signal
// cannot make the count drift.
void PrivacySettingsPage::showCueCount()
{
    m_savedCues->setValue(
        localizedDigits(m_services.model.cues().continuations().size(), 1, store()));
}

} // namespace pinwell
