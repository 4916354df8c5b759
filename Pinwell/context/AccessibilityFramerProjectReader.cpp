#include "Pinwell/context/AccessibilityFramerProjectReader.h"

#include "Platform/Workspace.h"

namespace pinwell {

using platform::AccessibleElement;
using platform::AccessibleRole;
using platform::AccessibleText;

// Every attribute read of one attempt gives nothing once the attempt is cancelled or past its
// deadline.
struct AccessibilityFramerProjectReader::Deadline {
    platform::Clock* clock;
    std::chrono::nanoseconds end;
    const CancellationToken* token;

    bool passed() const { return token->isCancelled() || clock->monotonic() > end; }
};

namespace {

constexpr int walkLimit = 32;

// The web area above the focused element, walking up to the window; none when the walk meets
// anything else first.
QCoro::Task<std::optional<AccessibleElement>> webAreaAbove(platform::Accessibility& ax,
                                                           AccessibleElement focused,
                                                           AccessibleElement window,
                                                           const std::function<bool()>& passed)
{
    std::optional<AccessibleElement> webArea;
    AccessibleElement element = focused;
    for (int step = 1;; ++step) {
        if (element == window)
            co_return webArea;
        if (passed())
            co_return std::nullopt;
        const auto role = co_await ax.role(element);
        if (!role || *role == AccessibleRole::window || *role == AccessibleRole::application)
            co_return std::nullopt;
        if (*role == AccessibleRole::webArea)
            webArea = element;
        if (passed())
            co_return std::nullopt;
        const auto parent = co_await ax.parent(element);
        if (!parent || *parent == element || step >= walkLimit)
            co_return std::nullopt;
        element = *parent;
    }
}

} // namespace

bool AccessibilityFramerProjectReader::isFramer(qint32 processIdentifier) const
{
    const auto application = m_workspace.runningApplication(processIdentifier);
    return application && application->bundleIdentifier == FramerProjectContext::bundleIdentifier;
}

QCoro::Task<std::optional<FramerProjectContext>>
AccessibilityFramerProjectReader::readOpenProject(qint32 processIdentifier, CancellationToken token)
{
    if (token.isCancelled() || !m_accessibility.isTrusted() || !isFramer(processIdentifier))
        co_return std::nullopt;
    const auto application = co_await m_accessibility.applicationElement(processIdentifier);
    if (!application)
        co_return std::nullopt;
    if (auto project = co_await readWithDeadline(*application, token))
        co_return project;
    if (token.isCancelled())
        co_return std::nullopt;
    if (!co_await shouldExpose(processIdentifier, *application))
        co_return std::nullopt;
    if (!co_await m_accessibility.exposeTree(*application))
        co_return std::nullopt;
    co_return co_await readWithDeadline(*application, token);
}

QCoro::Task<bool> AccessibilityFramerProjectReader::shouldExpose(qint32 processIdentifier,
                                                                 AccessibleElement application)
{
    const auto front = m_workspace.frontmostApplication();
    if (!front || front->processIdentifier != processIdentifier || !m_accessibility.isTrusted())
        co_return false;
    if (co_await m_accessibility.focusedElement(application))
        co_return false;
    const auto running = m_workspace.runningApplication(processIdentifier);
    if (!running || running->bundleIdentifier != FramerProjectContext::bundleIdentifier ||
        !running->launchDate)
        co_return false;
    const QString key = QStringLiteral("%1:%2")
                            .arg(processIdentifier)
                            .arg(running->launchDate->toMSecsSinceEpoch());
    if (m_exposure.attemptedProcesses.contains(key))
        co_return false;
    m_exposure.attemptedProcesses.insert(key);
    co_return true;
}

QCoro::Task<std::optional<FramerProjectContext>>
AccessibilityFramerProjectReader::readWithDeadline(AccessibleElement application,
                                                   CancellationToken token)
{
    const Deadline deadline{&m_clock, m_clock.monotonic() + readDeadline, &token};
    const std::function<bool()> passed = [&deadline] { return deadline.passed(); };
    auto& ax = m_accessibility;

    if (passed())
        co_return std::nullopt;
    const auto window = co_await ax.focusedWindow(application);
    if (!window || passed())
        co_return std::nullopt;
    const auto focused = co_await ax.focusedElement(application);
    if (!focused)
        co_return std::nullopt;
    const auto webArea = co_await webAreaAbove(ax, *focused, *window, passed);
    if (!webArea || passed())
        co_return std::nullopt;
    const auto address = co_await ax.text(*webArea, AccessibleText::documentAddress);
    if (!address || passed())
        co_return std::nullopt;
    const auto title = co_await ax.text(*webArea, AccessibleText::title);
    if (!title)
        co_return std::nullopt;
    const auto project = FramerProjectContext::validated(*address, *title);
    if (!project || passed())
        co_return std::nullopt;

    // Confirm: the same window, focus, web area, address and title.
    const auto windowAgain = co_await ax.focusedWindow(application);
    if (windowAgain != window || passed())
        co_return std::nullopt;
    const auto focusedAgain = co_await ax.focusedElement(application);
    if (focusedAgain != focused)
        co_return std::nullopt;
    const auto webAreaAgain = co_await webAreaAbove(ax, *focusedAgain, *windowAgain, passed);
    if (webAreaAgain != webArea || passed())
        co_return std::nullopt;
    const auto addressAgain = co_await ax.text(*webArea, AccessibleText::documentAddress);
    if (addressAgain != address || passed())
        co_return std::nullopt;
    const auto titleAgain = co_await ax.text(*webArea, AccessibleText::title);
    if (titleAgain != title || passed())
        co_return std::nullopt;
    co_return project;
}

} // namespace pinwell
