/*
 * Checks how the coordinator matches its presenters to the displays it is given, and which display
 * it treats as active. Each pass hands reconcile a snapshot of displays and settings plus two
 * callbacks, one making a presenter and one supplying its contents. The coordinator is a template
 * over presenter and phase types, so plain fakes take the place of real surfaces and write the
 * calls they receive to one shared log, whose order the tests compare. The last test uses a
 * QObject presenter instead, to follow its lifetime when reconcile is entered again during
 * uninstall.
 */
#include "Pinwell/notch/NotchSurfaceCoordinator.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

enum class FakePhase { collapsed, peeking, expanded };

// Records what the coordinator asks of one presenter; `log` is shared by every presenter.
struct FakePresenter {
    QString id;
    QStringList* log;
    bool installed = false;
    FakePhase phaseValue = FakePhase::collapsed;
    // Stays empty until the coordinator passes the setting on, so a call that never came differs
    // from one that passed false.
    std::optional<bool> fullScreen;
    bool hasContents = false;

    bool isInstalled() const { return installed; }
    FakePhase phase() const { return phaseValue; }
    void install(std::function<QWidget*()> collapsed, std::function<QWidget*()> expanded)
    {
        installed = true;
        // Only checks that both builders are callable. Neither is run, so installing a fake
        // creates no widget.
        hasContents = bool(collapsed) && bool(expanded);
        *log << "install " + id;
    }
    void uninstall()
    {
        installed = false;
        *log << "uninstall " + id;
    }
    // Leaves no log entry, so the exact log comparisons below do not cover this call; its value is
    // read from `fullScreen`.
    void setVisibleInFullScreen(bool v) { fullScreen = v; }
    void refreshPlacement() { *log << "refresh " + id; }
    void collapse()
    {
        phaseValue = FakePhase::collapsed;
        *log << "collapse " + id;
    }
};

using Coordinator = NotchSurfaceCoordinator<FakePresenter, FakePhase>;

NotchDisplay targetDisplay(QString id, bool main, bool builtIn = false)
{
    NotchDisplay d;
    d.id = id;
    // The context key has its own form: display "b" is matched by the key "display-b", not by "b".
    d.contextID = "display-" + id;
    d.isMain = main;
    d.isBuiltIn = builtIn;
    return d;
}

struct Fixture : ::testing::Test {
    // Declared before the coordinator so that it is destroyed after it: the presenters keep a raw
    // pointer to this list.
    QStringList log;
    int created = 0;
    Coordinator coordinator;

    void reconcile(std::vector<NotchDisplay> displays, NotchDisplayMode mode, bool enabled = true,
                   std::optional<QString> key = std::nullopt, bool fullScreen = true)
    {
        // Each pass starts with an empty log, so a test sees only the calls of its latest
        // reconcile. `created` is not reset and counts over the whole test.
        log.clear();
        coordinator.reconcile(
            {std::move(displays), mode, enabled, std::move(key), fullScreen},
            [this](const NotchDisplay& d) {
                ++created;
                return std::make_unique<FakePresenter>(FakePresenter{d.id, &log});
            },
            [](const QString&) {
                return NotchSurfaceContents{[] { return new QWidget; }, [] { return new QWidget; }};
            });
    }
};

// The main display "a" is listed second on purpose: the expected logs start with "a", so they
// cannot simply be echoing the input order.
const std::vector<NotchDisplay> twoDisplays = {targetDisplay("b", false), targetDisplay("a", true)};

} // namespace

TEST_F(Fixture, InstallsOnePresenterPerTargetWithContentsAndFullScreenSetting)
{
    reconcile(twoDisplays, NotchDisplayMode::all);
    EXPECT_EQ(log, (QStringList{"install a", "refresh a", "install b", "refresh b"}));
    ASSERT_NE(coordinator.surface("b"), nullptr);
    EXPECT_TRUE(coordinator.surface("b")->hasContents);
    EXPECT_EQ(coordinator.surface("b")->fullScreen, true);
    // No context key was given, so the main display becomes the active one.
    EXPECT_EQ(coordinator.activeID(), "a");
}

TEST_F(Fixture, UnchangedReconcileOnlyRefreshesPlacement)
{
    reconcile(twoDisplays, NotchDisplayMode::all);
    reconcile(twoDisplays, NotchDisplayMode::all);
    EXPECT_EQ(log, (QStringList{"refresh a", "refresh b"}));
    EXPECT_EQ(created, 2);
}

TEST_F(Fixture, SwitchingFromAllToMainKeepsTheMainPresenter)
{
    reconcile(twoDisplays, NotchDisplayMode::all);
    // Comparing this pointer after the mode change shows that the presenter was kept, not replaced
    // by a new one for the same display.
    FakePresenter* main = coordinator.surface("a");
    reconcile(twoDisplays, NotchDisplayMode::main);
    EXPECT_EQ(log, (QStringList{"uninstall b", "refresh a"}));
    EXPECT_EQ(coordinator.surface("a"), main);
    EXPECT_EQ(coordinator.surface("b"), nullptr);
}

