/*
 * Checks global hot keys end to end on a live X server. A second client simulates typing through
 * XTest; the server matches the presses against the key grabs, and the results come back as
 * pressed signals recorded by a spy. That client also competes for grabs and owns a focused
 * window, which shows what other programs would receive. Delivery is asynchronous, so the absence
 * of a signal is shown by typing a marker hot key afterwards and waiting for it. The hold tests
 * extend the same fixture to check that typed keys are kept back and later arrive in order.
 */
#include "Platform/linux/X11GlobalHotKeys.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

using namespace pinwell::platform;
using pinwell::test::spinUntil;

namespace {

constexpr Qt::Key keyK = Qt::Key_K;
constexpr Qt::Key keyF12 = Qt::Key_F12;
constexpr Qt::KeyboardModifiers superShiftKeys = Qt::MetaModifier | Qt::ShiftModifier;
// The X form of superShiftKeys, used where the other client grabs directly. Both constants must
// name the same combination or the conflict tests compare different keys.
constexpr quint16 superShift = XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT;

// These are X keysyms, not keycodes. The keysym of a Latin letter equals its character code, which
// is why 'k' here and 'a' to 'c' below can be used directly.
constexpr xcb_keysym_t superL = 0xffeb, shiftL = 0xffe1, numLock = 0xff7f, capsLock = 0xffe5,
                       letterK = 'k', f12 = 0xffc9;

// Another client on the test display: types with XTest and grabs keys of its own.
class OtherClient {
public:
    OtherClient()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~OtherClient()
    {
        // The symbol table keeps a pointer to the connection, so it is freed before the connection
        // is closed.
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        // A keysym can sit on several keycodes, and xcb returns them as an allocated list that the
        // caller frees. Taking the first each time keeps typing, grabbing and the comparison of
        // received keys on the same code. The result is 0 when no key carries the keysym.
        std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
            xcb_key_symbols_get_keycode(m_symbols, keysym), &std::free);
        return codes ? codes.get()[0] : 0;
    }

    // Presses the held keys in order, taps the key, and lets go of them in reverse.
    void type(const QList<xcb_keysym_t>& held, xcb_keysym_t key)
    {
        for (xcb_keysym_t keysym : held)
            fake(XCB_KEY_PRESS, keysym);
        fake(XCB_KEY_PRESS, key);
        fake(XCB_KEY_RELEASE, key);
        for (auto it = held.crbegin(); it != held.crend(); ++it)
            fake(XCB_KEY_RELEASE, *it);
        // One round trip sends the whole batch. On return the server has processed every press,
        // but other clients may not have read their events yet.
        sync();
    }

    // Each tap flips the lock, so a second call with the same key restores the earlier state.
    void toggle(xcb_keysym_t lock) { type({}, lock); }

    // The pointer query reports modifiers, locks and mouse buttons in one mask, so callers pick
    // out the bits they need. A failed query reads as 0.
    quint16 modifierState()
    {
        std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr),
            &std::free);
        return reply ? reply->mask : 0;
    }

    // Grabs the key on the root window; returns the X error code, 0 when granted.
    int grab(xcb_keysym_t key, quint16 mask)
    {
        // The checked request makes the server's verdict available here. A key and mask already
        // grabbed by another client give an access error, which the tests see as a nonzero result.
        std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(m_connection,
                              xcb_grab_key_checked(m_connection, 1, m_root, mask, keycode(key),
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            &std::free);
        return error ? error->error_code : 0;
    }

    void ungrab(xcb_keysym_t key, quint16 mask)
    {
        // An ungrab removes only the exact mask given, so callers pass the mask they used in grab.
        xcb_ungrab_key(m_connection, keycode(key), m_root, mask);
        sync();
    }

    // A window of this client that has the keyboard focus and reports the keys pressed in it.
    void focusWindowOfItsOwn()
    {
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        // Only a viewable window can take the focus, so the window is mapped before the focus
        // request.
        xcb_map_window(m_connection, m_window);
        sync();
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        sync();
    }

    // The keys pressed in that window so far, in order.
    QList<xcb_keycode_t> keysReceived()
    {
        // Polling never blocks; it ends when no event is queued. Keys are added to m_received, so
        // each call returns the whole history and repeated polling loses nothing.
        while (auto* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & ~0x80) == XCB_KEY_PRESS)
                m_received.append(reinterpret_cast<xcb_key_press_event_t*>(event)->detail);
            std::free(event);
        }
        return m_received;
    }

