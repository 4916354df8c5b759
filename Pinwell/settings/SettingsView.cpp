/*
 * Assembles the settings window and keeps it in step with the router, the language store, the cue
 * controller and the save status. The constructor builds the sidebar, the page area and the banner
 * slot, connects the signals, then calls showSelection and showOperationError itself to show the
 * starting state. A click in the sidebar changes the router's selection and nothing else; the
 * router's signal then brings showSelection, which builds a missing page, shows it and hides the
 * rest. Pages get their dependencies from m_services, partly as callbacks that hold pointers to
 * those services, so the services have to outlive the pages.
 */
#include "Pinwell/settings/SettingsView.h"

#include "Eavesly/ScreenProvider.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/SaveStatus.h"
#include "Pinwell/services/SoundPlaybackService.h"
#include "Pinwell/settings/AboutSettingsPage.h"
#include "Pinwell/settings/CueDataSettingsView.h"
#include "Pinwell/settings/GeneralSettingsPage.h"
#include "Pinwell/settings/NotchSettingsPage.h"
#include "Pinwell/settings/NotificationsSettingsPage.h"
#include "Pinwell/settings/PrivacySettingsPage.h"
#include "Pinwell/settings/ProgramHomePage.h"
#include "Pinwell/settings/SettingsConfirmation.h"
#include "Pinwell/settings/SettingsRouter.h"
#include "Pinwell/settings/SettingsSidebarRow.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/settings/ShortcutSettingsPage.h"
#include "Pinwell/settings/UpdatesSettingsView.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Platform/AccessibilitySwitch.h"
#include "Platform/Clock.h"
#include "Platform/ShortcutKeyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSystemTrayIcon>

namespace pinwell {
namespace {

// The sidebar's glass card, inset by its 10 pixels of padding.
class SettingsSidebar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // In the 260 pixel wide sidebar the card runs from x = 10 to x = 250. The column's margins
        // are 20, so 10 pixels stay free between the card's edge and the rows.
        controls::fillPath(
            painter, controls::continuousRoundedRect(QRectF(rect()).adjusted(10, 10, -10, -10), 16),
            PinwellPalette::grey071());
    }
};

// A keyboard that is never taken from other clients.
class UnheldKeyboard final : public platform::ShortcutKeyboard {
public:
    bool grab(QWindow&) override { return false; }
    void release() override {}
    bool isGrabbed() const override { return false; }
    // With no key to offer, a recorder falls back on the key the event itself reports.
    std::optional<Qt::Key> unmodifiedKey(quint32) const override { return std::nullopt; }
};

// Used by the plain page at the end of makePage, for a section that gets no page of its own there.
QString subtitle(PinwellSettingsSection section)
{
    switch (section) {
    case PinwellSettingsSection::general:
        return QStringLiteral("Choose where Pinwell appears and when it starts.");
    case PinwellSettingsSection::notifications:
        return QStringLiteral(
            "Choose the feedback Pinwell gives when you leave something or it returns.");
    case PinwellSettingsSection::notch:
        return QStringLiteral("Choose how Pinwell feels and how much space it uses.");
    case PinwellSettingsSection::shortcuts:
        return QStringLiteral("Quick ways to leave something or find your cues.");
    case PinwellSettingsSection::privacy:
        return QStringLiteral("Pinwell is local-first and observes only what you enable.");
    case PinwellSettingsSection::updates:
        return {};
    case PinwellSettingsSection::about:
        return QStringLiteral("Leave something where you’ll need it.");
    }
    // Reached when the value is none of the listed sections; it also gives the function a return
    // on every path.
    return {};
}

} // namespace

