#pragma once

#include "Pinwell/app/tray/StatusMenuClearRange.h"
#include "Pinwell/app/tray/TrayIconAccessibility.h"
#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/settings/PinwellSettingsSection.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QStyle;

namespace pinwell {

class NotchViewModel;
class PinwellPreferences;
class LanguageStore;
namespace platform {
class Clock;
class WindowActivation;
} // namespace platform

// The program's icon in the system tray and the menu that opens from it: open the dashboard,
// leave a cue of each type, search, reopen one of the three most recently active cues, pause or
// resume, clear cues by range, settings, getting started, help pages, updates, about and quit.
// The menu is built from the current state once what it shows has changed: after that turn of the
// event loop and after the cue operations queued by then, so a burst of changes (the start's load
// and what follows it) costs one build and a tray host that reads the menu without opening it
// finds it current. It is built again each time it opens, since which Clear Cues ranges hold cues
// changes with the time alone. While the pill is switched off and waking is not paused, the number
// of cues waiting in the current place is drawn into the icon and named in its tooltip. It acts on
// cues only through the controller and leaves the rest to the closures the coordinator sets. Main
// thread only.
class StatusItemController : public QObject {
    Q_OBJECT
public:
    // The services must outlive the controller.
    StatusItemController(NotchViewModel& model, PinwellPreferences& preferences,
                         LanguageStore& language, platform::Clock& clock,
                         platform::WindowActivation& activation, QObject* parent = nullptr);
    ~StatusItemController() override;

    std::function<void(AttachmentType)> onCaptureAttachment;
    std::function<void()> onOpenDashboard;
    std::function<void()> onSearchCues;
    std::function<void(QUuid)> onOpenContinuation;
    // The "Recent Cues" heading opens the list of recent cues in the pill.
    std::function<void()> onShowHistory;
    std::function<void()> onGettingStarted;
    std::function<void(PinwellSettingsSection)> onShowSettings;
    // Asks the person before cues are deleted, and answers later (true: delete). By default a
    // warning box opened without blocking.
    std::function<void(const QString& question, std::function<void(bool)> answer)> confirmDeletion;
    std::function<void(const QUrl&)> openHelpURL;
    // Ends the program; by default the application quits.
    std::function<void()> quit;

    QSystemTrayIcon& trayIcon() const { return *m_trayIcon; }
    QMenu& menu() const { return *m_menu; }

    // The number the icon shows: the controller's waiting count while the pill is off and
    // waking is not paused, 0 otherwise.
    int shownCount() const;
    QString toolTip() const;
    // What the icon is called for assistive technology ("Pinwell", with the count when one is
    // shown) and what it does.
    QString accessibleLabel() const;
    QString accessibleHelp() const;

    // Fills the menu from the current state (also done each time just before it opens).
    void refillMenu();
    // Deletes the cues the range selects now, after the person confirmed.
    void clearCues(StatusMenuClearRange range, const QDateTime& now);

    // A recent cue's title: its words joined by single spaces, cut to the longest prefix plus
    // "…" that `fits`. `estimate`, when given, guesses the length of that prefix once the whole
    // words do not fit; a good guess spares most of the tries, a wrong one only some.
    static QString
    fitRecentCueTitle(const QString& summary, const std::function<bool(const QString&)>& fits,
                      const std::function<qsizetype(const QString& words)>& estimate = {});

private:
    void updateButton();
    void queueRefill();
    QCoro::Task<void> refillOnceCuesSettle();
    QAction* addItem(QMenu* menu, const QString& english, std::function<void()> triggered);
    // Closes the menu and its submenus once `action` is chosen, however it was chosen.
    void closeMenuAfter(QAction* action);
    void addRecentCues(int widthLimit);
    QMenu* makeClearMenu(const QDateTime& now);
    QMenu* makeHelpMenu();
    void labelShortcut(QAction* item, const QString& action) const;
    QString lookup(const QString& english) const;
    void togglePaused();
    void defaultConfirm(const QString& question, std::function<void(bool)> answer);
    void deleteConfirmed(const QList<QUuid>& ids);

    NotchViewModel& m_model;
    PinwellPreferences& m_preferences;
    LanguageStore& m_language;
    platform::Clock& m_clock;
    platform::WindowActivation& m_activation;
    std::unique_ptr<QStyle> m_menuStyle;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
    TrayIconAccessibility m_trayAccessibility;
    QString m_iconCount; // what the icon shows now, to draw it again only on a change
    bool m_iconDrawn = false;
    QTimer m_refillTimer;
    bool m_menuStale = true;
    bool m_awaitingCues = false;
};

} // namespace pinwell
