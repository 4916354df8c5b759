#pragma once

#include "Pinwell/model/CueShortcut.h"
#include "Platform/Clock.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

namespace pinwell {

class LanguageStore;
class SettingsText;
class OnboardingKeyRow;

// The key caps of a shortcut, as the keyboard names them: Ctrl, Alt, Shift and Super in that
// order, then the key in upper case. None unless at least one of those modifiers is held and the
// key is one letter or digit.
QStringList onboardingKeyLabels(const std::optional<CueShortcut>& shortcut);
// Each cap pressed and then released, one after the other: "Shift", none, "K", none, ...
QList<std::optional<QString>> onboardingPressSequence(const QStringList& labels);

// The upper part of the getting-started window's last step: it teaches the composer's global
// shortcut with a row of key caps that press and release in turn, like a hand typing it, or says
// where to set one. The caps stand still when the desktop asks for less motion.
class OnboardingShortcutMoment : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds pauseBeforeCycle{850};
    static constexpr std::chrono::milliseconds pressHold{220};
    static constexpr std::chrono::milliseconds releaseHold{360};

    OnboardingShortcutMoment(const LanguageStore& language, std::optional<CueShortcut> shortcut,
                             platform::Clock& clock, bool reduceMotion, QWidget* parent = nullptr);
    ~OnboardingShortcutMoment() override;

    void setShortcut(std::optional<CueShortcut> shortcut);
    void setReduceMotion(bool reduceMotion);
    QStringList keyLabels() const { return onboardingKeyLabels(m_shortcut); }
    // The cap shown pressed down; none while all keys are up.
    std::optional<QString> pressedKey() const;
    // The row of caps; hidden without a usable shortcut.
    QWidget* keyRow() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    void restartAnimation();
    void stopAnimation();
    void step();

    std::optional<CueShortcut> m_shortcut;
    platform::Clock& m_clock;
    bool m_reduceMotion;
    SettingsText* m_message = nullptr;
    OnboardingKeyRow* m_row = nullptr;
    std::unique_ptr<platform::Timer> m_timer;
    QList<std::optional<QString>> m_sequence;
    qsizetype m_position = -1; // in m_sequence; -1 while waiting before a cycle
};

} // namespace pinwell
