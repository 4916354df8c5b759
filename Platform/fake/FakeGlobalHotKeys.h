#pragma once

#include "Platform/GlobalHotKeys.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace pinwell::platform {

// Hot keys for tests: registrations succeed unless a combination was given another answer, and
// `press` plays a key press for a registered id.
class FakeGlobalHotKeys final : public GlobalHotKeys {
    Q_OBJECT
public:
    struct Combination {
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers;
        bool operator==(const Combination&) const = default;
    };

    using GlobalHotKeys::GlobalHotKeys;

    HotKeyRegistration registerHotKey(quint32 id, Qt::Key key,
                                      Qt::KeyboardModifiers modifiers) override;
    void unregisterHotKey(quint32 id) override;
    void unregisterAll() override;
    void setHoldsKeys(quint32 id, bool holds) override;
    bool holdsKeys(quint32 id) const { return m_holding.contains(id); }

    // What registering this combination answers from now on.
    void setAnswer(Qt::Key key, Qt::KeyboardModifiers modifiers, HotKeyRegistration answer);
    // Emits `pressed(id)` when the id is registered; returns whether it was.
    bool press(quint32 id);

    QHash<quint32, Combination> registered() const { return m_registered; }
    // Every registration attempt, in order, with its id.
    QList<std::pair<quint32, Combination>> attempts() const { return m_attempts; }

private:
    QHash<quint32, Combination> m_registered;
    QSet<quint32> m_holding;
    QList<std::pair<Combination, HotKeyRegistration>> m_answers;
    QList<std::pair<quint32, Combination>> m_attempts;
};

} // namespace pinwell::platform
