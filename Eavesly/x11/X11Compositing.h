#pragma once

#include "Eavesly/Compositing.h"

#include <QAbstractNativeEventFilter>
#include <xcb/xcb.h>

namespace eavesly::detail {

// Follows the owner of the _NET_WM_CM_S0 selection through XFixes selection events on Qt's own
// connection: the server tells when a compositor takes the selection or goes away.
class X11Compositing final : public Compositing, public QAbstractNativeEventFilter {
public:
    X11Compositing();
    ~X11Compositing() override;

    bool isActive() const override { return m_active; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool ownerPresent() const;

    xcb_atom_t m_selection = XCB_ATOM_NONE;
    int m_firstEvent = -1;
    bool m_active = false;
};

} // namespace eavesly::detail
