#pragma once

#include "Eavesly/PointerEvents.h"

#include <QAbstractNativeEventFilter>
#include <map>

namespace eavesly::detail {

// XInput2 raw motion and raw button events selected on the root window of Qt's own connection:
// the server sends them for every pointer device whichever window is under the pointer, and Qt
// hands them to this filter on the main thread. A warped pointer makes no raw events, so the
// motion and crossing events of the program's own windows, and their maps, count as moves too.
// Events are selected only while someone listens, so a still pointer costs nothing.
class X11PointerEvents final : public PointerEventSource, public QAbstractNativeEventFilter {
public:
    X11PointerEvents();
    ~X11PointerEvents() override;

    // Whether Qt runs on X11 here, so that there are events to select.
    static bool isAvailable();

    std::optional<int> addListener(std::function<void()> onMove,
                                   std::function<void()> onLeftPress) override;
    void removeListener(int token) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Listener {
        std::function<void()> onMove;
        std::function<void()> onLeftPress;
    };
    bool select(bool on);
    void dispatch(bool press);

    std::map<int, Listener> m_listeners;
    int m_nextToken = 1;
    int m_opcode = -1;
    bool m_filtering = false;
};

} // namespace eavesly::detail
