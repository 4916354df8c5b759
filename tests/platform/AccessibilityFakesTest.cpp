#include "Platform/fake/FakeAccessibility.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell::platform;
using pinwell::test::await;

namespace {

// A browser window with an address field in its toolbar and a page below it.
struct BrowserTree {
    explicit BrowserTree(FakeAccessibility& ax)
    {
        application = ax.addApplication(42);
        window = ax.addElement(application, AccessibleRole::window);
        toolbar = ax.addElement(window, AccessibleRole::other);
        address = ax.addElement(toolbar, AccessibleRole::textField);
        page = ax.addElement(window, AccessibleRole::webArea);
        ax.setText(window, AccessibleText::title, QStringLiteral("Page - Browser"));
        ax.setText(address, AccessibleText::value, QStringLiteral("example.com/a"));
        ax.setText(page, AccessibleText::documentAddress, QStringLiteral("https://example.com/a"));
        ax.setFocusedWindow(application, window);
        ax.setFocusedElement(application, page);
    }
    AccessibleElement application, window, toolbar, address, page;
};

} // namespace

TEST(FakeAccessibility, answersFromTheTreeItWasGiven)
{
    FakeAccessibility ax;
    const BrowserTree tree(ax);
    EXPECT_EQ(await(ax.applicationElement(42)), tree.application);
    EXPECT_FALSE(await(ax.applicationElement(7)));
    EXPECT_EQ(await(ax.focusedWindow(tree.application)), tree.window);
    EXPECT_EQ(await(ax.focusedElement(tree.application)), tree.page);
    EXPECT_EQ(await(ax.parent(tree.address)), tree.toolbar);
    EXPECT_EQ(await(ax.children(tree.window)), (QList<AccessibleElement>{tree.toolbar, tree.page}));
    EXPECT_EQ(await(ax.role(tree.page)), AccessibleRole::webArea);
    EXPECT_EQ(await(ax.text(tree.address, AccessibleText::value)), "example.com/a");
    EXPECT_FALSE(await(ax.text(tree.address, AccessibleText::placeholder)));
    EXPECT_EQ(ax.readCount(42), 8);
    EXPECT_EQ(ax.readCount(7), 1);

    ax.removeElement(tree.toolbar);
    EXPECT_FALSE(await(ax.role(tree.address))) << "elements below a removed one are gone too";
    EXPECT_EQ(await(ax.children(tree.window)), (QList<AccessibleElement>{tree.page}));
}

TEST(FakeAccessibility, letsATestChangeThePageBetweenTwoReads)
{
    FakeAccessibility ax;
    const BrowserTree tree(ax);
    int addressReads = 0;
    ax.onRead = [&](const FakeAccessibility::Read& read) {
        if (read.attribute == AccessibleText::documentAddress && ++addressReads == 1)
            ax.setText(tree.page, AccessibleText::documentAddress,
                       QStringLiteral("https://example.com/b"));
    };
    EXPECT_EQ(await(ax.text(tree.page, AccessibleText::documentAddress)), "https://example.com/b")
        << "the change made while answering is what the read sees";
    EXPECT_EQ(await(ax.text(tree.page, AccessibleText::documentAddress)), "https://example.com/b");
}

TEST(FakeAccessibility, holdsAnswersUntilReleased)
{
    FakeAccessibility ax;
    const BrowserTree tree(ax);
    ax.gate().hold();
    std::optional<QString> answer;
    bool done = false;
    auto read = [](FakeAccessibility& a, AccessibleElement e, std::optional<QString>& out,
                   bool& finished) -> QCoro::Task<void> {
        out = co_await a.text(e, AccessibleText::title);
        finished = true;
    };
    auto task = read(ax, tree.window, answer, done);
    EXPECT_FALSE(done);
    EXPECT_EQ(ax.gate().waitingCount(), 1);
    ax.setText(tree.window, AccessibleText::title, QStringLiteral("Renamed"));
    ax.gate().release();
    EXPECT_TRUE(done);
    EXPECT_EQ(answer, "Renamed");
}

TEST(FakeAccessibility, countsTrustChecksAndRequests)
{
    FakeAccessibility ax;
    ax.setTrusted(false);
    ax.requestTrust();
    EXPECT_FALSE(ax.isTrusted()) << "by default the request only asks";
    ax.setRequestGrantsTrust(true);
    ax.requestTrust();
    EXPECT_TRUE(ax.isTrusted());
    EXPECT_EQ(ax.trustRequests(), 2);
    EXPECT_EQ(ax.trustChecks(), 2);
}
