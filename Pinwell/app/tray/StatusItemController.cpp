/*
 * Keeps the tray icon and its menu in step with the cues, the preferences and the language. Most
 * of their change signals end in updateButton, which refreshes the count and the spoken words, or
 * in queueRefill, which marks the menu stale and has a timer rebuild it once the queued cue
 * changes are done. Opening the menu rebuilds it as well. A chosen item first closes the menu and
 * then runs its handler from the event loop. Clearing cues goes further: it fixes the ids, asks
 * for confirmation and queues one deletion with the model.
 */
#include "Pinwell/app/tray/StatusItemController.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include "Pinwell/app/tray/StatusItemIcon.h"
#include "Pinwell/app/tray/StatusMenuHelpLink.h"
#include "Pinwell/app/tray/TrayMenuStyle.h"
#include "Pinwell/composer/ComposerGlyphs.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/MenuItemDescription.h"
#include "Pinwell/ui-kit/PinwellLanguageEnvironment.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/ShortcutText.h"
#include "Pinwell/ui-kit/TextDirection.h"
#include "Platform/Clock.h"
#include "Platform/WindowActivation.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSystemTrayIcon>

namespace pinwell {

namespace {

constexpr int recentCueCount = 3;

// The longest prefix of `words` (at least `lo` characters, at most `hi`) that `fits` with "…"
// after it, `lo` itself taken to fit.
qsizetype longestFittingPrefix(const QString& words, qsizetype lo, qsizetype hi,
                               const std::function<bool(const QString&)>& fits)
{
    // The answer stays within [lo, hi]. Rounding the middle up is what ends the loop: with lo 3
    // and hi 4 it tries 4, while rounding down would try 3 again and again.
    while (lo < hi) {
        const qsizetype m = (lo + hi + 1) / 2;
        if (fits(words.left(m) + u'…'))
            lo = m;
        else
            hi = m - 1;
    }
    return lo;
}

// The keys a stored shortcut names, Super written as the toolkit's Meta.
QKeySequence keySequence(const CueShortcut& shortcut)
{
    const QKeySequence key(shortcut.key.toUpper(), QKeySequence::PortableText);
    // Without this return, key[0] below would read a key that an empty sequence does not have.
    if (key.isEmpty())
        return {};
    return QKeySequence(key[0].key() | shortcut.qtModifiers());
}

// The keys shown beside an item, and the same words for assistive technology. They work only
// while the menu itself has the keyboard.
void setKeyLabel(QAction* action, const QKeySequence& keys, const LanguageStore& language)
{
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    setMenuItemKeysText(action, shortcutText(keys, language));
}

// A recent cue's title as the menu shows it: the person's words keep their own direction, so in
// a menu of the other direction the "…" stays after the last word kept.
QString recentCueText(const QString& title)
{
    return plainMenuText(isolatedRun(title));
}

void setGlyph(QAction* action, Hugeicon glyph, const QColor& tint)
{
    // A glyph without a drawing leaves the item with its text alone.
    if (const auto drawn = image(glyph))
        action->setIcon(drawn->icon(tint));
}

} // namespace

StatusItemController::StatusItemController(NotchViewModel& model, PinwellPreferences& preferences,
                                           LanguageStore& language, platform::Clock& clock,
                                           platform::WindowActivation& activation, QObject* parent)
    : QObject(parent), m_model(model), m_preferences(preferences), m_language(language),
      m_clock(clock), m_activation(activation),
      m_menuStyle(std::make_unique<TrayMenuStyle>(language)), m_menu(std::make_unique<QMenu>()),
      m_trayIcon(std::make_unique<QSystemTrayIcon>())
{
    confirmDeletion = [this](const QString& question, std::function<void(bool)> answer) {
        defaultConfirm(question, std::move(answer));
    };
    openHelpURL = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    quit = [] { QCoreApplication::quit(); };
    // The menu borrows the composer's drawings of the dashboard, note, checklist and file glyphs.
    installComposerGlyphs();

    m_menu->setObjectName(QStringLiteral("PinwellTrayMenu"));
    // Neither the menu nor its submenus take ownership of the style, so m_menuStyle has to outlive
    // them all.
    m_menu->setStyle(m_menuStyle.get());
    m_trayIcon->setContextMenu(m_menu.get());
    // This refills on every opening, stale or not: which clear ranges hold cues depends on the
    // time, and no signal tells that it has passed.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &StatusItemController::refillMenu);
    // A click opens the same menu as the context button does.
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a plain click is handled here, since the context menu set above answers the
                // context button. A menu already open is left where it is.
                if (reason == QSystemTrayIcon::Trigger && !m_menu->isVisible())
                    m_menu->popup(QCursor::pos());
            });

    // With an interval of 0 the timer fires on a coming turn of the event loop, so several changes
    // made in one turn restart it and cost one rebuild.
    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, &StatusItemController::refillOnceCuesSettle);
    updateButton();
    queueRefill();
    m_trayIcon->setVisible(m_preferences.showTray());

    connect(&m_language, &LanguageStore::selectionChanged, this, [this] {
        queueRefill();
        updateButton();
    });
    // These signals can change the number on the icon but nothing in the menu, so they do not ask
    // for a refill.
    connect(&m_model, &NotchViewModel::trayCueCountChanged, this,
            &StatusItemController::updateButton);
    connect(&m_preferences, &PinwellPreferences::showNotchChanged, this,
            &StatusItemController::updateButton);
    connect(&m_preferences, &PinwellPreferences::isPausedChanged, this, [this] {
        updateButton();
        queueRefill();
    });
    connect(&m_preferences, &PinwellPreferences::shortcutsChanged, this,
            &StatusItemController::queueRefill);
    connect(&m_preferences, &PinwellPreferences::showTrayChanged, this,
            [this] { m_trayIcon->setVisible(m_preferences.showTray()); });
    connect(&m_model.cues(), &CueOperations::continuationsChanged, this,
            &StatusItemController::queueRefill);
    connect(&m_model, &NotchViewModel::currentContextChanged, this,
            &StatusItemController::queueRefill);
}

