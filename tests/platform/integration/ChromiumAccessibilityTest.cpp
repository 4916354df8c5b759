#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "support/desktop/AccessibilityServices.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/PageServer.h"

#include <gtest/gtest.h>

using namespace pinwell::platform;
using pinwell::test::await;
using pinwell::test::ChromiumBrowser;
using pinwell::test::PageServer;

namespace {

constexpr auto browserPatience = std::chrono::seconds(60);

// Finds the first element below `top` (web content left out) that satisfies `wanted`.
QCoro::Task<std::optional<AccessibleElement>>
findBelow(Accessibility& ax, AccessibleElement top,
          std::function<QCoro::Task<bool>(AccessibleElement, AccessibleRole)> wanted)
{
    QList<AccessibleElement> queue{top};
    for (int visited = 0; !queue.isEmpty() && visited < 600; ++visited) {
        const AccessibleElement element = queue.takeFirst();
        const AccessibleRole role = (co_await ax.role(element)).value_or(AccessibleRole::other);
        const bool found = co_await wanted(element, role);
        if (found)
            co_return element;
        if (role == AccessibleRole::webArea)
            continue;
        const auto kids = co_await ax.children(element);
        if (kids)
            queue.append(*kids);
    }
    co_return std::nullopt;
}

} // namespace

// Debian's Chromium, started with its renderer accessibility on and showing a page served here,
// on the harness's display: the page's address is read through AT-SPI, both from the address
// field and from the page's document.
class ChromiumAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ChromiumBrowser::isInstalled())
            GTEST_SKIP() << "Chromium is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(services.isReady());
        ax.requestTrust(); // before the browser starts, so that it builds its tree
        ASSERT_TRUE(
            pinwell::test::spinUntil([&] { return ax.isTrusted(); }, std::chrono::seconds(5)));
        ASSERT_TRUE(browser.start(server.address()));
    }

    AccessibilityServices services;
    PageServer server{QStringLiteral("Pinwell Probe Page")};
    AtspiAccessibilitySwitch trust;
    AtspiAccessibility ax{trust};
    ChromiumBrowser browser;
};

TEST_F(ChromiumAccessibilityTest, readsThePageAddressThroughAccessibility)
{
    const qint32 pid = qint32(browser.processId());
    const auto application =
        eventually<AccessibleElement>([&] { return ax.applicationElement(pid); }, browserPatience);
    ASSERT_TRUE(application) << "Chromium never appeared on the accessibility bus";

    // The window shows the page once it has loaded: its title ends in the browser's name.
    const auto window = eventually<AccessibleElement>(
        [&]() -> QCoro::Task<std::optional<AccessibleElement>> {
            const auto found = co_await ax.focusedWindow(*application);
            if (!found)
                co_return std::nullopt;
            const auto title = co_await ax.text(*found, AccessibleText::title);
            if (title != QStringLiteral("Pinwell Probe Page - Chromium"))
                co_return std::nullopt;
            co_return found;
        },
        browserPatience);
    ASSERT_TRUE(window) << "no window showing the page";

    const QString address = server.address();
    const auto page = eventually<AccessibleElement>(
        [&] {
            return findBelow(
                ax, *window, [&](AccessibleElement e, AccessibleRole role) -> QCoro::Task<bool> {
                    if (role != AccessibleRole::webArea)
                        co_return false;
                    co_return co_await ax.text(e, AccessibleText::documentAddress) == address;
                });
        },
        browserPatience);
    ASSERT_TRUE(page) << "no web document with the address " << address.toStdString();
    EXPECT_EQ(await(ax.text(*page, AccessibleText::title)), "Pinwell Probe Page");

    const auto field = await(
        findBelow(ax, *window, [&](AccessibleElement e, AccessibleRole role) -> QCoro::Task<bool> {
            if (role != AccessibleRole::textField)
                co_return false;
            const auto title = co_await ax.text(e, AccessibleText::title);
            co_return title == QStringLiteral("Address and search bar");
        }));
    ASSERT_TRUE(field) << "no address field";
    const auto shown = await(ax.text(*field, AccessibleText::value));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->contains(QStringLiteral("127.0.0.1:%1/probe.html").arg(server.port())))
        << shown->toStdString();

    // The focused element is found in one call, and walking up from it reaches the window.
    const auto focused = eventually<AccessibleElement>(
        [&] { return ax.focusedElement(*application); }, browserPatience);
    ASSERT_TRUE(focused);
    std::optional<AccessibleElement> step = focused;
    for (int i = 0; step && !(*step == *window) && i < 32; ++i)
        step = await(ax.parent(*step));
    EXPECT_EQ(step, window);
}
