// Keys typed the moment the composer opens reach its note field, every one and in order,
// whichever real application was in front: after the capture hot key and after pointing at the
// pill. One desktop per application, with or without a compositor or a window manager.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "support/desktop/PageServer.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QDir>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QString noteField = QStringLiteral("What should be here when you come back?");

struct FrontApplication {
    const char* name;
    QByteArray windowClass;
    // Starts the application on the desktop, showing something of `home`.
    std::function<ServiceProcess&(PrivateDesktop&, const QString& home)> start;
    WindowManager windowManager = WindowManager::openbox;
    Compositor compositor = Compositor::none;
    // Whether it answers on the accessibility bus (GTK 2 programs such as PCManFM do not, and
    // xterm has no accessibility at all).
    bool accessible = true;
};

void PrintTo(const FrontApplication& application, std::ostream* out)
{
    *out << application.name;
}

// The note texts of the stored cues, newest last as the file keeps them.
QStringList storedNotes(const PinwellHome& home)
{
    QStringList notes;
    for (const QJsonValue& cue : storedCues(home).value_or(QJsonArray()))
        notes << storedNoteText(cue.toObject());
    return notes;
}

// The top-level client window of class `windowClass`, searched below frames of a window manager.
std::optional<xcb_window_t> clientOfClass(const XConnection& x, const QByteArray& windowClass)
{
    std::function<std::optional<xcb_window_t>(xcb_window_t, int)> visit =
        [&](xcb_window_t window, int depth) -> std::optional<xcb_window_t> {
        for (xcb_window_t child : x.children(window)) {
            if (x.isViewable(child) && x.windowClass(child) == windowClass &&
                x.rootGeometry(child).value_or(QRect()).width() > 100)
                return child;
            if (depth < 2)
                if (auto found = visit(child, depth + 1))
                    return found;
        }
        return std::nullopt;
    };
    return visit(x.root(), 0);
}

class ComposerKeyboardJourney : public ::testing::TestWithParam<FrontApplication> {
protected:
    void SetUp() override
    {
        const FrontApplication& front = GetParam();
        ASSERT_TRUE(
            desktop.start({.windowManager = front.windowManager, .compositor = front.compositor}));
        writeFinishedOnboarding(desktop.home());
        writeCues(desktop.home(), 1);
        QDir().mkpath(desktop.home().path() + "/Documents");
        paintDesktop(desktop.x());
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        ASSERT_TRUE(application) << log();
        ASSERT_TRUE(
            waitUntil([&] { return pillsOf(desktop.x(), pinwell->pid()).size() == 1; }, 15s))
            << log();
        pill = pillsOf(desktop.x(), pinwell->pid()).value(0);
        ServiceProcess& started = front.start(desktop, desktop.home().path() + "/Documents");
        // A person starts typing in it once it has come up whole.
        if (front.accessible) {
            ASSERT_TRUE(desktop.accessibility().waitForApplication(started.pid(), 30s))
                << started.logTail();
        }
        window = waitFor<xcb_window_t>(
            [&] { return clientOfClass(desktop.x(), front.windowClass); }, 30s);
        ASSERT_TRUE(window) << front.name << " showed no window";
        ASSERT_TRUE(bringToFront()) << front.name << " is not in front";
    }

    // The application's window has the keyboard, as after a click on it; the pointer rests on it.
    bool bringToFront()
    {
        const auto area = desktop.x().rootGeometry(*window);
        if (!area)
            return false;
        desktop.input().movePointer(area->center());
        desktop.giveKeyboard(*window);
        return waitUntil([&] { return desktop.x().holdsKeyboard(*window); });
    }

