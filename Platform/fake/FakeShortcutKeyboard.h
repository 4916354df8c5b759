#pragma once

#include "Platform/ShortcutKeyboard.h"

#include <QHash>
#include <QPointer>
#include <QWindow>

namespace pinwell::platform {

// The recorder's keyboard for tests: remembers which window holds it, can be told to refuse a
// grab, and answers unmodified keys from a table the test fills.
class FakeShortcutKeyboard final : public ShortcutKeyboard {
public:
    bool grab(QWindow& window) override;
    void release() override { m_window = nullptr; }
    bool isGrabbed() const override { return !m_window.isNull(); }
    std::optional<Qt::Key> unmodifiedKey(quint32 nativeScanCode) const override;

    QWindow* grabbedWindow() const { return m_window; }
    int grabCount() const { return m_grabs; }
    void refuseGrabs(bool refuse) { m_refuse = refuse; }
    void setUnmodifiedKey(quint32 nativeScanCode, Qt::Key key)
    {
        m_keys.insert(nativeScanCode, key);
    }

private:
    QPointer<QWindow> m_window;
    int m_grabs = 0;
    bool m_refuse = false;
    QHash<quint32, Qt::Key> m_keys;
};

} // namespace pinwell::platform
