#pragma once

#include "Eavesly/Compositing.h"

#include <QAbstractNativeEventFilter>
#include <vector>
#include <xcb/xcb.h>

namespace eavesly::detail {

// Follows the owners of the _NET_WM_CM_Sn selections (one per X screen) through XFixes selection
// events on Qt's own connection: the server tells when a compositor takes one or goes away.
class X11Compositing final : public Compositing, public QAbstractNativeEventFilter {
public:
    X11Compositing();
    ~X11Compositing() override;

    bool isActive() const override;
    bool isActiveOn(int screenNumber) const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool ownerPresent(xcb_atom_t selection) const;

    struct Screen {
        xcb_atom_t selection = XCB_ATOM_NONE;
        bool active = false;
    };
    std::vector<Screen> m_screens; // by X screen number
    int m_mainScreen = 0;
    int m_firstEvent = -1;
};

} // namespace eavesly::detail