private:
    void fake(uint8_t type, xcb_keysym_t keysym)
    {
        // This only queues the request; the sync at the end of type sends it. XTest reads the time
        // as a delay, so XCB_CURRENT_TIME, which is zero, means at once.
        xcb_test_fake_input(m_connection, type, keycode(keysym), XCB_CURRENT_TIME, m_root, 0, 0, 0);
    }
    void sync()
    {
        // The server handles a client's requests in order, so the reply to this one proves the
        // earlier ones are done. Its content is not needed and is freed unread.
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window = 0;
    QList<xcb_keycode_t> m_received;
    xcb_key_symbols_t* m_symbols = nullptr;
};

class X11GlobalHotKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hotKeys.isAvailable());
        ASSERT_EQ(hotKeys.registerHotKey(marker, keyF12, superShiftKeys),
                  HotKeyRegistration::registered);
    }

    // Types the marker hot key and waits until it arrives: every press typed before has
    // arrived by then.
    void waitForMarker()
    {
        // Counting from the current total lets a test wait more than once: in the lock state test,
        // before is 0, 1, 2 and 3 in turn. The ASSERT below returns from this helper alone, not
        // from the calling test.
        const qsizetype before = count(marker);
        other.type({superL, shiftL}, f12);
        ASSERT_TRUE(spinUntil([&] { return count(marker) == before + 1; }));
    }

    qsizetype count(quint32 id) const
    {
        // The spy keeps one argument list per emission, with the hot key's id as the first
        // argument.
        return std::count_if(pressed.cbegin(), pressed.cend(),
                             [id](const QList<QVariant>& args) { return args[0].toUInt() == id; });
    }

    // Must differ from the ids the tests register, 1 and 2, or their counts would include the
    // marker.
    static constexpr quint32 marker = 99;
    X11GlobalHotKeys hotKeys;
    // Declared after hotKeys because it connects to that object on construction; members are built
    // in declaration order.
    QSignalSpy pressed{&hotKeys, &GlobalHotKeys::pressed};
    OtherClient other;
};

TEST_F(X11GlobalHotKeysTest, superShiftKReportsItsIdOnceInEveryLockState)
{
    ASSERT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
    const struct {
        const char* name;
        QList<xcb_keysym_t> locks;
        quint16 lockMask;
    } cases[] = {
        {"no lock", {}, 0},
        {"Num Lock", {numLock}, XCB_MOD_MASK_2},
        {"Caps Lock", {capsLock}, XCB_MOD_MASK_LOCK},
        {"both locks", {numLock, capsLock}, XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (xcb_keysym_t lock : c.locks)
            other.toggle(lock);
        // Confirms that the toggles took effect and that no lock was left on by the case before.
        // It relies on Num Lock being Mod2 in the display's key map.
        EXPECT_EQ(other.modifierState() & (XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK), c.lockMask);
        const qsizetype before = count(1);
        other.type({superL, shiftL}, letterK);
        // A duplicate report of the same press would have arrived before the marker, so the exact
        // count below also rules out a second signal.
        waitForMarker();
        EXPECT_EQ(count(1), before + 1);
        // Lock state belongs to the server, not to this client, and would carry over into the next
        // case and the next test.
        for (xcb_keysym_t lock : c.locks)
            other.toggle(lock);
    }
}

TEST_F(X11GlobalHotKeysTest, otherModifiersDoNotTriggerTheHotKey)
{
    ASSERT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
    // Each press carries just one of the two modifiers, so matching on a subset would raise the
    // count.
    other.type({superL}, letterK);
    other.type({shiftL}, letterK);
    waitForMarker();
    EXPECT_EQ(count(1), 0);
}

TEST_F(X11GlobalHotKeysTest, aCombinationAnotherClientHoldsIsTaken)
{
    ASSERT_EQ(other.grab(letterK, superShift), 0);
    EXPECT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::taken);
    other.ungrab(letterK, superShift);
    // The refused attempt must not leave id 1 or the combination marked as in use.
    EXPECT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
}