StatusItemController::~StatusItemController()
{
    m_trayIcon->hide();
}

QString StatusItemController::lookup(const QString& english) const
{
    return m_language.lookup(english);
}

int StatusItemController::shownCount() const
{
    // No number is shown while the notch is on or Pinwell is paused. The icon, the tooltip and the
    // accessible label all take their count from here, so they cannot disagree.
    if (m_preferences.showNotch() || m_preferences.isPaused())
        return 0;
    return m_model.trayCueCount();
}

QString StatusItemController::toolTip() const
{
    const int count = shownCount();
    if (count < 1)
        return lookup(QStringLiteral("Pinwell — Dashboard and cues"));
    return localizedCount(
        count, QStringLiteral("{0} waiting cues in this place. Open Dashboard to view them."),
        m_language);
}

QString StatusItemController::accessibleLabel() const
{
    const int count = shownCount();
    if (count < 1)
        return QStringLiteral("Pinwell");
    return localizedCount(count, QStringLiteral("Pinwell, {0} waiting cues in this place"),
                          m_language);
}

QString StatusItemController::accessibleHelp() const
{
    return lookup(QStringLiteral("Opens Pinwell commands"));
}

void StatusItemController::updateButton()
{
    const int count = shownCount();
    const QString digits = count >= 1 ? localizedDigits(count, 1, m_language) : QString();
    // The icon is drawn again only when its text differs. The written digits are compared, not the
    // number, so a language with other numerals also causes a redraw. m_iconDrawn lets the first
    // call draw even when there are no digits to show.
    if (!m_iconDrawn || digits != m_iconCount) {
        m_trayIcon->setIcon(
            status_item_icon::trayIcon(digits, font(PinwellTextStyle::strong, {}, m_language)));
        m_iconCount = digits;
        m_iconDrawn = true;
    }
    // Set on each call, because a change of language can alter these words while the digits stay
    // the same.
    m_trayIcon->setToolTip(toolTip());
    m_trayAccessibility.set(accessibleLabel(), accessibleHelp());
}

void StatusItemController::queueRefill()
{
    // The mark is set even while refillOnceCuesSettle is waiting. No timer is started then, as
    // that wait ends by looking at the mark; a second one would only run beside it.
    m_menuStale = true;
    if (!m_awaitingCues)
        m_refillTimer.start();
}

