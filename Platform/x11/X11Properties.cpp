/*
 * Turns GetProperty replies into plain values, giving an empty result when the reply is null or
 * the library rejects it. Single values are read while the caller keeps the reply; the list and
 * class-name readers take it over, copy out of it, then free it through the library's wipe call.
 */
#include "Platform/x11/X11Properties.h"

#include <xcb/xcb_ewmh.h>
#include <xcb/xcb_icccm.h>

namespace pinwell::platform {

std::optional<uint32_t> propertyCardinal(const PropertyReply& reply)
{
    uint32_t value = 0;
    if (!reply || !xcb_ewmh_get_cardinal_from_reply(&value, reply.get()))
        return std::nullopt;
    // A stored 0 comes back as 0, distinct from nullopt.
    return value;
}

std::optional<xcb_window_t> propertyWindow(const PropertyReply& reply)
{
    xcb_window_t window = XCB_WINDOW_NONE;
    if (!reply || !xcb_ewmh_get_window_from_reply(&window, reply.get()))
        return std::nullopt;
    return window;
}

QList<xcb_window_t> propertyWindows(PropertyReply reply)
{
    xcb_ewmh_get_windows_reply_t list;
    if (!reply || !xcb_ewmh_get_windows_from_reply(&list, reply.get()))
        return {};
    // Released only after success: on the early return above, the smart pointer still frees the
    // reply.
    reply.release(); // the list owns it now
    QList<xcb_window_t> windows(list.windows, list.windows + list.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&list);
    return windows;
}

QList<xcb_atom_t> propertyAtoms(PropertyReply reply)
{
    xcb_ewmh_get_atoms_reply_t list;
    if (!reply || !xcb_ewmh_get_atoms_from_reply(&list, reply.get()))
        return {};
    reply.release();
    QList<xcb_atom_t> atoms(list.atoms, list.atoms + list.atoms_len);
    // The atoms lie inside the reply, so the copy must come first.
    xcb_ewmh_get_atoms_reply_wipe(&list);
    return atoms;
}

std::pair<QString, QString> windowClassNames(PropertyReply reply)
{
    // The library reads an empty value past its end.
    if (!reply || xcb_get_property_value_length(reply.get()) <= 0)
        return {};
    xcb_icccm_get_wm_class_reply_t names;
    if (!xcb_icccm_get_wm_class_from_reply(&names, reply.get()))
        return {};
    reply.release();
    // Both names point into the reply: the bytes "xterm\0XTerm\0" give "xterm" and "XTerm", copied
    // before the wipe.
    std::pair<QString, QString> result{QString::fromLocal8Bit(names.instance_name),
                                       QString::fromLocal8Bit(names.class_name)};
    xcb_icccm_get_wm_class_reply_wipe(&names);
    return result;
}

} // namespace pinwell::platform
