/*
 * Drives a FakeWorkspace by hand and checks what its window observers and its signals report. The
 * fixture sets up two applications, makes an observer for process 10 and collects its callbacks in
 * a list; a test then registers elements, changes titles or focus, and looks at that list. Nothing
 * here runs an event loop, so the callbacks and signals have to arrive before the changing call
 * returns. The last two tests use a workspace of their own for activation signals and for the
 * record of living observers.
 */
#include "Platform/fake/FakeWorkspace.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell::platform;

namespace {

RunningApplication app(qint32 pid, const char* id)
{
    RunningApplication a;
    a.processIdentifier = pid;
    a.applicationId = QString::fromLatin1(id);
    a.localizedName = QString::fromLatin1(id);
    return a;
}

// One callback as it was received. The defaulted equality lets a test compare whole lists, which
// checks order and count as well as content.
struct Heard {
    WindowElement element;
    WindowNotification notification;
    bool operator==(const Heard&) const = default;
};

} // namespace

class WindowObserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        workspace.addApplication(app(10, "org.example.Editor"));
        workspace.addApplication(app(20, "org.example.Other"));
        workspace.addWindow(10, 101, QStringLiteral("notes.txt"));
        workspace.addWindow(10, 102, QStringLiteral("todo.txt"));
        workspace.addWindow(20, 201, QStringLiteral("Other"));
        observer = workspace.makeWindowObserver(10);
        observer->onNotification = [this](const WindowElement& e, WindowNotification n) {
            heard.append({e, n});
        };
    }

    // Members are destroyed in reverse order, so the observer goes before the workspace that lists
    // it in observers().
    FakeWorkspace workspace;
    std::unique_ptr<WindowObserver> observer;
    QList<Heard> heard;
    // Window number 0 stands for the application itself: {10, 0} is process 10, {10, 101} one of
    // its windows.
    const WindowElement application{10, 0};
    const WindowElement notes{10, 101};
};

TEST_F(WindowObserverTest, registersOnTheApplicationAndItsOwnWindowsOnly)
{
    EXPECT_EQ(observer->addNotification(application, WindowNotification::focusedWindowChanged),
              WindowRegistration::added);
    EXPECT_EQ(observer->addNotification(application, WindowNotification::focusedWindowChanged),
              WindowRegistration::alreadyRegistered);
    EXPECT_EQ(observer->addNotification(notes, WindowNotification::titleChanged),
              WindowRegistration::added);
    // The process is the observed one, but no window 999 was added to it. The next case is the
    // reverse: window 201 exists, but under process 20.
    EXPECT_EQ(observer->addNotification({10, 999}, WindowNotification::titleChanged),
              WindowRegistration::failed);
    EXPECT_EQ(observer->addNotification({20, 201}, WindowNotification::titleChanged),
              WindowRegistration::failed)
        << "a window of another application";
    // One registration on the application and one on notes; the repeated and the two failed
    // attempts add nothing.
    EXPECT_EQ(observer->registrationCount(), 2);
    // No test step has moved the focus, so the window added first counts as focused.
    EXPECT_EQ(observer->focusedWindow(), notes);
}

