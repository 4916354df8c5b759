/*
 * Builds GetProperty replies in memory and checks how the property readers take them apart. A
 * reader gives its value only when both type and format fit, and otherwise no value, an empty list
 * or empty names. No X server is involved.
 */
#include "Platform/x11/X11Properties.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace pinwell::platform;

namespace {

// A GetProperty reply as the server sends it: the value after the header, padded to 4 bytes.
PropertyReply propertyReply(xcb_atom_t type, uint8_t format, const QByteArray& value)
{
    // Rounds up to whole 4-byte units: 11 bytes become 12, sent as length 3, and an empty value
    // stays 0.
    const std::size_t padded = (std::size_t(value.size()) + 3) / 4 * 4;
    // Taken from the C heap because xcb replies are blocks that their owner releases with free().
    // Zeroing also clears the padding and the fields not set below.
    auto* reply = static_cast<xcb_get_property_reply_t*>(
        std::calloc(1, sizeof(xcb_get_property_reply_t) + padded));
    reply->response_type = 1;
    reply->type = type;
    reply->format = format;
    reply->length = uint32_t(padded / 4);
    // Counts items, not bytes: 12 bytes of format 32 are 3 items. Format 0, a property that does
    // not exist, would divide by zero.
    reply->value_len = format == 0 ? 0 : uint32_t(value.size()) / (format / 8);
    std::memcpy(reply + 1, value.constData(), std::size_t(value.size()));
    return PropertyReply(reply);
}

// Lays the numbers out in host byte order, as xcb hands them to a client.
QByteArray words(std::initializer_list<uint32_t> values)
{
    QByteArray bytes;
    for (uint32_t value : values)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return bytes;
}

} // namespace

TEST(X11Properties, readsTheValuesOfTheirOwnTypeOnly)
{
    EXPECT_EQ(propertyCardinal(propertyReply(XCB_ATOM_CARDINAL, 32, words({4242}))), 4242u);
    EXPECT_EQ(propertyCardinal(propertyReply(XCB_ATOM_CARDINAL, 32, {})), std::nullopt);
    EXPECT_EQ(propertyCardinal(propertyReply(XCB_ATOM_WINDOW, 32, words({1}))), std::nullopt);
    // Four bytes are as long as one 32-bit number, so only the format tells them apart.
    EXPECT_EQ(propertyCardinal(propertyReply(XCB_ATOM_CARDINAL, 8, "abcd")), std::nullopt);
    EXPECT_EQ(propertyCardinal(nullptr), std::nullopt);

    EXPECT_EQ(propertyWindow(propertyReply(XCB_ATOM_WINDOW, 32, words({0x2a00007}))),
              xcb_window_t(0x2a00007));
    EXPECT_EQ(propertyWindow(propertyReply(XCB_ATOM_NONE, 0, {})), std::nullopt);
    // The order is kept, not sorted.
    EXPECT_EQ(propertyWindows(propertyReply(XCB_ATOM_WINDOW, 32, words({3, 1, 2}))),
              (QList<xcb_window_t>{3, 1, 2}));
    EXPECT_TRUE(propertyWindows(propertyReply(XCB_ATOM_CARDINAL, 32, words({3}))).isEmpty());
    EXPECT_EQ(propertyAtoms(propertyReply(XCB_ATOM_ATOM, 32, words({300, 301}))),
              (QList<xcb_atom_t>{300, 301}));
    EXPECT_TRUE(propertyAtoms(propertyReply(XCB_ATOM_ATOM, 16, "abcd")).isEmpty());
}

TEST(X11Properties, readsBothWindowClassNamesEvenWithoutTheirEnds)
{
    // Values with a NUL inside need their length given, since a plain literal would end at the
    // first NUL: 9 + 1 + 11 + 1 = 22. Without any NUL the whole text is the instance and the class
    // stays empty.
    const struct {
        QByteArray value;
        QString instance, windowClass;
    } cases[] = {
        {QByteArray("navigator\0firefox-esr\0", 22), "navigator", "firefox-esr"},
        {QByteArray("xterm\0XTerm", 11), "xterm", "XTerm"}, // no closing NUL
        {"alone", "alone", ""},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        const auto [instance, windowClass] =
            windowClassNames(propertyReply(XCB_ATOM_STRING, 8, c.value));
        EXPECT_EQ(instance, c.instance) << c.value.constData();
        EXPECT_EQ(windowClass, c.windowClass) << c.value.constData();
    }
    EXPECT_EQ(windowClassNames(propertyReply(XCB_ATOM_CARDINAL, 32, words({1}))),
              (std::pair<QString, QString>{}));
}