TEST_F(X11GlobalHotKeysTest, aRefusedGrabReleasesTheLockVariantsItGot)
{
    // The other client holds only the Num Lock variant: the plain and Caps Lock grabs succeed
    // first and must be let go again.
    ASSERT_EQ(other.grab(letterK, superShift | XCB_MOD_MASK_2), 0);
    EXPECT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::taken);
    // A variant still grabbed by hotKeys would make the server refuse the same grab here. All
    // three masks are tried because each lock variant is a separate grab.
    EXPECT_EQ(other.grab(letterK, superShift), 0);
    EXPECT_EQ(other.grab(letterK, superShift | XCB_MOD_MASK_LOCK), 0);
    EXPECT_EQ(other.grab(letterK, superShift | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2), 0);
}

TEST_F(X11GlobalHotKeysTest, theSameCombinationUnderTwoIdsIsTaken)
{
    ASSERT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
    // X refuses a grab only when another client holds it, so over a single connection the server
    // would accept this one. The conflict has to be found by comparing the registered ids.
    EXPECT_EQ(hotKeys.registerHotKey(2, keyK, superShiftKeys), HotKeyRegistration::taken);
    // Registering an id again moves it to the new combination.
    EXPECT_EQ(hotKeys.registerHotKey(1, keyK, Qt::ControlModifier), HotKeyRegistration::registered);
    EXPECT_EQ(hotKeys.registerHotKey(2, keyK, superShiftKeys), HotKeyRegistration::registered);
}

TEST_F(X11GlobalHotKeysTest, unregisteringStopsDeliveryAndFreesTheCombination)
{
    ASSERT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
    hotKeys.unregisterHotKey(1);
    other.type({superL, shiftL}, letterK);
    waitForMarker();
    EXPECT_EQ(count(1), 0);
    EXPECT_EQ(other.grab(letterK, superShift), 0);
    // The other client must let go here, or its own grab would make the registration below fail.
    other.ungrab(letterK, superShift);

    ASSERT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
    hotKeys.unregisterAll();
    // Checks a lock variant this time, then the marker from SetUp. The marker is gone after
    // unregisterAll, so waitForMarker cannot be used from here on.
    EXPECT_EQ(other.grab(letterK, superShift | XCB_MOD_MASK_2), 0);
    EXPECT_EQ(other.grab(f12, superShift), 0);
}

// Adds a focused window of the other client, so that a test can tell whether typed letters were
// kept back or let through, and in what order.
class X11KeyboardHoldTest : public X11GlobalHotKeysTest {
protected:
    void SetUp() override
    {
        X11GlobalHotKeysTest::SetUp();
        other.focusWindowOfItsOwn();
        typed = {other.keycode('a'), other.keycode('b'), other.keycode('c')};
    }
    void typeABC()
    {
        for (xcb_keysym_t letter : {'a', 'b', 'c'})
            other.type({}, letter);
    }
    // The three letters as the focused window received them (the hot key's modifiers, pressed
    // before it, reach the window as ever).
    QList<xcb_keycode_t> letters()
    {
        QList<xcb_keycode_t> received = other.keysReceived();
        received.removeIf([&](xcb_keycode_t key) { return !typed.contains(key); });
        return received;
    }
    // Whether the focused window still has none of the three letters a moment later.
    bool receivesNothingForAMoment()
    {
        // Success takes the full 300 ms; a letter that arrives ends the wait early and gives
        // false. The event loop runs meanwhile, so hotKeys can act on its events.
        return !spinUntil([&] { return !letters().isEmpty(); }, std::chrono::milliseconds(300));
    }

