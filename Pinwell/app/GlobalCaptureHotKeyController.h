#pragma once

#include "Pinwell/languages/LocalizedMessage.h"
#include "Pinwell/model/CueShortcut.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace pinwell {

class PinwellPreferences;
using ShortcutMap = QMap<QString, CueShortcut>;
namespace platform {
class GlobalHotKeys;
}

// Makes the four shortcuts of the preferences work whichever application is in front: open the
// composer, open the dashboard, search cues, pause or resume. It registers the stored shortcuts
// as global hot keys, tries a new set against the desktop before the preferences accept it,
// registers nothing while the settings record a shortcut, and publishes the outcome of every
// attempt in the preferences' `shortcutError`. Main thread only.
class GlobalCaptureHotKeyController : public QObject {
    Q_OBJECT
public:
    // The hot-key ids, in registration order.
    enum Action : quint32 { capture = 1, dashboard = 2, search = 3, pause = 4 };

    // Registers the stored shortcuts at once. Both objects must outlive the controller.
    GlobalCaptureHotKeyController(PinwellPreferences& preferences, platform::GlobalHotKeys& hotKeys,
                                  QObject* parent = nullptr);
    ~GlobalCaptureHotKeyController() override;

    std::function<void()> onCapture;
    std::function<void()> onDashboard;
    std::function<void()> onSearch;
    std::function<void()> onPause;
    // Hands a shortcut that is an edit command to the program's focused editable text; true when
    // it did. By default the edit-command table's forwarding.
    std::function<bool(const CueShortcut&)> forwardEditCommand;
    // The keys typed after the capture hot key wait for the composer it opens; this lets them go
    // when its press opens nothing (an edit command took it, or no closure is set).
    std::function<void()> releaseHeldKeys;

    // Registers every shortcut of `shortcuts` that belongs to an action. On the first refusal
    // everything registered so far is released again and the refusal is answered.
    std::optional<LocalizedMessage> registerShortcuts(const ShortcutMap& shortcuts);
    void unregisterAll();
    // The preferences' last check of a candidate set: none when the desktop takes it (it stays
    // registered), else the refusal, with the stored set registered again.
    std::optional<LocalizedMessage> validateCandidate(const ShortcutMap& candidate);
    void recordingChanged(bool recording);
    // A press of a registered hot key.
    void handleHotKey(quint32 id);

    bool isSuspended() const { return m_suspended; }
    const QList<quint32>& registeredIDs() const { return m_registered; }

    // The English sentence of a refused combination of `action`, a template whose "{0}" is the
    // combination ("Open composer: {0} is unavailable or reserved by another app. Choose another
    // shortcut."), so that the shown sentence is looked up whole.
    static QString refusalTemplate(Action action);
    // The template filled in, the combination's keys named in the language shown: "Open
    // composer: Shift+Super+K is unavailable or reserved by another app. Choose another
    // shortcut." ("Editor öffnen: Umschalt+Super+K ist nicht verfügbar …" in German).
    static LocalizedMessage refusal(Action action, const CueShortcut& shortcut);

private:
    // Performs the action of `id`; false when the press did nothing.
    bool runAction(quint32 id);

    PinwellPreferences& m_preferences;
    platform::GlobalHotKeys& m_hotKeys;
    QList<quint32> m_registered;
    bool m_suspended = false;
};

} // namespace pinwell
