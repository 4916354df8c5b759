/*
 * Exercises X11Connection against a live X server, apart from one case that names a display it
 * cannot open. A second connection plays an independent client: it changes root window properties
 * to cause events, or grabs the server to keep it silent. Events pass from that client through the
 * server to the connection under test, whose handler runs from the Qt event loop. The event tests
 * therefore select and watch for events first, then touch a property, then spin the loop until the
 * effect shows.
 */
#include "Platform/x11/X11Connection.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

using namespace pinwell::platform;
using pinwell::test::spinUntil;

namespace {

// Sets a property of the root window from a connection of the test's own.
void touchRootProperty(X11Connection& other, xcb_atom_t property, quint32 value)
{
    // Format 32 with a count of 1 makes xcb read exactly four bytes from value. The server reports
    // a replace even when the value is unchanged.
    xcb_change_property(other.get(), XCB_PROP_MODE_REPLACE, other.root(), property,
                        XCB_ATOM_CARDINAL, 32, 1, &value);
    other.sync();
}

xcb_atom_t propertyOf(const xcb_generic_event_t& event)
{
    // The top bit marks events that came through SendEvent. Clearing it lets both forms match: 156
    // (128 + 28) becomes 28, which is XCB_PROPERTY_NOTIFY.
    if ((event.response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return XCB_ATOM_NONE;
    return reinterpret_cast<const xcb_property_notify_event_t&>(event).atom;
}

void watchRoot(X11Connection& connection)
{
    // An event mask belongs to the client that selects it, so this leaves the masks of other
    // clients on the root window alone.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection.get(), connection.root(), XCB_CW_EVENT_MASK, &mask);
    connection.sync();
}

} // namespace

TEST(X11Connection, WithoutADisplayEveryCallAnswersNothing)
{
    X11Connection connection(":9999");
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(connection.get(), nullptr);
    EXPECT_EQ(connection.screen(), nullptr);
    EXPECT_EQ(connection.root(), xcb_window_t(XCB_WINDOW_NONE));
    // No request was sent, so no reply can ever come; the call has to return null all the same.
    EXPECT_EQ(connection.waitForReply(1, QDeadlineTimer(10)), nullptr);
    connection.sync();
    connection.watchEvents([](const xcb_generic_event_t&) { FAIL(); });
    // The result keeps one entry per name even without a connection, so callers can index it by
    // position.
    EXPECT_EQ(internX11Atoms(nullptr, {"WM_NAME"}), QList<xcb_atom_t>{XCB_ATOM_NONE});
    EXPECT_EQ(x11RootWindow(nullptr), xcb_window_t(XCB_WINDOW_NONE));
}

TEST(X11Connection, ConnectsToTheDisplayAndInternsAtomsAsEveryClientSeesThem)
{
    X11Connection connection;
    ASSERT_TRUE(connection.isConnected()) << "needs the harness's X display";
    EXPECT_NE(connection.root(), xcb_window_t(XCB_WINDOW_NONE));
    EXPECT_EQ(connection.root(), x11RootWindow(connection.get()));
    // Predefined atoms have fixed numbers; a new name gets the same atom on every connection.
    const QList<xcb_atom_t> atoms =
        internX11Atoms(connection.get(), {"WM_NAME", "PINWELL_TEST_ATOM"});
    ASSERT_EQ(atoms.size(), 2);
    EXPECT_EQ(atoms[0], xcb_atom_t(XCB_ATOM_WM_NAME));
    X11Connection other;
    EXPECT_EQ(internX11Atom(other.get(), "PINWELL_TEST_ATOM"), atoms[1]);
    EXPECT_NE(atoms[1], xcb_atom_t(XCB_ATOM_NONE));
}

TEST(X11Connection, AServerThatDoesNotAnswerInTimeGivesNothingAndLaterRepliesStillArrive)
{
    X11Connection connection;
    X11Connection other;
    ASSERT_TRUE(connection.isConnected() && other.isConnected()) << "needs the harness's X display";
    // While another client holds the server, it answers no one else: a hung server.
    xcb_grab_server(other.get());
    // The grab counts only once the server has processed it. Without this round trip the request
    // below could be answered first.
    other.sync();
    const auto late = xcb_get_input_focus(connection.get());
    EXPECT_FALSE(connection.reply<xcb_get_input_focus_reply_t>(late.sequence, QDeadlineTimer(50)));
    xcb_ungrab_server(other.get());
    other.sync();
    // The abandoned request gets its answer now too, ahead of this one, so the wait has to pick
    // out its own reply by sequence number.
    const auto next = xcb_get_input_focus(connection.get());
    EXPECT_TRUE(connection.reply<xcb_get_input_focus_reply_t>(next.sequence));
}

TEST(X11Connection, EventsReachTheHandlerOnTheEventLoopInTheOrderSent)
{
    X11Connection connection;
    X11Connection other;
    ASSERT_TRUE(connection.isConnected() && other.isConnected()) << "needs the harness's X display";
    const QList<xcb_atom_t> properties =
        internX11Atoms(connection.get(), {"PINWELL_TEST_FIRST", "PINWELL_TEST_SECOND"});
    watchRoot(connection);
    QList<xcb_atom_t> seen;
    connection.watchEvents([&](const xcb_generic_event_t& event) {
        // Other clients may change root properties at any time, so only the two test atoms are
        // recorded.
        if (properties.contains(propertyOf(event)))
            seen.append(propertyOf(event));
    });
    touchRootProperty(other, properties[0], 1);
    touchRootProperty(other, properties[1], 2);
    EXPECT_TRUE(spinUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, properties);

    // Events read while waiting for a reply are not lost: the notifier will not fire for them.
    touchRootProperty(other, properties[0], 3);
    connection.sync();
    EXPECT_TRUE(spinUntil([&] { return seen.size() == 3; }));
}

TEST(X11Connection, AHandlerMayDeleteTheConnectionItReadsFrom)
{
    auto connection = std::make_unique<X11Connection>();
    X11Connection other;
    ASSERT_TRUE(connection->isConnected() && other.isConnected())
        << "needs the harness's X display";
    const xcb_atom_t property = internX11Atom(connection->get(), "PINWELL_TEST_DELETE");
    watchRoot(*connection);
    int handled = 0;
    connection->watchEvents([&](const xcb_generic_event_t& event) {
        if (propertyOf(event) != property)
            return;
        ++handled;
        connection.reset();
    });
    // Two events queued together: the second must not reach a handler whose owner is gone.
    touchRootProperty(other, property, 1);
    touchRootProperty(other, property, 2);
    EXPECT_TRUE(spinUntil([&] { return !connection; }));
    // Another turn of the loop gives a wrongly delivered second event the chance to raise the
    // count before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 1);
}