    // Types `text` at once, then Return once the field shows it all; the note must be stored
    // exactly as typed.
    ::testing::AssertionResult typeAndLeave(const QString& text, const QString& screenshot)
    {
        if (!desktop.input().type(text))
            return ::testing::AssertionFailure() << "cannot type " << text;
        const auto field = application->waitFor("text", noteField);
        if (!field)
            return ::testing::AssertionFailure() << "no composer\n" << log();
        if (!waitUntil([&] { return field->text() == text; }, 5s))
            return ::testing::AssertionFailure() << "the note field holds \"" << field->text()
                                                 << "\" instead of \"" << text << "\"";
        keepScreenshot([&] { return desktop.capture(QRect(pill.center().x() - 420, 0, 840, 260)); },
                       screenshot);
        desktop.input().pressChord("Return");
        if (!waitUntil([&] { return storedNotes(desktop.home()).contains(text); }))
            return ::testing::AssertionFailure()
                   << "not stored; the notes are: " << storedNotes(desktop.home()).join(" | ")
                   << "\n"
                   << log();
        // The pointer may still rest on the pill, which then opens a fresh composer.
        if (!waitUntil([&] {
                const auto open = application->find("text", noteField);
                return !open || open->text() != text;
            }))
            return ::testing::AssertionFailure() << "the composer stayed open";
        return ::testing::AssertionSuccess();
    }

    std::string log() { return pinwell ? pinwell->logTail().toStdString() : std::string(); }

    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    std::optional<xcb_window_t> window;
    QRect pill;
};

TEST_P(ComposerKeyboardJourney, everyKeyTypedAtOnceReachesTheNote)
{
    ASSERT_TRUE(desktop.input().pressChord("Super+Shift+K"));
    const QString name = QString::fromLatin1(GetParam().name).toLower();
    EXPECT_TRUE(
        typeAndLeave("Call Anna back about the lease", "composer-keys-hot-key-" + name + ".png"))
        << "after the hot key";

    ASSERT_TRUE(bringToFront());
    desktop.input().movePointer(QPoint(pill.center().x(), 12));
    const auto field = application->waitFor("text", noteField);
    ASSERT_TRUE(field) << "pointing at the pill opened no composer\n" << log();
    // The person types once the caret shows in the note, which on a busy machine can be a
    // moment after the composer has appeared.
    ASSERT_TRUE(waitUntil([&] { return field->has(AtspiState::focused); }))
        << "the composer opened by pointing did not take the keyboard";
    EXPECT_TRUE(typeAndLeave("Water the Basil twice", "composer-keys-pointing-" + name + ".png"))
        << "after pointing at the pill";
    // The saved sound had no sound server to play on: the program says nothing of it.
    EXPECT_FALSE(pinwell->logTail(1000).contains("PulseAudioService")) << log();
}

ServiceProcess& startThunar(PrivateDesktop& desktop, const QString& folder)
{
    return desktop.launch("thunar", "thunar", {folder});
}

ServiceProcess& startPcmanfm(PrivateDesktop& desktop, const QString& folder)
{
    return desktop.launch("pcmanfm", "pcmanfm", {folder});
}

ServiceProcess& startMousepad(PrivateDesktop& desktop, const QString&)
{
    return desktop.launch("mousepad", "mousepad", {});
}

ServiceProcess& startXterm(PrivateDesktop& desktop, const QString&)
{
    return desktop.launch("xterm", "xterm", {});
}

ServiceProcess& startChromium(PrivateDesktop& desktop, const QString&)
{
    static pinwell::test::PageServer page(QStringLiteral("Soil"));
    return desktop.startChromium(page.address());
}

INSTANTIATE_TEST_SUITE_P(
    InFront, ComposerKeyboardJourney,
    ::testing::Values(FrontApplication{"Thunar", "Thunar", startThunar, WindowManager::openbox,
                                       Compositor::xcompmgr},
                      FrontApplication{"PCManFM", "Pcmanfm", startPcmanfm, WindowManager::openbox,
                                       Compositor::none, false},
                      FrontApplication{"Mousepad", "Mousepad", startMousepad,
                                       WindowManager::openbox, Compositor::picom},
                      FrontApplication{"xterm", "XTerm", startXterm, WindowManager::none,
                                       Compositor::none, false},
                      FrontApplication{"Chromium", "Chromium", startChromium,
                                       WindowManager::openbox, Compositor::xcompmgr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