TEST_F(Fixture, DisconnectingTheActiveDisplayMovesToTheContextsDisplay)
{
    const std::vector<NotchDisplay> three = {targetDisplay("a", true), targetDisplay("b", false),
                                             targetDisplay("c", false)};
    reconcile(three, NotchDisplayMode::all, true, QStringLiteral("display-b"));
    EXPECT_EQ(coordinator.activeID(), "b");
    // Attached after the first pass, so the choice of "b" is not counted.
    QSignalSpy changed(&coordinator.active(), &NotchActiveDisplay::activeIDChanged);
    // "b" is gone, so a new active display is needed. The key picks "c" even though "a" is the
    // main display.
    reconcile({targetDisplay("a", true), targetDisplay("c", false)}, NotchDisplayMode::all, true,
              QStringLiteral("display-c"));
    EXPECT_EQ(coordinator.activeID(), "c");
    EXPECT_TRUE(log.contains("uninstall b"));
    EXPECT_EQ(changed.count(), 2); // to none, then to "c"
}

TEST_F(Fixture, ActiveDisplayStaysWhenTheContextMoves)
{
    reconcile(twoDisplays, NotchDisplayMode::all, true, QStringLiteral("display-b"));
    // The key matters only when an active display has to be chosen. "b" is still among the
    // targets, so a key naming "a" does not move it.
    reconcile(twoDisplays, NotchDisplayMode::all, true, QStringLiteral("display-a"));
    EXPECT_EQ(coordinator.activeID(), "b");
}

TEST_F(Fixture, DisablingReleasesEveryPresenterAndEnablingMakesNewOnes)
{
    reconcile(twoDisplays, NotchDisplayMode::all);
    reconcile(twoDisplays, NotchDisplayMode::all, false);
    EXPECT_EQ(coordinator.activeID(), std::nullopt);
    EXPECT_TRUE(coordinator.surfaces().empty());
    EXPECT_EQ(log.filter("uninstall").size(), 2);
    reconcile(twoDisplays, NotchDisplayMode::all);
    // Two presenters from the first pass and two from the third; the disabled pass makes none.
    EXPECT_EQ(created, 4);
    EXPECT_EQ(coordinator.activeID(), "a");
}

TEST_F(Fixture, ActivateCollapsesOnlyOtherOpenSurfaces)
{
    const std::vector<NotchDisplay> three = {targetDisplay("a", true), targetDisplay("b", false),
                                             targetDisplay("c", false)};
    reconcile(three, NotchDisplayMode::all);
    // The phases are set directly on the fakes. Expanded and peeking both count as open, so "a"
    // and "c" must each be collapsed.
    coordinator.surface("a")->phaseValue = FakePhase::expanded;
    coordinator.surface("c")->phaseValue = FakePhase::peeking;
    log.clear();
    EXPECT_TRUE(coordinator.activate("b"));
    EXPECT_EQ(coordinator.activeID(), "b");
    // The order of the collapses is not part of the rule, so the log is sorted before comparing.
    log.sort();
    EXPECT_EQ(log, (QStringList{"collapse a", "collapse c"}));
}

TEST_F(Fixture, ActivateRefusesUnknownOrUninstalledDisplays)
{
    reconcile(twoDisplays, NotchDisplayMode::all);
    // Changes only the fake's own flag, so the coordinator still holds a presenter for "b" and has
    // to ask isInstalled(). "zz" covers the other case, an id with no presenter.
    coordinator.surface("b")->installed = false;
    EXPECT_FALSE(coordinator.activate("b"));
    EXPECT_FALSE(coordinator.activate("zz"));
    EXPECT_EQ(coordinator.activeID(), "a");
}

namespace {

// A Qt presenter that asks for a reconcile while it is being uninstalled, as a real presenter's
// phase signal can.
class ReentrantPresenter : public QObject {
public:
    std::function<void()> onUninstall;
    bool installed = false;
    bool isInstalled() const { return installed; }
    FakePhase phase() const { return FakePhase::collapsed; }
    void install(std::function<QWidget*()>, std::function<QWidget*()>) { installed = true; }
    void uninstall()
    {
        // Cleared before the callback, so a nested reconcile already sees this presenter as
        // uninstalled.
        installed = false;
        // Calling an empty std::function throws, and the callback is set only after the presenter
        // has been made.
        if (onUninstall)
            onUninstall();
        objectName(); // still alive after the nested reconcile
    }
    void setVisibleInFullScreen(bool) {}
    void refreshPlacement() {}
    void collapse() {}
};

} // namespace

TEST(NotchSurfaceCoordinatorRelease, PresenterReleasedFromItsOwnCallbackIsDeletedLater)
{
    NotchSurfaceCoordinator<ReentrantPresenter, FakePhase> coordinator;
    QPointer<ReentrantPresenter> made;
    auto factory = [&](const NotchDisplay&) {
        auto p = std::make_unique<ReentrantPresenter>();
        // Noted before ownership passes to the coordinator. The QPointer observes without owning
        // and turns null on deletion.
        made = p.get();
        return p;
    };
    auto contents = [](const QString&) { return NotchSurfaceContents{}; };
    coordinator.reconcile({{targetDisplay("a", true)}, NotchDisplayMode::main}, factory, contents);
    // This runs inside the outer reconcile's uninstall. The nested pass must not uninstall the
    // same presenter again, or the two would call each other without end.
    made->onUninstall = [&] {
        coordinator.reconcile({{}, NotchDisplayMode::main, false}, factory, contents);
    };
    coordinator.reconcile({{}, NotchDisplayMode::main, false}, factory, contents);
    // The presenter must outlive both passes, because its uninstall() is still running when the
    // nested one returns.
    ASSERT_FALSE(made.isNull());
    // No event loop runs here, so the deferred deletion is delivered by hand; a null receiver
    // means the events of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made.isNull());
}