SettingsView::SettingsView(Services services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("SettingsView"));
    // The sidebar takes 260 of the 760 pixels, which leaves the page area 500 at the smallest
    // size.
    setMinimumSize(760, 560);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PinwellPalette::black());
    setPalette(palette);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(makeSidebar());

    auto* pages = new QWidget;
    pages->setObjectName(QStringLiteral("SettingsPages"));
    m_pageStack = new QVBoxLayout(pages);
    m_pageStack->setContentsMargins(28, 28, 28, 28);
    // Pages sit at the top, as tall as their wrapped text needs (an aligned layout would size
    // them by their width hint instead), with the space below them left empty.
    m_pageStack->addStretch();
    // The area and the sidebar are made without a parent. They get this view as parent when their
    // row joins the column below, since the column is already installed on the view.
    m_pageArea = new QScrollArea;
    m_pageArea->setFrameShape(QFrame::NoFrame);
    // No horizontal bar is needed, because the resizable content follows the viewport's width and
    // the text wraps instead.
    m_pageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hiding the bar does not stop the scrolling: the wheel still works, and showSelection still
    // moves the hidden bar to the top.
    m_pageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageArea->setWidgetResizable(true);
    m_pageArea->setPalette(palette);
    m_pageArea->viewport()->setAutoFillBackground(true);
    m_pageArea->setWidget(pages);
    row->addWidget(m_pageArea, 1);
    column->addLayout(row, 1);
    m_bannerSlot = new QVBoxLayout;
    m_bannerSlot->setContentsMargins(16, 0, 16, 12);
    column->addLayout(m_bannerSlot);

    connect(&m_services.router, &SettingsRouter::selectionChanged, this,
            &SettingsView::showSelection);
    connect(&m_services.language, &LanguageStore::selectionChanged, this, &SettingsView::relabel);
    // The banner is built with the retry action as it stands at that moment, so a change of the
    // saving state has to rebuild it just as a change of the error does.
    connect(&m_services.model.cues(), &CueOperations::operationErrorChanged, this,
            &SettingsView::showOperationError);
    connect(&m_services.model.saving(), &SaveStatus::isSavingChanged, this,
            &SettingsView::showOperationError);
    followAccessibility();
    PinwellLanguageEnvironment::apply(this, m_services.language);
    // The signals report changes from now on, so the selection and the error that already exist
    // are shown by hand. Without these calls the page area would stay empty until the first change
    // of section.
    showSelection();
    showOperationError();
}

// Trust is followed as the session reports it, and read again (without waiting) whenever the
// window comes to the front or another section is chosen. Once it is granted while webpage
// recognition is on, recognition is applied again now that it can work.
void SettingsView::followAccessibility()
{
    platform::AccessibilitySwitch* accessibility = m_services.system.accessibilitySwitch;
    // Without a switch on this desktop there is nothing to follow, and none of the connections
    // below are made.
    if (!accessibility)
        return;
    connect(accessibility, &platform::AccessibilitySwitch::isOnChanged, this, [this](bool on) {
        // The action is tested before the call because calling an empty std::function throws.
        // Losing the trust applies nothing here; only a change to on does.
        if (on && deepBrowserContextEnabled() && m_services.actions.onDeepBrowserContextChanged)
            m_services.actions.onDeepBrowserContextChanged(true);
    });
    // The lambda keeps the pointer itself, so it stays valid after this method returns. Having the
    // view as context ends both connections when the view is destroyed.
    const auto read = [accessibility] { accessibility->read(); };
    connect(&m_services.router, &SettingsRouter::selectionChanged, this, read);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [read](Qt::ApplicationState state) {
                // Going to the background also reports a state change; it is skipped, as the trust
                // matters again on return.
                if (state == Qt::ApplicationActive)
                    read();
            });
}

bool SettingsView::deepBrowserContextEnabled() const
{
    // The cast gives null in two cases: the Privacy page has not been built yet, or its section
    // got the plain page because a service was missing. Both fall through to the stored value.
    if (auto* privacy =
            qobject_cast<PrivacySettingsPage*>(m_pages.value(PinwellSettingsSection::privacy)))
        return privacy->deepBrowserContextEnabled();
    // With no stored settings the answer is false, so a granted trust then applies nothing.
    return m_services.system.defaults && storedDeepBrowserContext(*m_services.system.defaults);
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Read here as well, because a window shown while the application is already active brings no
    // change of application state.
    if (m_services.system.accessibilitySwitch)
        m_services.system.accessibilitySwitch->read();
}

QWidget* SettingsView::makeSidebar()
{
    auto* sidebar = new SettingsSidebar;
    sidebar->setObjectName(QStringLiteral("SettingsSidebar"));
    sidebar->setFixedWidth(260);
    auto* column = new QVBoxLayout(sidebar);
    // The rows are 220 pixels wide, 260 less a margin of 20 on either side. The larger margin at
    // the top starts the heading 40 pixels below the card's upper edge.
    column->setContentsMargins(20, 50, 20, 20);
    column->setSpacing(4);
    auto* heading = new SettingsText(m_services.language, QStringLiteral("Settings"),
                                     PinwellTextStyle::metadataMedium, PinwellPalette::grey600());
    column->addWidget(heading);
    column->addSpacing(6);
    // The rows stand in the order allCases gives, and m_rows keeps them by section for the
    // highlighting, the relabelling and sidebarRow.
    for (PinwellSettingsSection section : allCases<PinwellSettingsSection>()) {
        auto* row = new SettingsSidebarRow(section, m_services.language);
        // The click does not mark the row itself. The highlight follows the router's signal, so it
        // also moves when something other than the sidebar changes the selection. The section is
        // captured by value, as the loop variable is gone when the click comes.
        connect(row, &QAbstractButton::clicked, this,
                [router = &m_services.router, section] { router->setSelection(section); });
        column->addWidget(row);
        m_rows.insert(section, row);
    }
    column->addStretch();
    return sidebar;
}

