/*
 * Starts a small probe application and reads its windows and fields over the session's real
 * accessibility bus. A test that reads a tree first turns the accessibility switch on and waits
 * until it is trusted, then starts the probe and polls until its element appears, because both
 * changes arrive from other processes. After that it follows elements from application to window
 * to field through awaited calls. The fixture owns the bus services and ends the probe after each
 * test.
 */
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "support/desktop/AccessibilityServices.h"

#include <gtest/gtest.h>

using namespace pinwell::platform;
using pinwell::test::await;

namespace {

// The entries of a window, breadth first, with their accessible names.
QCoro::Task<QList<std::pair<AccessibleElement, QString>>> textFieldsBelow(Accessibility& ax,
                                                                          AccessibleElement top)
{
    // The coroutine keeps only a reference to the accessibility object, so that object must
    // outlive the task.
    QList<std::pair<AccessibleElement, QString>> fields;
    QList<AccessibleElement> queue{top};
    // Visited elements are not remembered, so the limit of 200 is what ends the walk in a very
    // large tree or one that loops.
    for (int visited = 0; !queue.isEmpty() && visited < 200; ++visited) {
        const AccessibleElement element = queue.takeFirst();
        const auto role = co_await ax.role(element);
        if (role == AccessibleRole::textField) {
            const auto title = co_await ax.text(element, AccessibleText::title);
            fields.append(std::pair(element, title.value_or("")));
        }
        // An element whose children cannot be read is treated as a leaf, and the walk goes on with
        // the rest of the queue.
        const auto kids = co_await ax.children(element);
        if (kids)
            queue.append(*kids);
    }
    co_return fields;
}

} // namespace

class AtspiAccessibilityTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // bus.
    void SetUp() override { ASSERT_TRUE(services.isReady()) << "no accessibility bus launcher"; }
    void TearDown() override
    {
        // Runs after a failed assertion too, so no probe is left over to show up in a later test.
        // Waiting makes sure the process has ended before its QProcess is destroyed.
        if (probe.state() != QProcess::NotRunning) {
            probe.kill();
            probe.waitForFinished();
        }
    }

    // The process id is valid only once the process has started, hence the wait; if the start
    // fails, the result is 0.
    qint32 startProbe(const QStringList& arguments = {})
    {
        probe.start(QStringLiteral(PINWELL_PROBE_APP), arguments);
        probe.waitForStarted();
        return qint32(probe.processId());
    }

    // The order matters: ax is built on trust, so trust has to exist before it and go after it,
    // and the services outlive both.
    AccessibilityServices services;
    AtspiAccessibilitySwitch trust;
    AtspiAccessibility ax{trust};
    QProcess probe;
};

TEST_F(AtspiAccessibilityTest, trustIsTheSessionsAccessibilitySwitchAndTheRequestTurnsItOn)
{
    // Starts from off, so that the trust seen at the end can only come from the request.
    AccessibilityServices::setEnabled(false);
    EXPECT_TRUE(pinwell::test::spinUntil([&] { return !ax.isTrusted(); }, std::chrono::seconds(5)));
    ax.requestTrust();
    EXPECT_TRUE(pinwell::test::spinUntil([&] { return ax.isTrusted(); }, std::chrono::seconds(5)));
}