TEST_F(WindowObserverTest, reportsEachChangeOnceOnTheMostSpecificRegisteredElement)
{
    observer->addNotification(application, WindowNotification::focusedWindowChanged);
    observer->addNotification(application, WindowNotification::titleChanged);
    // Title changes are now registered on both the application and this window, so a change to
    // window 101 matches twice.
    observer->addNotification(notes, WindowNotification::titleChanged);

    // Window 101 is reported on itself and not again on the application. Window 102 has no
    // registration of its own, so its change falls back to the application. The focus change names
    // the application too, and focusedWindow() tells which window it was. Window 201 belongs to
    // process 20 and gives nothing, which leaves three entries.
    workspace.setWindowTitle(101, QStringLiteral("notes.txt — edited"));
    workspace.setWindowTitle(102, QStringLiteral("todo.txt — edited"));
    workspace.focusWindow(102);
    workspace.setWindowTitle(201, QStringLiteral("another application's window"));

    const QList<Heard> expected{{notes, WindowNotification::titleChanged},
                                {application, WindowNotification::titleChanged},
                                {application, WindowNotification::focusedWindowChanged}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(observer->focusedWindow(), (WindowElement{10, 102}));
    EXPECT_EQ(workspace.focusedWindowTitle(10), "todo.txt — edited");
}

TEST_F(WindowObserverTest, staysSilentForRemovedRegistrations)
{
    observer->addNotification(notes, WindowNotification::titleChanged);
    observer->removeNotification(notes, WindowNotification::titleChanged);
    workspace.setWindowTitle(101, QStringLiteral("changed"));
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(observer->registrationCount(), 0);
}

TEST_F(WindowObserverTest, fakeAnswersScriptedRegistrations)
{
    // Neither element has been registered, so without the script notes would answer added, as in
    // the first test.
    workspace.scriptRegistration(notes, WindowNotification::titleChanged,
                                 WindowRegistration::alreadyRegistered);
    workspace.scriptRegistration(application, WindowNotification::titleChanged,
                                 WindowRegistration::failed);
    EXPECT_EQ(observer->addNotification(notes, WindowNotification::titleChanged),
              WindowRegistration::alreadyRegistered);
    EXPECT_TRUE(observer->isRegistered(notes, WindowNotification::titleChanged))
        << "already registered still counts as registered";
    EXPECT_EQ(observer->addNotification(application, WindowNotification::titleChanged),
              WindowRegistration::failed);
    // A failed answer must leave no registration behind, unlike alreadyRegistered above.
    EXPECT_FALSE(observer->isRegistered(application, WindowNotification::titleChanged));
}

TEST(FakeWorkspace, reportsActivationsAsTheDesktopDoes)
{
    FakeWorkspace workspace;
    workspace.addApplication(app(10, "a"));
    workspace.addApplication(app(20, "b"));
    QStringList events;
    QObject::connect(
        &workspace, &Workspace::applicationActivated,
        [&](const RunningApplication& a) { events << "activated " + *a.applicationId; });
    QObject::connect(
        &workspace, &Workspace::applicationDeactivated,
        [&](const RunningApplication& a) { events << "deactivated " + *a.applicationId; });
    QObject::connect(
        &workspace, &Workspace::applicationTerminated,
        [&](const RunningApplication& a) { events << "terminated " + *a.applicationId; });
    QObject::connect(&workspace, &Workspace::activeSpaceChanged, [&] { events << "space"; });

    workspace.activate(10);
    // Activating the application already in front reports nothing: the expected list has a single
    // "activated a".
    workspace.activate(10);
    // One call gives two events, the deactivation of the old application before the activation of
    // the new one.
    workspace.activate(20);
    workspace.changeSpace();
    // Puts process 10 in front without any signal, so that the next line terminates the frontmost
    // application. It then reports only its termination, with no deactivation, and process 20 does
    // not move up to take its place.
    workspace.setFrontmost(10);
    workspace.terminate(10);

    EXPECT_EQ(events, (QStringList{"activated a", "deactivated a", "activated b", "space",
                                   "terminated a"}));
    EXPECT_FALSE(workspace.frontmostApplication());
    EXPECT_EQ(workspace.runningApplications().size(), 1);
}

TEST(FakeWorkspace, canRefuseObservers)
{
    FakeWorkspace workspace;
    workspace.setObserverCreationFails(true);
    EXPECT_EQ(workspace.makeWindowObserver(10), nullptr);
    workspace.setObserverCreationFails(false);
    auto observer = workspace.makeWindowObserver(10);
    EXPECT_EQ(workspace.observers().size(), 1);
    observer.reset();
    EXPECT_TRUE(workspace.observers().isEmpty());
    // Counts observers made over the workspace's lifetime: the refused attempt is left out, and
    // the destroyed one still counts.
    EXPECT_EQ(workspace.observersCreated(), 1);
}
