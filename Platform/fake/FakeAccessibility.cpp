#include "FakeAccessibility.h"

namespace pinwell::platform {

AccessibleElement FakeAccessibility::addApplication(qint32 processIdentifier)
{
    const AccessibleElement element{QStringLiteral(":fake.%1").arg(processIdentifier),
                                    QStringLiteral("/root")};
    Node application;
    application.processIdentifier = processIdentifier;
    application.role = AccessibleRole::application;
    m_nodes.insert(element, application);
    m_applications.insert(processIdentifier, element);
    return element;
}

AccessibleElement FakeAccessibility::addElement(const AccessibleElement& parent,
                                                AccessibleRole role)
{
    const AccessibleElement element{parent.service,
                                    QStringLiteral("/element/%1").arg(m_nextElement++)};
    Node child;
    child.processIdentifier = m_nodes.value(parent).processIdentifier;
    child.parent = parent;
    child.role = role;
    m_nodes.insert(element, child);
    m_nodes[parent].children.append(element);
    return element;
}

void FakeAccessibility::setRole(const AccessibleElement& element,
                                std::optional<AccessibleRole> role)
{
    m_nodes[element].role = role;
}

void FakeAccessibility::setText(const AccessibleElement& element, AccessibleText attribute,
                                std::optional<QString> text)
{
    if (text)
        m_nodes[element].texts.insert(int(attribute), *text);
    else
        m_nodes[element].texts.remove(int(attribute));
}

void FakeAccessibility::setFocusedWindow(const AccessibleElement& application,
                                         std::optional<AccessibleElement> window)
{
    m_nodes[application].focusedWindow = window;
}

void FakeAccessibility::setFocusedElement(const AccessibleElement& application,
                                          std::optional<AccessibleElement> element)
{
    m_nodes[application].focusedElement = element;
    reportSelectionChange(std::nullopt, false);
}

void FakeAccessibility::setSelection(const AccessibleElement& element,
                                     std::optional<AccessibleSelection> selection)
{
    m_nodes[element].selection = std::move(selection);
    if (m_selectionReported)
        reportSelectionChange(element, true);
}

void FakeAccessibility::setShowsColumnHeaders(const AccessibleElement& table, bool shows)
{
    m_nodes[table].showsColumnHeaders = shows;
}

void FakeAccessibility::setChildrenReadable(const AccessibleElement& element, bool readable)
{
    m_nodes[element].childrenReadable = readable;
}

void FakeAccessibility::removeElement(const AccessibleElement& element)
{
    const Node removed = m_nodes.take(element);
    if (removed.parent && m_nodes.contains(*removed.parent))
        m_nodes[*removed.parent].children.removeAll(element);
    for (const AccessibleElement& child : removed.children)
        removeElement(child);
    if (m_applications.value(removed.processIdentifier) == element)
        m_applications.remove(removed.processIdentifier);
    reportSelectionChange(element, false);
}

int FakeAccessibility::readCount(qint32 processIdentifier) const
{
    return int(std::count_if(m_reads.cbegin(), m_reads.cend(), [&](const Read& read) {
        if (read.kind == Read::Kind::application)
            return read.processIdentifier == processIdentifier;
        return read.element.service == QStringLiteral(":fake.%1").arg(processIdentifier);
    }));
}

const FakeAccessibility::Node* FakeAccessibility::node(const AccessibleElement& element) const
{
    const auto it = m_nodes.constFind(element);
    return it == m_nodes.constEnd() ? nullptr : &*it;
}

QCoro::Task<void> FakeAccessibility::begin(Read read)
{
    m_reads.append(read);
    co_await m_gate.wait();
    if (onRead)
        onRead(read);
}

bool FakeAccessibility::isTrusted()
{
    ++m_trustChecks;
    return m_trusted;
}

void FakeAccessibility::requestTrust()
{
    ++m_trustRequests;
    if (m_requestGrantsTrust)
        m_trusted = true;
}

QCoro::Task<std::optional<AccessibleElement>>
FakeAccessibility::applicationElement(qint32 processIdentifier)
{
    const Read read{Read::Kind::application, {}, processIdentifier, std::nullopt};
    co_await begin(read);
    const auto it = m_applications.constFind(processIdentifier);
    if (it == m_applications.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<std::optional<AccessibleElement>>
FakeAccessibility::focusedWindow(AccessibleElement application)
{
    const Read read{Read::Kind::focusedWindow, application, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(application);
    if (!found || !found->focusedWindow || !node(*found->focusedWindow))
        co_return std::nullopt;
    co_return found->focusedWindow;
}

QCoro::Task<std::optional<AccessibleElement>>
FakeAccessibility::focusedElement(AccessibleElement application)
{
    const Read read{Read::Kind::focusedElement, application, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(application);
    if (!found || !found->focusedElement || !node(*found->focusedElement))
        co_return std::nullopt;
    co_return found->focusedElement;
}

QCoro::Task<std::optional<AccessibleElement>> FakeAccessibility::parent(AccessibleElement element)
{
    const Read read{Read::Kind::parent, element, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(element);
    if (!found)
        co_return std::nullopt;
    co_return found->parent;
}

QCoro::Task<std::optional<QList<AccessibleElement>>>
FakeAccessibility::children(AccessibleElement element)
{
    const Read read{Read::Kind::children, element, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(element);
    if (!found || !found->childrenReadable)
        co_return std::nullopt;
    co_return found->children;
}

QCoro::Task<std::optional<AccessibleRole>> FakeAccessibility::role(AccessibleElement element)
{
    const Read read{Read::Kind::role, element, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(element);
    if (!found)
        co_return std::nullopt;
    co_return found->role;
}

QCoro::Task<std::optional<QString>> FakeAccessibility::text(AccessibleElement element,
                                                            AccessibleText attribute)
{
    const Read read{Read::Kind::text, element, 0, attribute};
    co_await begin(read);
    const Node* found = node(element);
    if (!found || !found->texts.contains(int(attribute)))
        co_return std::nullopt;
    co_return found->texts.value(int(attribute));
}

QCoro::Task<bool> FakeAccessibility::isItemView(AccessibleElement element)
{
    const Read read{Read::Kind::isItemView, element, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(element);
    if (!found || !found->shown)
        co_return false;
    co_return found->role == AccessibleRole::iconView ||
        (found->role == AccessibleRole::table && found->showsColumnHeaders);
}

QCoro::Task<std::optional<AccessibleSelection>> FakeAccessibility::selection(AccessibleElement view)
{
    const Read read{Read::Kind::selection, view, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(view);
    if (!found)
        co_return std::nullopt;
    co_return found->selection;
}

QCoro::Task<bool> FakeAccessibility::exposeTree(AccessibleElement application)
{
    const Read read{Read::Kind::exposeTree, application, 0, std::nullopt};
    co_await begin(read);
    co_return m_exposeAnswer;
}

// One follower of a page or of an entry's text, listed in `followers` while it lives.
class FakeAccessibility::FollowerWatch final : public AccessibleWatch {
public:
    explicit FollowerWatch(Followers& followers) : m_followers(followers) {}
    ~FollowerWatch() override { m_followers.remove(this); }

private:
    Followers& m_followers;
};

void FakeAccessibility::setShown(const AccessibleElement& element, bool shown)
{
    if (m_nodes.contains(element))
        m_nodes[element].shown = shown;
    reportSelectionChange(element, false);
}

void FakeAccessibility::setChecked(const AccessibleElement& element, bool checked)
{
    if (m_nodes.contains(element))
        m_nodes[element].checked = checked;
}

void FakeAccessibility::reportPageChange(const AccessibleElement& webArea,
                                         bool anyPageOfApplication)
{
    const QList<Follower> followers = m_pageFollowers.values();
    for (const Follower& follower : followers) {
        if (follower.element == webArea ||
            (anyPageOfApplication && follower.element.service == webArea.service))
            follower.onChange();
    }
}

void FakeAccessibility::reportTextChange(const AccessibleElement& entry)
{
    const QList<Follower> followers = m_textFollowers.values();
    for (const Follower& follower : followers) {
        if (follower.element == entry)
            follower.onChange();
    }
}

QCoro::Task<std::optional<AccessibleElement>>
FakeAccessibility::shownWebArea(AccessibleElement window)
{
    const Read read{Read::Kind::shownWebArea, window, 0, std::nullopt};
    co_await begin(read);
    QList<AccessibleElement> queue{window};
    while (!queue.isEmpty()) {
        const Node* found = node(queue.takeFirst());
        if (!found || !found->shown)
            continue;
        for (const AccessibleElement& child : found->children) {
            const Node* childNode = node(child);
            if (childNode && childNode->shown && childNode->role == AccessibleRole::webArea)
                co_return child;
            queue.append(child);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> FakeAccessibility::isShown(AccessibleElement element)
{
    const Read read{Read::Kind::isShown, element, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(element);
    co_return found && found->shown;
}

QCoro::Task<bool> FakeAccessibility::isChecked(AccessibleElement element)
{
    const Read read{Read::Kind::isChecked, element, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(element);
    co_return found && found->checked;
}

QCoro::Task<bool> FakeAccessibility::isFocused(AccessibleElement element)
{
    const Read read{Read::Kind::isFocused, element, 0, std::nullopt};
    co_await begin(read);
    const Node* found = node(element);
    if (!found)
        co_return false;
    const Node* application = node(m_applications.value(found->processIdentifier));
    co_return application && application->focusedElement == element;
}

std::unique_ptr<AccessibleWatch> FakeAccessibility::followPage(AccessibleElement webArea,
                                                               std::function<void()> onChange)
{
    auto follower = std::make_unique<FollowerWatch>(m_pageFollowers);
    m_pageFollowers.insert(follower.get(), Follower{webArea, std::move(onChange)});
    return follower;
}

void FakeAccessibility::reportSelectionChange(std::optional<AccessibleElement> view,
                                              bool selectionChanged)
{
    const QList<Follower> followers = m_selectionFollowers.values();
    for (const Follower& follower : followers) {
        if (!view || follower.element == *view)
            follower.onSelection(selectionChanged);
    }
}

std::unique_ptr<AccessibleWatch>
FakeAccessibility::followSelection(AccessibleElement view,
                                   std::function<void(bool selectionChanged)> onChange)
{
    auto follower = std::make_unique<FollowerWatch>(m_selectionFollowers);
    m_selectionFollowers.insert(follower.get(), Follower{view, {}, std::move(onChange)});
    return follower;
}

std::unique_ptr<AccessibleWatch> FakeAccessibility::followText(AccessibleElement entry,
                                                               std::function<void()> onChange)
{
    auto follower = std::make_unique<FollowerWatch>(m_textFollowers);
    m_textFollowers.insert(follower.get(), Follower{entry, std::move(onChange)});
    return follower;
}

} // namespace pinwell::platform