    QList<xcb_keycode_t> typed;
};

TEST_F(X11KeyboardHoldTest, keysTypedAfterAHoldingHotKeyWaitForTheReleaseAndArriveInOrder)
{
    hotKeys.setHoldsKeys(1, true);
    ASSERT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
    other.type({superL, shiftL}, letterK);
    // The letters are typed before the event loop has seen the hot key. A hold that began only
    // when the press was handled would come too late, so the keys must be kept back from the press
    // itself.
    typeABC();
    ASSERT_TRUE(spinUntil([&] { return count(1) == 1; }));
    EXPECT_TRUE(hotKeys.isHolding());
    EXPECT_TRUE(receivesNothingForAMoment()) << "a held key reached the window in front";
    hotKeys.release();
    EXPECT_FALSE(hotKeys.isHolding());
    ASSERT_TRUE(spinUntil([&] { return letters().size() == 3; }));
    // Comparing the whole list also catches a letter that is out of order or swapped for another.
    EXPECT_EQ(letters(), typed);
}

TEST_F(X11KeyboardHoldTest, aHoldNobodyEndsLetsTheKeysGoAfterItsLimit)
{
    hotKeys.setHoldsKeys(1, true);
    ASSERT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
    other.type({superL, shiftL}, letterK);
    typeABC();
    ASSERT_TRUE(spinUntil([&] { return count(1) == 1; }));
    EXPECT_TRUE(receivesNothingForAMoment());
    // Nothing calls release here, so the hold has to end by itself. The two extra seconds leave
    // room for the letters to arrive after the limit.
    ASSERT_TRUE(spinUntil([&] { return letters().size() == 3; },
                          KeyboardHold::limit + std::chrono::seconds(2)));
    EXPECT_EQ(letters(), typed);
    EXPECT_FALSE(hotKeys.isHolding());
}

TEST_F(X11KeyboardHoldTest, aHotKeyThatHoldsNothingLeavesTheKeyboardAlone)
{
    ASSERT_EQ(hotKeys.registerHotKey(1, keyK, superShiftKeys), HotKeyRegistration::registered);
    other.type({superL, shiftL}, letterK);
    typeABC();
    ASSERT_TRUE(spinUntil([&] { return letters().size() == 3; }));
    EXPECT_EQ(letters(), typed);
    // The letters and the signal reach different connections, so either may come first and each
    // needs its own wait.
    EXPECT_TRUE(spinUntil([&] { return count(1) == 1; }));
    EXPECT_FALSE(hotKeys.isHolding());
}

TEST_F(X11KeyboardHoldTest, aHoldKeepsTheKeysTypedFromThenOn)
{
    ASSERT_TRUE(hotKeys.hold());
    EXPECT_TRUE(hotKeys.hold()) << "a second hold goes on with the first";
    typeABC();
    EXPECT_TRUE(receivesNothingForAMoment());
    // One release ends the hold although hold was called twice: holds are not counted.
    hotKeys.release();
    ASSERT_TRUE(spinUntil([&] { return letters().size() == 3; }));
    EXPECT_EQ(letters(), typed);
    // The hot keys still work once the hold is over.
    waitForMarker();
}

TEST_F(X11GlobalHotKeysTest, aKeyWithoutAnXSymbolIsUnavailable)
{
    // This differs from taken: nobody holds the combination, but the key cannot be turned into one
    // the server knows.
    EXPECT_EQ(hotKeys.registerHotKey(1, Qt::Key_MediaPlay, superShiftKeys),
              HotKeyRegistration::unavailable);
}

} // namespace