// The cue operations already queued change the list the menu shows as soon as they finish (the
// load at start, the returns recorded after it), so the menu is built once they have.
QCoro::Task<void> StatusItemController::refillOnceCuesSettle()
{
    // The controller may be destroyed while the coroutine is suspended, so this pointer is tested
    // after each wait, before any member is used.
    QPointer<StatusItemController> self(this);
    CueOperations& cues = m_model.cues();
    m_awaitingCues = true;
    // A loop, because more changes may be queued while the last known one is finishing; each pass
    // waits for the tail as it is then.
    while (cues.mutationsUnderway()) {
        auto settling = cues.mutationTail()->finished();
        co_await std::move(settling);
        if (!self)
            co_return;
    }
    m_awaitingCues = false;
    // Rebuilding the menu on screen would close it under the pointer; it is filled again as it
    // next opens.
    if (m_menuStale && !m_menu->isVisible())
        refillMenu();
}

QAction* StatusItemController::addItem(QMenu* menu, const QString& english,
                                       std::function<void()> triggered)
{
    QAction* action = menu->addAction(lookup(english));
    // Queued: the handler may rebuild the menu, which deletes this action.
    connect(action, &QAction::triggered, this, std::move(triggered), Qt::QueuedConnection);
    // This connection is direct, so the menu is hidden before the queued handler runs and a dialog
    // or window opened by the handler does not meet an open menu.
    closeMenuAfter(action);
    return action;
}

// A click closes the menu itself; an item chosen through assistive technology would leave it open,
// holding the keyboard away from the global shortcuts.
void StatusItemController::closeMenuAfter(QAction* action)
{
    connect(action, &QAction::triggered, this, [this] {
        // Finds submenus at any depth, provided they are children of m_menu; makeClearMenu and
        // makeHelpMenu pass it as the parent for that reason too.
        for (QMenu* submenu : m_menu->findChildren<QMenu*>())
            submenu->hide();
        m_menu->hide();
    });
}

void StatusItemController::labelShortcut(QAction* item, const QString& action) const
{
    // An action with no stored shortcut simply shows no keys.
    const auto found = m_preferences.shortcuts().constFind(action);
    if (found != m_preferences.shortcuts().constEnd())
        setKeyLabel(item, keySequence(*found), m_language);
}

