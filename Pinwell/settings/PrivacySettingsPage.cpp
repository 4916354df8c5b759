#include "Pinwell/settings/PrivacySettingsPage.h"

#include "Pinwell/notch-model/NotchViewModel.h"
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
#include "Platform/UserDefaults.h"

#include <QLayout>

namespace pinwell {

namespace {

struct PageAccessLine {
    QString text;
    Hugeicon icon;
};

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

PrivacySettingsPage::PrivacySettingsPage(Services services, QWidget* parent)
    : SettingsPage(QStringLiteral("Privacy"),
                   QStringLiteral("Pinwell is local-first and observes only what you enable."),
                   parent),
      m_services(std::move(services)),
      m_deepBrowserContext(storedDeepBrowserContext(m_services.defaults))
{
    setObjectName(QStringLiteral("PrivacySettingsPage"));
    addContent(new BacktrailSettings(m_services.defaults, m_services.clearPlaceTrail));
    addContent(linkPreviewsGroup());
    addContent(browserAwarenessGroup());
    addContent(new FolderAccessSettings(m_services.folderAccess));
    addContent(new IgnoredApplicationsSettings(m_services.preferences, m_services.applications));
    addContent(new WebsiteExclusionSettings(m_services.preferences));
    addContent(dataUseGroup());
    addContent(yourDataGroup());
}

bool PrivacySettingsPage::storedDeepBrowserContext(const platform::UserDefaults& defaults)
{
    return defaults.boolValue(deepBrowserContextKey).value_or(false) ||
           defaults.boolValue(windowTitleMatchingKey).value_or(false);
}

QWidget* PrivacySettingsPage::linkPreviewsGroup()
{
    PinwellPreferences& preferences = m_services.preferences;
    NotchViewModel& model = m_services.model;
    auto* fetch = new SettingsToggleRow(
        QStringLiteral("Fetch previews for new Link cues"),
        QStringLiteral("Save a local title and available images after a link is saved. Existing "
                       "links are not fetched automatically."),
        {[&preferences] { return preferences.automaticLinkPreviews(); },
         [&preferences, &model](bool on) {
             preferences.setAutomaticLinkPreviews(on);
             if (!on)
                 model.cancelLinkPreviewFetches();
         }});
    connect(&preferences, &PinwellPreferences::automaticLinkPreviewsChanged, fetch,
            &SettingsToggleRow::refresh);
    auto* group = new SettingsGroup(QStringLiteral("Link Previews"));
    group->addRow(fetch);
    group->addRow(new SettingsFootnote(QStringLiteral(
        "Fetching contacts the website and public image hosts. No browser cookies or account "
        "credentials are sent. Saved previews remain available offline. You can also request an "
        "individual preview in Details.")));
    return group;
}

QWidget* PrivacySettingsPage::browserAwarenessGroup()
{
    m_pageAccess = new SettingsStatusRow(Hugeicon::about, {}, false);
    m_pageAccess->setObjectName(QStringLiteral("PageAccess"));
    connect(&m_services.model, &NotchViewModel::browserContextAccessChanged, this,
            &PrivacySettingsPage::showBrowserAccess);
    showBrowserAccess();

    auto* recognize = new SettingsToggleRow(
        QStringLiteral("Recognize webpages"),
        QStringLiteral("Lets Pinwell remember things for specific pages and websites."),
        {[this] { return m_deepBrowserContext; },
         [this](bool on) {
             m_deepBrowserContext = on;
             if (m_services.actions.onDeepBrowserContextChanged)
                 m_services.actions.onDeepBrowserContextChanged(on);
         }});
    auto* group = new SettingsGroup(QStringLiteral("Browser Awareness"));
    group->addRow(m_pageAccess);
    group->addRow(new PinwellDivider);
    group->addRow(recognize);
    group->addRow(new SettingsFootnote(
        QStringLiteral("Accessibility is used only to recognize the app, window, or browser page "
                       "you’re using: its title and address, never the page contents.")));
    return group;
}

QWidget* PrivacySettingsPage::dataUseGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Data Use"));
    const std::pair<const char*, const char*> rows[] = {
        {"Storage", "Local on this computer"},
        {"Screen Recording", "Never used"},
        {"Clipboard", "Only when you paste"},
        {"Cue data", "Never uploaded"},
    };
    for (const auto& [label, value] : rows) {
        group->addRow(
            new SettingsValueRow(QString::fromUtf8(label), QString::fromUtf8(value), false));
        group->addRow(new PinwellDivider);
    }
    group->addRow(new SettingsFootnote(
        QStringLiteral("Pinwell keeps place information, what you leave and file references "
                       "locally on this computer. Update checks may use the network; cue data "
                       "never does.")));
    return group;
}

QWidget* PrivacySettingsPage::yourDataGroup()
{
    NotchViewModel& model = m_services.model;
    m_savedCues = new SettingsValueRow(QStringLiteral("Saved cues"), {}, false);
    m_savedCues->setObjectName(QStringLiteral("SavedCues"));
    connect(&model, &NotchViewModel::continuationsChanged, this,
            &PrivacySettingsPage::showCueCount);
    showCueCount();

    auto* group = new SettingsGroup(QStringLiteral("Your Data"));
    group->addRow(m_savedCues);
    if (m_services.makeCueDataArea) {
        QWidget* area = m_services.makeCueDataArea();
        area->setEnabled(!model.isCueRecoveryBusy());
        connect(&model, &NotchViewModel::isCueRecoveryBusyChanged, area,
                [area, &model] { area->setEnabled(!model.isCueRecoveryBusy()); });
        group->addRow(new PinwellDivider);
        group->addRow(area);
    }
    group->addRow(new PinwellDivider);
    auto* deleteAll =
        new PinwellButton(QStringLiteral("Delete All Cues…"), PinwellSecondaryButtonStyle{true});
    connect(deleteAll, &QAbstractButton::clicked, this, [this] {
        if (m_services.confirmDeleteAll)
            m_services.confirmDeleteAll();
    });
    group->addRow(deleteAll);
    group->layout()->setAlignment(deleteAll, Qt::AlignLeading);
    return group;
}

void PrivacySettingsPage::showBrowserAccess()
{
    const PageAccessLine line = pageAccessLine(m_services.model.browserContextAccess());
    m_pageAccess->setText(line.text);
    m_pageAccess->setIcon(line.icon);
}

void PrivacySettingsPage::showCueCount()
{
    m_savedCues->setValue(QString::number(m_services.model.continuations().size()));
}

} // namespace pinwell