// Makes a new page on every call; showSelection keeps the result so that a section is built once.
// A section whose needed services are missing falls through the tests to the plain page at the
// end, for example Updates without an update model.
QWidget* SettingsView::makePage(PinwellSettingsSection section)
{
    if (section == PinwellSettingsSection::general)
        return new GeneralSettingsPage(m_services.language,
                                       {.model = m_services.model,
                                        .preferences = m_services.preferences,
                                        .trayAvailable = trayAvailable(),
                                        .dashboardAppearance = m_services.dashboardAppearance});
    if (section == PinwellSettingsSection::notch) {
        auto* page =
            new NotchSettingsPage(m_services.language, {.preferences = m_services.preferences,
                                                        .clock = m_services.model.cues().clock(),
                                                        .trayAvailable = trayAvailable(),
                                                        .screens = m_services.screens});
        // The receiver is the page's own sizing object rather than the view, so the connection
        // ends when that object is destroyed.
        if (m_services.screenChanges)
            connect(m_services.screenChanges, &eavesly::ScreenProvider::screenParametersChanged,
                    &page->externalSizes(), &ExternalNotchSizingSettings::refreshScreens);
        return page;
    }
    if (section == PinwellSettingsSection::shortcuts) {
        static UnheldKeyboard unheld;
        platform::ShortcutKeyboard* keyboard = m_services.keyboard;
        return new ShortcutSettingsPage(m_services.language,
                                        {.preferences = m_services.preferences,
                                         .keyboard = keyboard ? *keyboard : unheld,
                                         .clock = m_services.model.cues().clock()});
    }
    if (section == PinwellSettingsSection::updates && m_services.updateModel)
        return new UpdatesSettingsView(m_services.language, *m_services.updateModel,
                                       QApplication::windowIcon());
    if (section == PinwellSettingsSection::about) {
        // The function is copied into the wrapper, which does nothing when it is empty. The page
        // can therefore call openUrl without testing it first.
        std::function<void(const QUrl&)> openUrl = m_services.openUrl;
        return new AboutSettingsPage(m_services.language, {.icon = QApplication::windowIcon(),
                                                           .openUrl =
                                                               [openUrl](const QUrl& url) {
                                                                   if (openUrl)
                                                                       openUrl(url);
                                                               },
                                                           .homePage = programHomePage()});
    }
    if (section == PinwellSettingsSection::notifications)
        return makeNotificationsPage();
    const SettingsSystemServices& system = m_services.system;
    // These three pointers are dereferenced below, so one null among them is enough to give the
    // plain page. The accessibility switch is handed on as a pointer and may be null.
    if (section == PinwellSettingsSection::privacy && system.defaults && system.applications &&
        system.folderAccess)
        return new PrivacySettingsPage(m_services.language,
                                       {.model = m_services.model,
                                        .preferences = m_services.preferences,
                                        .defaults = *system.defaults,
                                        .applications = *system.applications,
                                        .folderAccess = *system.folderAccess,
                                        .actions = m_services.actions,
                                        .clearPlaceTrail = system.clearPlaceTrail,
                                        .makeCueDataArea = [this] { return makeCueDataArea(); },
                                        .confirmDeleteAll = [this] { confirmDeleteAll(); },
                                        .accessibilitySwitch = system.accessibilitySwitch});
    // Takes the section's raw value as its title, so the names behind the enumeration are visible
    // here.
    return new SettingsPage(m_services.language, rawValue(section), subtitle(section));
}

QWidget* SettingsView::makeNotificationsPage()
{
    SoundPlaybackService* player = m_services.system.previewSounds;
    NotificationSoundSettings::Sounds sounds;
    // Without a player both functions stay empty, and the page has to cope with that. With one,
    // each lambda holds the player's pointer, not this view.
    if (player) {
        sounds.play = [player](CueSavedSound sound) { player->play(sound); };
        sounds.stop = [player] { player->stop(); };
    }
    return new NotificationsSettingsPage(
        m_services.language,
        {.model = m_services.model,
         .preferences = m_services.preferences,
         .clock = m_services.model.cues().clock(),
         .sounds = std::move(sounds),
         .onSystemNotificationsChanged = m_services.actions.onSystemNotificationsChanged,
         .notificationsAvailable = m_services.system.notificationsAvailable});
}

