#pragma once

#include "Platform/x11/X11Connection.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace pinwell::platform {

// Window properties read from GetProperty replies with the EWMH and ICCCM helper libraries;
// nothing where the reply is missing or of another type or format. The replies are waited for
// with a bound elsewhere (X11Connection); the lists take theirs over.
using PropertyReply = XcbReply<xcb_get_property_reply_t>;

std::optional<uint32_t> propertyCardinal(const PropertyReply& reply);   // CARDINAL
std::optional<xcb_window_t> propertyWindow(const PropertyReply& reply); // one WINDOW
QList<xcb_window_t> propertyWindows(PropertyReply reply);               // WINDOW[]
QList<xcb_atom_t> propertyAtoms(PropertyReply reply);                   // ATOM[]
// WM_CLASS: the instance name, then the class name.
std::pair<QString, QString> windowClassNames(PropertyReply reply);

} // namespace pinwell::platform