TEST_F(AtspiAccessibilityTest, readsTheTreeOfARealApplication)
{
    ax.requestTrust();
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return ax.isTrusted(); }, std::chrono::seconds(5)));
    const qint32 pid = startProbe();
    // A running process is not yet on the bus, so the question is repeated until the probe has
    // announced itself.
    const auto application =
        eventually<AccessibleElement>([&] { return ax.applicationElement(pid); });
    ASSERT_TRUE(application) << "the probe never appeared on the accessibility bus";
    EXPECT_EQ(await(ax.role(*application)), AccessibleRole::application);
    // An id far from the probe's own, which no application on the bus is expected to have.
    EXPECT_FALSE(await(ax.applicationElement(pid + 100000)));

    const auto window = await(ax.focusedWindow(*application));
    ASSERT_TRUE(window);
    EXPECT_EQ(await(ax.role(*window)), AccessibleRole::window);
    EXPECT_EQ(await(ax.text(*window, AccessibleText::title)), "Accessible Probe");
    EXPECT_EQ(await(ax.parent(*window)), application);

    const auto fields = await(textFieldsBelow(ax, *window));
    // The search goes breadth first and keeps the order of siblings, so the positions below are
    // stable.
    ASSERT_EQ(fields.size(), 2);
    const AccessibleElement address = fields.at(0).first;
    EXPECT_EQ(fields.at(0).second, "Address");
    EXPECT_EQ(fields.at(1).second, "Other field");
    EXPECT_EQ(await(ax.text(address, AccessibleText::value)), "example.org/probe");
    EXPECT_EQ(await(ax.text(address, AccessibleText::selectedText)), "example");
    EXPECT_EQ(await(ax.text(fields.at(1).first, AccessibleText::value)), "");
    EXPECT_EQ(await(ax.text(fields.at(1).first, AccessibleText::selectedText)), "")
        << "nothing selected reads as empty, not as missing";
    // A plain text field has no document address, and this is reported as missing, not as empty
    // text.
    EXPECT_FALSE(await(ax.text(address, AccessibleText::documentAddress)));

    // Focus can settle later than the tree appears, so this is polled as well.
    const auto focused =
        eventually<AccessibleElement>([&] { return ax.focusedElement(*application); });
    EXPECT_EQ(focused, address);

    // Walking up from the field reaches the window.
    std::optional<AccessibleElement> step = address;
    int steps = 0;
    // Stops at the window, at an element without a parent, or after 8 steps. In the last two cases
    // the result differs from the window and the check below fails.
    while (step && !(*step == *window) && steps++ < 8)
        step = await(ax.parent(*step));
    EXPECT_EQ(step, window);
}

// The workspace names the window in front by its title; a private browser window adds a note
// to its accessible title only. Whichever window the toolkit marks active, that window is the
// one found.
TEST_F(AtspiAccessibilityTest, findsTheWindowInFrontByItsTitleWithANoteAfterIt)
{
    ax.requestTrust();
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return ax.isTrusted(); }, std::chrono::seconds(5)));
    // The hint is shorter than the accessible title: "Second" has to find "Second (Incognito)".
    ax.windowTitleHint = [](qint32) { return std::optional<QString>(QStringLiteral("Second")); };
    const qint32 pid =
        startProbe({QStringLiteral("--second-window"), QStringLiteral("Second (Incognito)")});
    const auto application =
        eventually<AccessibleElement>([&] { return ax.applicationElement(pid); });
    ASSERT_TRUE(application) << "the probe never appeared on the accessibility bus";
    // Both windows must be on the bus before asking; with only one there, the answer would not
    // show that the title decided it.
    ASSERT_TRUE(pinwell::test::spinUntil(
        [&] {
            const auto windows = await(ax.children(*application));
            return windows && windows->size() == 2;
        },
        std::chrono::seconds(10)));

    const auto window = await(ax.focusedWindow(*application));
    ASSERT_TRUE(window);
    EXPECT_EQ(await(ax.text(*window, AccessibleText::title)), "Second (Incognito)");
}

TEST_F(AtspiAccessibilityTest, answersNothingOnceTheApplicationIsGone)
{
    ax.requestTrust();
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return ax.isTrusted(); }, std::chrono::seconds(5)));
    const qint32 pid = startProbe();
    const auto application =
        eventually<AccessibleElement>([&] { return ax.applicationElement(pid); });
    ASSERT_TRUE(application);
    // Fetched while the probe is alive, so the questions below are put to elements that have since
    // gone.
    const auto window = await(ax.focusedWindow(*application));
    ASSERT_TRUE(window);
    probe.kill();
    probe.waitForFinished();
    EXPECT_FALSE(await(ax.text(*window, AccessibleText::title)));
    EXPECT_FALSE(await(ax.children(*application)));
    // Keeps asking for half a second and passes only if no window turns up in that time.
    EXPECT_FALSE(eventually<AccessibleElement>([&] { return ax.focusedWindow(*application); },
                                               std::chrono::milliseconds(500)));
}
