#pragma once

#include "Platform/Accessibility.h"
#include "Platform/fake/AnswerGate.h"

#include <QHash>
#include <QList>
#include <functional>

namespace pinwell::platform {

// An in-memory accessibility tree that a test builds and changes. Reads answer from the tree as
// it is when the answer is given (after the gate, when held); every read is recorded, and
// `onRead` runs just before each answer is taken, so a test can change the tree between two
// reads of one algorithm.
class FakeAccessibility final : public Accessibility {
public:
    struct Read {
        enum class Kind {
            application,
            focusedWindow,
            focusedElement,
            parent,
            children,
            role,
            text,
            isItemView,
            selection,
            exposeTree,
            shownWebArea,
            isShown,
            isChecked,
            isFocused,
        };
        Kind kind = Kind::application;
        AccessibleElement element;               // empty for an application lookup
        qint32 processIdentifier = 0;            // for an application lookup
        std::optional<AccessibleText> attribute; // for a text read
        bool operator==(const Read&) const = default;
    };

    // Trust.
    void setTrusted(bool trusted) { m_trusted = trusted; }
    void setRequestGrantsTrust(bool grants) { m_requestGrantsTrust = grants; }
    int trustRequests() const { return m_trustRequests; }
    int trustChecks() const { return m_trustChecks; }

    // The tree.
    AccessibleElement addApplication(qint32 processIdentifier);
    AccessibleElement addElement(const AccessibleElement& parent, AccessibleRole role);
    void setRole(const AccessibleElement& element, std::optional<AccessibleRole> role);
    void setText(const AccessibleElement& element, AccessibleText attribute,
                 std::optional<QString> text);
    void setFocusedWindow(const AccessibleElement& application,
                          std::optional<AccessibleElement> window);
    void setFocusedElement(const AccessibleElement& application,
                           std::optional<AccessibleElement> element);
    // What an icon view or a table has selected (none: it holds no selection).
    void setSelection(const AccessibleElement& element,
                      std::optional<AccessibleSelection> selection);
    // Whether a table shows its column headers (none does, by default).
    void setShowsColumnHeaders(const AccessibleElement& table, bool shows);
    // Sets whether the children of an element can be read (they can by default).
    void setChildrenReadable(const AccessibleElement& element, bool readable);
    // The element and everything below it disappear: reads of them answer none.
    void removeElement(const AccessibleElement& element);
    // Whether an element is on screen (elements are, by default).
    void setShown(const AccessibleElement& element, bool shown);
    // Whether a toggle button is checked (none is, by default).
    void setChecked(const AccessibleElement& element, bool checked);
    // The page reports a change to everyone following it, or to those following any page of
    // its application when `anyPageOfApplication` (a page finished loading).
    void reportPageChange(const AccessibleElement& webArea, bool anyPageOfApplication = false);
    int pageFollowerCount() const { return int(m_pageFollowers.size()); }
    // The entry's text changed: everyone following it hears of it.
    void reportTextChange(const AccessibleElement& entry);
    int textFollowerCount() const { return int(m_textFollowers.size()); }
    // Whether item views report a new selection (they do, by default). Those followed hear of
    // it, of being shown, hidden or removed, and of the focus moving.
    void setSelectionReported(bool reported) { m_selectionReported = reported; }
    int selectionFollowerCount() const { return int(m_selectionFollowers.size()); }
    void setExposeTreeAnswer(bool answer) { m_exposeAnswer = answer; }

    const QList<Read>& reads() const { return m_reads; }
    // Reads made of elements of one application, its lookup by process included.
    int readCount(qint32 processIdentifier) const;
    void clearReads() { m_reads.clear(); }
    std::function<void(const Read& read)> onRead;
    AnswerGate& gate() { return m_gate; }

    bool isTrusted() override;
    void requestTrust() override;
    QCoro::Task<std::optional<AccessibleElement>>
    applicationElement(qint32 processIdentifier) override;
    QCoro::Task<std::optional<AccessibleElement>>
    focusedWindow(AccessibleElement application) override;
    QCoro::Task<std::optional<AccessibleElement>>
    focusedElement(AccessibleElement application) override;
    QCoro::Task<std::optional<AccessibleElement>> parent(AccessibleElement element) override;
    QCoro::Task<std::optional<QList<AccessibleElement>>>
    children(AccessibleElement element) override;
    QCoro::Task<std::optional<AccessibleRole>> role(AccessibleElement element) override;
    QCoro::Task<std::optional<QString>> text(AccessibleElement element,
                                             AccessibleText attribute) override;
    QCoro::Task<bool> isItemView(AccessibleElement element) override;
    QCoro::Task<std::optional<AccessibleSelection>> selection(AccessibleElement view) override;
    QCoro::Task<bool> exposeTree(AccessibleElement application) override;
    QCoro::Task<std::optional<AccessibleElement>> shownWebArea(AccessibleElement window) override;
    QCoro::Task<bool> isShown(AccessibleElement element) override;
    QCoro::Task<bool> isChecked(AccessibleElement element) override;
    QCoro::Task<bool> isFocused(AccessibleElement element) override;
    std::unique_ptr<AccessibleWatch> followPage(AccessibleElement webArea,
                                                std::function<void()> onChange) override;
    std::unique_ptr<AccessibleWatch> followText(AccessibleElement entry,
                                                std::function<void()> onChange) override;
    std::unique_ptr<AccessibleWatch>
    followSelection(AccessibleElement view,
                    std::function<void(bool selectionChanged)> onChange) override;

private:
    // Those following `view` hear of a change (of its selection, or of its being shown); all of
    // them, without one (the focus moved).
    void reportSelectionChange(std::optional<AccessibleElement> view, bool selectionChanged);
    class FollowerWatch;
    struct Follower {
        AccessibleElement element;
        std::function<void()> onChange;
        std::function<void(bool)> onSelection; // views only
    };
    using Followers = QHash<FollowerWatch*, Follower>;
    struct Node {
        qint32 processIdentifier = 0;
        std::optional<AccessibleElement> parent;
        QList<AccessibleElement> children;
        std::optional<AccessibleRole> role;
        QHash<int, QString> texts;
        std::optional<AccessibleSelection> selection;
        bool showsColumnHeaders = false;
        std::optional<AccessibleElement> focusedWindow;  // applications only
        std::optional<AccessibleElement> focusedElement; // applications only
        bool childrenReadable = true;
        bool shown = true;
        bool checked = false;
    };
    QCoro::Task<void> begin(Read read);
    const Node* node(const AccessibleElement& element) const;

    QHash<AccessibleElement, Node> m_nodes;
    QHash<qint32, AccessibleElement> m_applications;
    QList<Read> m_reads;
    Followers m_pageFollowers;
    Followers m_textFollowers;
    Followers m_selectionFollowers;
    bool m_selectionReported = true;
    AnswerGate m_gate;
    int m_nextElement = 1;
    int m_trustRequests = 0;
    int m_trustChecks = 0;
    bool m_trusted = true;
    bool m_requestGrantsTrust = false;
    bool m_exposeAnswer = false;
};

} // namespace pinwell::platform