// Builds the whole menu anew from the current state, as no item is updated in place. The recent
// cues come last although they stand near the top, because their titles are cut to the width of
// everything else.
void StatusItemController::refillMenu()
{
    // Cleared first, so a change that arrives during or after the rebuild marks the menu stale
    // again.
    m_menuStale = false;
    // clear() deletes the menu's actions but not the submenus it owns: they go with them, once
    // nothing of theirs is on the stack.
    for (QMenu* submenu : m_menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        submenu->deleteLater();
    m_menu->clear();
    const QColor tint = m_menu->palette().color(QPalette::Text);
    const QDateTime now = m_clock.now();

    QAction* dashboard = addItem(m_menu.get(), QStringLiteral("Open Dashboard…"), [this] {
        // The callback is tested when the item is chosen, not when it is built: one assigned later
        // still works, and an unset one does nothing. The other items follow the same pattern.
        if (onOpenDashboard)
            onOpenDashboard();
    });
    labelShortcut(dashboard, QStringLiteral("dashboard"));
    setGlyph(dashboard, Hugeicon::all, tint);

    QMenu* leave = m_menu->addMenu(lookup(QStringLiteral("Leave a Cue")));
    leave->setStyle(m_menuStyle.get());
    setGlyph(leave->menuAction(), Hugeicon::add, tint);
    const std::pair<AttachmentType, const char*> types[] = {
        {AttachmentType::note, "Note…"},
        {AttachmentType::checklist, "Checklist…"},
        {AttachmentType::link, "Link…"},
        {AttachmentType::file, "File…"}};
    for (const auto& [type, title] : types) {
        // The kind is copied into the handler, since the `types` array is gone by the time the
        // item is chosen.
        QAction* item = addItem(leave, QString::fromUtf8(title), [this, type = type] {
            if (onCaptureAttachment)
                onCaptureAttachment(type);
        });
        if (type == AttachmentType::note)
            labelShortcut(item, QStringLiteral("capture"));
        setGlyph(item, kindIcon(type), tint);
    }

    QAction* search = addItem(m_menu.get(), QStringLiteral("Search Cues…"), [this] {
        if (onSearchCues)
            onSearchCues();
    });
    labelShortcut(search, QStringLiteral("search"));
    setGlyph(search, Hugeicon::search, tint);
    m_menu->addSeparator();

    const bool paused = m_preferences.isPaused();
    QAction* pause = addItem(
        m_menu.get(), paused ? QStringLiteral("Resume Pinwell") : QStringLiteral("Pause Pinwell"),
        [this] { togglePaused(); });
    labelShortcut(pause, QStringLiteral("pause"));
    // Choosing a checkable item flips its mark at once. The refill that togglePaused asks for then
    // sets mark, title and glyph from the preference again.
    pause->setCheckable(true);
    pause->setChecked(paused);
    setGlyph(pause, paused ? Hugeicon::play : Hugeicon::pause, tint);

    QMenu* clear = makeClearMenu(now);
    m_menu->addMenu(clear);
    m_menu->addSeparator();

    QAction* settings = addItem(m_menu.get(), QStringLiteral("Settings…"), [this] {
        if (onShowSettings)
            onShowSettings(PinwellSettingsSection::general);
    });
    setKeyLabel(settings, QKeySequence(Qt::ControlModifier | Qt::Key_Comma), m_language);
    setGlyph(settings, Hugeicon::settings, tint);
    m_menu->addMenu(makeHelpMenu());
    QAction* updates = addItem(m_menu.get(), QStringLiteral("Check for Updates…"), [this] {
        if (onShowSettings)
            onShowSettings(PinwellSettingsSection::updates);
    });
    setGlyph(updates, Hugeicon::updates, tint);
    QAction* about = addItem(m_menu.get(), QStringLiteral("About Pinwell"), [this] {
        if (onShowSettings)
            onShowSettings(PinwellSettingsSection::about);
    });
    setGlyph(about, Hugeicon::about, tint);
    m_menu->addSeparator();
    QAction* quitItem = addItem(m_menu.get(), QStringLiteral("Quit Pinwell"), [this] {
        if (quit)
            quit();
    });
    setKeyLabel(quitItem, QKeySequence(Qt::ControlModifier | Qt::Key_Q), m_language);

    // The width is taken before any recent cue is in the menu, so a long title is shortened and
    // does not widen it.
    addRecentCues(m_menu->sizeHint().width());
    applyLanguageLayoutDirection(m_menu.get(), m_language);
}

QMenu* StatusItemController::makeClearMenu(const QDateTime& now)
{
    auto* menu = new QMenu(lookup(QStringLiteral("Clear Cues")), m_menu.get());
    menu->setStyle(m_menuStyle.get());
    const QColor tint = m_menu->palette().color(QPalette::Text);
    setGlyph(menu->menuAction(), Hugeicon::delete_, tint);
    // The menu only tells whether a range has cues; which ones is worked out when it is chosen.
    const std::array<bool, clear_range::rangeCount> selecting = clear_range::rangesSelectingAny(
        m_model.cues().continuations(), m_model.pillWaking().hasCueForCurrentContext(), now);
    for (StatusMenuClearRange range : clear_range::all()) {
        // The lines split the ranges into three groups: place, done and all; the recent spans; the
        // older spans.
        if (range == StatusMenuClearRange::last15Minutes ||
            range == StatusMenuClearRange::olderThan24Hours)
            menu->addSeparator();
        // The time is read again when the item is chosen, so the spans count back from that moment
        // and not from when the menu was filled.
        QAction* item = addItem(menu, clear_range::menuTitle(range),
                                [this, range] { clearCues(range, m_clock.now()); });
        // The raw value is the tag that clear_range::fromTag turns back into a range.
        item->setData(int(range));
        item->setEnabled(selecting[size_t(range)]);
        setGlyph(item, Hugeicon::delete_, tint);
    }
    return menu;
}

QMenu* StatusItemController::makeHelpMenu()
{
    auto* menu = new QMenu(lookup(QStringLiteral("Help")), m_menu.get());
    menu->setStyle(m_menuStyle.get());
    const QColor tint = m_menu->palette().color(QPalette::Text);
    setGlyph(menu->menuAction(), Hugeicon::help, tint);
    QAction* gettingStarted = addItem(menu, QStringLiteral("Getting Started"), [this] {
        if (onGettingStarted)
            onGettingStarted();
    });
    setGlyph(gettingStarted, Hugeicon::gettingStartedLegacy, tint);
    // The separator is added before the first link that has an address, so with no such link the
    // menu does not end in a bare line.
    bool separated = false;
    for (StatusMenuHelpLink link : help_link::all()) {
        const std::optional<QUrl> address = help_link::address(link);
        if (!address)
            continue;
        if (!separated)
            menu->addSeparator();
        separated = true;
        QAction* item = addItem(menu, help_link::title(link), [this, url = *address] {
            if (openHelpURL)
                openHelpURL(url);
        });
        item->setData(int(link));
        setGlyph(item, help_link::glyph(link), tint);
    }
    return menu;
}

// Returns the collapsed words whole if they fit, otherwise the longest fitting prefix with "…".
// `fits` is costly, so a good estimate saves calls. Say 40 characters of which 18 fit: without one
// the range 0 to 40 is halved step by step. With a guess of 18, trying 18 raises lo to 18 and
// trying 19 lowers hi to 18, which leaves nothing to search. A wrong guess still narrows the
// range, so it costs time but does not change the result. If no character fits, "…" alone is
// returned.
QString StatusItemController::fitRecentCueTitle(
    const QString& summary, const std::function<bool(const QString&)>& fits,
    const std::function<qsizetype(const QString& words)>& estimate)
{
    const QString words = text::collapsedWords(summary);
    if (fits(words))
        return words;
    // The longest fitting prefix lies in [lo, hi].
    qsizetype lo = 0;
    qsizetype hi = words.size();
    const auto tryPrefix = [&](qsizetype m) {
        if (fits(words.left(m) + u'…'))
            lo = m;
        else
            hi = m - 1;
    };
    if (estimate) {
        // The clamp keeps a stray estimate inside the words. A guess of 0 is not tried, as an
        // empty prefix is taken to fit.
        const qsizetype guess = std::clamp<qsizetype>(estimate(words), 0, hi);
        if (guess > lo)
            tryPrefix(guess);
        // Runs only if the guess held: when one character more fails, the guess is proved the
        // longest.
        if (lo == guess && guess < hi)
            tryPrefix(guess + 1);
    }
    return words.left(longestFittingPrefix(words, lo, hi, fits)) + u'…';
}

void StatusItemController::addRecentCues(int widthLimit)
{
    const QList<Continuation>& all = m_model.cues().continuations();
    // With no cues there is neither a heading nor a separator of its own.
    if (all.isEmpty())
        return;
    // The most recently active few, found without copying or sorting every cue; among equal
    // times the earlier in the list comes first.
    QList<std::pair<QDateTime, qsizetype>> activity;
    activity.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        activity.append({all.at(i).lastActivityAt(), i});
    const auto recent = activity.begin() + std::min<qsizetype>(recentCueCount, activity.size());
    // Only the first three places, or fewer in a shorter list, are put in order. partial_sort does
    // not keep equal elements in their order, hence the index as the second key.
    std::partial_sort(activity.begin(), recent, activity.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // The pointers refer into the model's list, so they hold only as long as it is not changed;
    // the handlers below keep the id instead.
    QList<const Continuation*> cues;
    for (auto it = activity.begin(); it != recent; ++it)
        cues.append(&all.at(it->second));
    const QList<QAction*> items = m_menu->actions();
    // Actions 0 to 3 are Open Dashboard, Leave a Cue, Search Cues and a separator, so 4 is the
    // pause item and the recent cues go right above it. Adding or removing an item above it in
    // refillMenu means changing this number.
    QAction* before = items.value(4);
    auto* heading = new QAction(lookup(QStringLiteral("Recent Cues")), m_menu.get());
    // Decided when the menu is filled: without a history callback the heading is only a label.
    heading->setEnabled(bool(onShowHistory));
    connect(
        heading, &QAction::triggered, this,
        [this] {
            if (onShowHistory)
                onShowHistory();
        },
        Qt::QueuedConnection);
    closeMenuAfter(heading);
    m_menu->insertAction(before, heading);
    const QColor tint = m_menu->palette().color(QPalette::Text);
    const int shown = std::min<int>(recentCueCount, int(cues.size()));
    for (int k = 0; k < shown; ++k) {
        const Continuation& cue = *cues[k];
        const QString summary = cue.payload.summary(m_language);
        auto* item = new QAction(m_menu.get());
        item->setData(cue.id.toString(QUuid::WithoutBraces).toUpper());
        item->setToolTip(plainToolTip(summary));
        setMenuItemDescription(item, summary);
        setGlyph(item, kindIcon(cue.payload.kind()), tint);
        // The item must be in the menu before its title is fitted, because `fits` measures the
        // menu as a whole.
        m_menu->insertAction(before, item);
        int measured = 0; // the menu's width with the title tried last
        const auto fits = [&](const QString& title) {
            item->setText(recentCueText(title));
            measured = m_menu->sizeHint().width();
            return measured <= widthLimit;
        };
        // Measuring the whole menu lays out every item again. A title too wide makes its item the
        // widest, so the menu is that title and a margin wide: the prefix that fits is guessed
        // from the width of the title alone.
        const auto estimate = [&](const QString& words) {
            const QFontMetrics metrics(m_menu->font());
            // Relies on fitRecentCueTitle having just called `fits` with these same words. If the
            // menu measured 420 and the title alone is 340, the margin is 80; with a limit of 300,
            // the guess is the longest prefix that takes at most 220 together with its "…".
            const int margin = measured - metrics.horizontalAdvance(words);
            return longestFittingPrefix(words, 0, words.size(), [&](const QString& title) {
                return metrics.horizontalAdvance(title) + margin <= widthLimit;
            });
        };
        // `fits` leaves the title it tried last on the item, and that may be one that was too
        // wide, so the chosen title is set again.
        item->setText(recentCueText(fitRecentCueTitle(summary, fits, estimate)));
        connect(
            item, &QAction::triggered, this,
            [this, id = item->data().toString()] {
                const QUuid cueID = QUuid::fromString(id);
                // A text that does not parse gives a null id, and then nothing is opened.
                if (!cueID.isNull() && onOpenContinuation)
                    onOpenContinuation(cueID);
            },
            Qt::QueuedConnection);
        closeMenuAfter(item);
    }
    m_menu->insertSeparator(before);
}

void StatusItemController::togglePaused()
{
    m_preferences.setIsPaused(!m_preferences.isPaused());
    // Any refill already asked for through isPausedChanged is merged with this one, as both use
    // the same timer.
    queueRefill();
}

void StatusItemController::clearCues(StatusMenuClearRange range, const QDateTime& now)
{
    const auto best = m_model.pillWaking().bestCueForCurrentContext();
    // The ids are fixed before the question is asked. The number in the question is therefore the
    // number of ids passed on for deletion, even if cues are added or grow older while it is open.
    const QList<QUuid> ids = clear_range::cueIDs(
        range, m_model.cues().continuations(), best ? std::optional(best->id) : std::nullopt, now);
    if (ids.isEmpty() || !confirmDeletion)
        return;
    const QString question =
        localizedCount(ids.size(), clear_range::confirmationTemplate(range), m_language);
    // The answer may come long after this call, when the controller is gone; it is then ignored.
    QPointer<StatusItemController> self(this);
    confirmDeletion(question, [self, ids](bool confirmed) {
        if (self && confirmed)
            self->deleteConfirmed(ids);
    });
}

void StatusItemController::deleteConfirmed(const QList<QUuid>& ids)
{
    // One change of the cue file for the whole range, queued after what is already waiting.
    m_model.cues().setOperationError(std::nullopt);
    // Marked before the deletion is queued, so the cues already count as busy while earlier
    // changes are still running.
    for (const QUuid& id : ids)
        m_model.cues().markBusy(id);
    // The task holds the model and its own copy of the ids, not this controller, so it can still
    // run after the controller is destroyed. The model has to outlive it.
    m_model.cues().enqueueMutation(
        [model = &m_model, ids] { return model->cues().deleteCues(ids); });
}

void StatusItemController::defaultConfirm(const QString& question, std::function<void(bool)> answer)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pinwell"), question);
    // Plain text keeps Qt from reading the question as markup.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(lookup(QStringLiteral(
        "Deleted cues go to Recently Deleted in the dashboard and stay there for 30 days.")));
    QPushButton* cancel = box->addButton(lookup(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    QPushButton* remove =
        box->addButton(lookup(QStringLiteral("Delete")), QMessageBox::DestructiveRole);
    // Enter and Escape both lead to Cancel, so deleting takes a deliberate choice of the other
    // button.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The box has no parent, so it must delete itself once closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    PinwellLanguageEnvironment::apply(box, m_language);
    // Only the Delete button answers true; closing the box in any other way answers false. If the
    // controller is destroyed first, the connection goes with it and no answer is given.
    connect(box, &QMessageBox::finished, this,
            [box, remove, answer = std::move(answer)] { answer(box->clickedButton() == remove); });
    // Returns at once and leaves the event loop running. It has to come before the activation,
    // because the box has no window handle until its native window is made.
    box->open();
    m_activation.activate(box->windowHandle());
}

} // namespace pinwell
