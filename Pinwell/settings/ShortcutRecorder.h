#pragma once

#include "Pinwell/languages/LocalizedMessage.h"
#include "Pinwell/model/CueShortcut.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace pinwell {

class LanguageStore;

class PinwellPreferences;
namespace platform {
class Clock;
class ShortcutKeyboard;
class Timer;
} // namespace platform

// The button that records one action's global shortcut. A click starts recording: the keyboard
// is taken at the X server for this window, so that no other client (the window manager's Super
// bindings included) swallows the combination, and the stored hot keys are switched off
// meanwhile. The combination is committed when its key is released, through the preferences,
// which validate it; a refusal is shown and recording goes on. Escape cancels, Delete clears.
// Recording ends, and the keyboard is given back, on every way out: Escape, an accepted change,
// a click elsewhere, loss of focus, the window hidden or deactivated, the preferences ending
// it, and after `recordingLimit`.
class ShortcutRecorder : public PinwellButtonBase, public AccessibleControl {
    Q_OBJECT
public:
    struct Services {
        PinwellPreferences& preferences;
        platform::ShortcutKeyboard& keyboard;
        platform::Clock& clock;
    };

    static constexpr std::chrono::seconds recordingLimit{30};
    // The recorder is at least this wide, and wider when its shortcut's names need it.
    static constexpr int narrowestWidth = 150;
    static constexpr int fixedHeight = 32;
    static constexpr int textInset = 12;

    ShortcutRecorder(const LanguageStore& language, CueShortcutAction action, Services services,
                     QWidget* parent = nullptr);
    ~ShortcutRecorder() override;

    bool isRecording() const { return m_recording; }
    // The stored shortcut as shown ("Shift+Super+K"), or "Not set" looked up.
    QString valueTitle() const { return m_valueTitle; }
    // The key caps shown while recording, modifiers first.
    const QStringList& liveKeys() const { return m_liveKeys; }
    const std::optional<LocalizedMessage>& warning() const { return m_warning; }

    void startRecording();
    void stopRecording();

    // Told whenever recording starts, ends or its warning changes; the row shows it.
    std::function<void(bool recording, const std::optional<LocalizedMessage>& warning)> onFeedback;

    QSize sizeHint() const override { return {fittingWidth(), fixedHeight}; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    const LanguageStore* accessibleLanguage() const override { return &store(); }
    void accessiblePress() override { startRecording(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void languageChanged() override;

private:
    struct HeldKey {
        Qt::Key key;
        QString text;
        quint64 modifiers;
    };

    void refreshValueTitle();
    static QFont valueFont();
    int fittingWidth() const;
    void keyDown(const QKeyEvent& event);
    void keyUp(const QKeyEvent& event);
    void modifierChanged(const QKeyEvent& event, bool pressed);
    void showLive(quint64 modifiers, const QString& key,
                  const std::optional<LocalizedMessage>& warning);
    bool commit(const std::optional<CueShortcut>& shortcut);
    Qt::Key unmodifiedKey(const QKeyEvent& event) const;
    void paintKeyCaps(QPainter& painter, qreal emphasis) const;

    CueShortcutAction m_action;
    Services m_services;
    std::unique_ptr<platform::Timer> m_limit;
    QString m_valueTitle;
    bool m_recording = false;
    quint64 m_heldModifiers = 0;
    std::optional<HeldKey> m_heldPrimary;
    QStringList m_liveKeys;
    std::optional<LocalizedMessage> m_warning;
};

// The counted modifier flags of the toolkit's modifiers (Meta is the Super key).
quint64 shortcutModifiers(Qt::KeyboardModifiers modifiers);
// The refusal of a key pressed with `modifiers`, in the preferences' words, or none.
std::optional<LocalizedMessage> shortcutKeyWarning(quint64 modifiers, const QString& key);

} // namespace pinwell
