/*
 * Keeps the hot keys held on the desktop in step with the preferences and turns a press into one
 * of four closures. The old ids are released first, then a set is registered whole or not at all,
 * and m_registered lists what is held. The preferences reach this object to test a candidate and
 * when recording starts or ends. While m_suspended is set, presses do nothing. Otherwise a press
 * is offered to the focused text field as an edit command before its closure runs.
 */
#include "Pinwell/app/GlobalCaptureHotKeyController.h"

#include "Pinwell/app/EditCommand.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/ui-kit/ShortcutText.h"
#include "Platform/GlobalHotKeys.h"

#include <QPointer>
#include <array>

namespace pinwell {

namespace {

struct ActionRow {
    GlobalCaptureHotKeyController::Action action;
    CueShortcutAction shortcut;
};

// The order is the order of registration, so with two unavailable shortcuts the refusal names the
// earlier row.
constexpr std::array<ActionRow, 4> actions{{
    {GlobalCaptureHotKeyController::capture, CueShortcutAction::capture},
    {GlobalCaptureHotKeyController::dashboard, CueShortcutAction::dashboard},
    {GlobalCaptureHotKeyController::search, CueShortcutAction::search},
    {GlobalCaptureHotKeyController::pause, CueShortcutAction::pause},
}};

const ActionRow* rowOf(quint32 id)
{
    for (const ActionRow& row : actions)
        if (row.action == id)
            return &row;
    return nullptr;
}

} // namespace

GlobalCaptureHotKeyController::GlobalCaptureHotKeyController(PinwellPreferences& preferences,
                                                             platform::GlobalHotKeys& hotKeys,
                                                             QObject* parent)
    : QObject(parent), forwardEditCommand(&pinwell::forwardEditCommand), m_preferences(preferences),
      m_hotKeys(hotKeys)
{
    // Whatever is typed right after the capture hot key belongs in the composer it opens.
    m_hotKeys.setHoldsKeys(capture, true);
    m_preferences.setShortcutError(registerShortcuts(m_preferences.shortcuts()));
    QPointer<GlobalCaptureHotKeyController> self(this);
    // The preferences outlive this object and keep the closure, so it holds a guarded pointer and
    // refuses once the controller is gone.
    m_preferences.validateShortcuts =
        [self](const ShortcutMap& candidate) -> std::optional<LocalizedMessage> {
        if (!self)
            return LocalizedMessage("Shortcut registration is unavailable.");
        return self->validateCandidate(candidate);
    };
    connect(&m_preferences, &PinwellPreferences::isRecordingShortcutChanged, this,
            [this] { recordingChanged(m_preferences.isRecordingShortcut()); });
    // A recording already under way sends no change signal, so the set registered above is
    // released here.
    if (m_preferences.isRecordingShortcut())
        recordingChanged(true);
    connect(&m_hotKeys, &platform::GlobalHotKeys::pressed, this,
            &GlobalCaptureHotKeyController::handleHotKey);
}

GlobalCaptureHotKeyController::~GlobalCaptureHotKeyController()
{
    unregisterAll();
}

QString GlobalCaptureHotKeyController::refusalTemplate(Action action)
{
    switch (action) {
    case capture:
        return QStringLiteral("Open composer: {0} is unavailable or reserved by another app. "
                              "Choose another shortcut.");
    case dashboard:
        return QStringLiteral("Open Dashboard: {0} is unavailable or reserved by another app. "
                              "Choose another shortcut.");
    case search:
        return QStringLiteral("Search cues: {0} is unavailable or reserved by another app. "
                              "Choose another shortcut.");
    case pause:
        break;
    }
    return QStringLiteral("Pause / resume Pinwell: {0} is unavailable or reserved by another "
                          "app. Choose another shortcut.");
}

LocalizedMessage GlobalCaptureHotKeyController::refusal(Action action, const CueShortcut& shortcut)
{
    return LocalizedMessage::filled(refusalTemplate(action), {shortcutMessage(shortcut)});
}

// Adds to m_registered without clearing it, so callers release the old set first. If capture and
// dashboard are taken and search is refused, ids 1 and 2 are released and pause is not tried. An
// action missing from the map is skipped and does not count as a refusal.
std::optional<LocalizedMessage>
GlobalCaptureHotKeyController::registerShortcuts(const ShortcutMap& shortcuts)
{
    for (const ActionRow& row : actions) {
        const auto found = shortcuts.constFind(rawValue(row.shortcut));
        if (found == shortcuts.constEnd())
            continue;
        const std::optional<Qt::Key> key = found->qtKey();
        const auto answer = key ? m_hotKeys.registerHotKey(row.action, *key, found->qtModifiers())
                                : platform::HotKeyRegistration::unavailable;
        if (answer != platform::HotKeyRegistration::registered) {
            unregisterAll();
            return refusal(row.action, *found);
        }
        m_registered.append(row.action);
    }
    return std::nullopt;
}

void GlobalCaptureHotKeyController::unregisterAll()
{
    // The list is emptied before the first release, so a second call finds nothing to release.
    for (quint32 id : std::exchange(m_registered, {}))
        m_hotKeys.unregisterHotKey(id);
}

std::optional<LocalizedMessage>
GlobalCaptureHotKeyController::validateCandidate(const ShortcutMap& candidate)
{
    unregisterAll();
    const std::optional<LocalizedMessage> refused = registerShortcuts(candidate);
    if (!refused) {
        // During recording the candidate is registered just to test it, and nothing may stay
        // registered until the recording ends.
        if (m_suspended)
            unregisterAll();
        return std::nullopt;
    }
    unregisterAll();
    // The stored set comes back when recordingChanged(false) runs.
    if (m_suspended)
        return refused;
    // The stored set may have been taken meanwhile; then no hot key works, and the person must
    // hear of it as well.
    if (const auto restoring = registerShortcuts(m_preferences.shortcuts()))
        return LocalizedMessage::lines({*refused, *restoring});
    return refused;
}

void GlobalCaptureHotKeyController::recordingChanged(bool recording)
{
    m_suspended = recording;
    unregisterAll();
    // Reads the preferences afresh, so a shortcut stored during the recording takes effect here.
    if (!recording)
        m_preferences.setShortcutError(registerShortcuts(m_preferences.shortcuts()));
}

void GlobalCaptureHotKeyController::handleHotKey(quint32 id)
{
    // Capture is the one id told to hold keys, so the others have nothing to let go.
    if (!runAction(id) && id == capture && releaseHeldKeys)
        releaseHeldKeys();
}

bool GlobalCaptureHotKeyController::runAction(quint32 id)
{
    if (m_suspended)
        return false;
    const ActionRow* row = rowOf(id);
    if (!row)
        return false;
    const auto shortcut = m_preferences.shortcuts().constFind(rawValue(row->shortcut));
    // With pause stored as Ctrl+C and a line edit focused, the press copies and Pinwell is not
    // paused. False is returned because no closure ran, which for capture also lets the held keys
    // go.
    if (shortcut != m_preferences.shortcuts().constEnd() && forwardEditCommand &&
        forwardEditCommand(*shortcut))
        return false;
    const std::function<void()>* closure = nullptr;
    switch (row->action) {
    case capture:
        closure = &onCapture;
        break;
    case dashboard:
        closure = &onDashboard;
        break;
    case search:
        closure = &onSearch;
        break;
    case pause:
        closure = &onPause;
        break;
    }
    if (!closure || !*closure)
        return false;
    (*closure)();
    return true;
}

} // namespace pinwell