// Gives a function rather than an answer, so a page can ask again later and notice a tray that
// appeared or went away after the page was built.
std::function<bool()> SettingsView::trayAvailable() const
{
    if (m_services.trayAvailable)
        return m_services.trayAvailable;
    return [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

void SettingsView::confirmDeleteAll()
{
    const SettingsConfirmation question{
        QStringLiteral("DeleteAllConfirmation"), QStringLiteral("Delete all cues?"),
        QStringLiteral("This permanently removes every note, checklist, link, and file reference "
                       "saved by Pinwell on this computer. This can’t be undone."),
        QStringLiteral("Delete All Cues"), true};
    // The callback captures this pointer and no local by reference, since the answer may come
    // after this method has returned.
    CueOperations* cues = &m_services.model.cues();
    question.ask(m_services.language, this, [cues](bool confirmed) {
        if (!confirmed)
            return;
        // The old error is cleared before the deletion is queued. In the other order this line
        // could wipe out the error of the deletion itself.
        cues->setOperationError(std::nullopt);
        cues->enqueueMutation([cues] { return cues->deleteAllCueData(); });
    });
}

QWidget* SettingsView::makeCueDataArea()
{
    CueOperations* operations = &m_services.model.cues();
    // The functions are matched by position: load a snapshot, prepare a restore, restore. The last
    // two take the same kind of list, so a swap is easy to overlook. Both pass the list on by
    // moving it, which avoids a second copy.
    return new CueDataSettingsView(
        m_services.language,
        {[operations] { return operations->loadBackupSnapshot(); },
         [operations](QList<Continuation> cues) {
             return operations->prepareBackupRestore(std::move(cues));
         },
         [operations](QList<Continuation> cues) {
             return operations->restoreBackup(std::move(cues));
         }},
        CueDataSettingsView::panelFileChooser(m_services.system.fileChooser, m_services.language));
}

QWidget* SettingsView::currentPage() const
{
    // Null while the router already names a section that showSelection has not handled, as in a
    // receiver of selectionChanged that was connected before this view.
    return m_pages.value(m_services.router.selection());
}

SettingsSidebarRow* SettingsView::sidebarRow(PinwellSettingsSection section) const
{
    // Null for a section without a row.
    return m_rows.value(section);
}

void SettingsView::showSelection()
{
    const PinwellSettingsSection selected = m_services.router.selection();
    for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row)
        row.value()->setSectionSelected(row.key() == selected);
    // A page stays in m_pages once built, so coming back to a section finds it with its state.
    if (!m_pages.contains(selected)) {
        QWidget* page = makePage(selected);
        page->setMaximumWidth(640);
        // The stretch must remain the last item, so a page goes in just before it. For the first
        // page the count is 1 and the index 0; for the second the count is 2 and the index 1.
        m_pageStack->insertWidget(m_pageStack->count() - 1, page, 0, Qt::AlignLeading);
        m_pages.insert(selected, page);
    }
    // Hidden pages take no room in the layout, so the chosen one sits at the top. Hiding also
    // reaches the children of a page: a ShortcutRecorder that is still recording stops in its
    // hideEvent.
    for (auto page = m_pages.cbegin(); page != m_pages.cend(); ++page)
        page.value()->setVisible(page.key() == selected);
    // The pages share one scroll area, so the offset of a long page would otherwise carry over to
    // the next.
    m_pageArea->verticalScrollBar()->setValue(0);
}

void SettingsView::showOperationError()
{
    CueOperations& cues = m_services.model.cues();
    SaveStatus& saving = m_services.model.saving();
    const std::optional<LocalizedMessage> error = cues.operationError();
    // The banner is replaced rather than updated. Deleting the widget also takes it out of the
    // slot's layout, and deleting null on the first call does nothing.
    delete m_banner;
    // Cleared before the early return below; otherwise the pointer would dangle there and the next
    // call would delete the banner a second time.
    m_banner = nullptr;
    if (!error)
        return;
    m_banner = new CueOperationErrorView(m_services.language, m_services.model.cues().clock(),
                                         *error, saving.retryFailedSaveAction(),
                                         [&saving] { saving.discardFailedSave(); });
    m_bannerSlot->addWidget(m_banner);
}

void SettingsView::relabel()
{
    // Touches the sidebar rows alone; the pages and the banner are not relabelled from here.
    for (SettingsSidebarRow* row : m_rows)
        row->relabelSection();
}

} // namespace pinwell
