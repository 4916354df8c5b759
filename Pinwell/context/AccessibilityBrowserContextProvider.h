#pragma once

#include "Pinwell/context/BrowserContextProvider.h"
#include "Platform/Accessibility.h"

namespace pinwell::platform {
class Workspace;
}

namespace pinwell {

// Reads a browser's active page through the accessibility tree. Also the two helpers the context
// engine uses directly: the focused window's title and whether the browser's focused field is its
// address field showing the page with all its text selected.
class AccessibilityBrowserContextProvider final : public BrowserContextProvider {
public:
    AccessibilityBrowserContextProvider(platform::Accessibility& accessibility,
                                        const platform::Workspace& workspace)
        : m_accessibility(accessibility), m_workspace(workspace)
    {
    }

    QCoro::Task<BrowserTabReadResult> readActiveTab(BrowserTarget target) override;

    // Called on the main thread when the page read last in the process's focused window reports
    // a change (it finished loading, its title or its address changed, another tab was chosen,
    // the keyboard focus moved), and when a window in front whose page was not read yet may
    // show it now (a document finished loading, the window's name changed, the focus moved).
    std::function<void(qint32 processIdentifier)> onPageChanged;
    // Whether the page of the process's focused window is followed: the page and the window's
    // address field report their changes, so the page needs no reading in between.
    bool followsPageOf(qint32 processIdentifier) const;
    // Once the page of the process's focused window was read, follows that window's address
    // field as well: it shows the page's address as it changes without a load
    // (history.pushState, a fragment), which the page itself does not report. The field is
    // searched for until found, a few times at most per window. Changes are reported through
    // `onPageChanged`.
    QCoro::Task<void> followAddressField(qint32 processIdentifier);
    // The browser left the front: its address field is no longer followed (applications send
    // every text change to the bus while one is), until its window is read again.
    void stopFollowingAddressField();

    // The title of the application's focused window, trimmed; none without trust or a title.
    // The workspace knows every window's title, so this never waits on the application.
    std::optional<QString> focusedWindowTitle(qint32 processIdentifier);

    QCoro::Task<bool> focusedFieldShowsPage(qint32 processIdentifier, QString pageAddress);

    // Text typed into an address field turned into an address: kept when it has a known scheme,
    // otherwise "https://" in front when the host looks like one; none for anything else.
    static std::optional<QString> addressFromTypedText(const QString& typed);
    // Whether a typed value names the same http(s) address as `pageAddress` ("www." and a
    // missing scheme allowed).
    static bool designatesPageAddress(const QString& value, const QString& pageAddress);
    // The address a typed value names on the site of the http(s) page `pageAddress` (its
    // scheme, host and port): the page's address with the value's path, query and fragment;
    // none when the value names another site.
    static std::optional<QString> sameSiteAddress(const QString& value, const QString& pageAddress);

    // The breadth-first search below `top` for a field whose names mention an address; answers
    // the first such field whose value `accept` turns into something (without `accept`, the
    // first such field, with its value or the empty text), and puts that field in `field`. Web
    // content is not entered; the addresses of the pages met on the way are collected in
    // `pageAddresses`.
    static QCoro::Task<std::optional<QString>>
    searchAddressField(platform::Accessibility& accessibility, platform::AccessibleElement top,
                       std::optional<QString> (*accept)(const QString& value),
                       QStringList* pageAddresses = nullptr,
                       std::optional<platform::AccessibleElement>* field = nullptr);
    static QCoro::Task<bool> isAddressField(platform::Accessibility& accessibility,
                                            platform::AccessibleElement element);

private:
    // The focused window's objects, kept while that window stays the process's focused one.
    struct PageObjects {
        qint32 processIdentifier = 0;
        std::optional<quint32> window;
        platform::AccessibleElement frame;
        std::optional<platform::AccessibleElement> webArea;
        std::unique_ptr<platform::AccessibleWatch> watch;
        bool pageAddressRead = false; // a page of the window gave its own address
        std::optional<platform::AccessibleElement> addressField;
        int addressFieldSearches = 0;
        std::unique_ptr<platform::AccessibleWatch> addressFieldWatch;
        // What the page's own address and the field's text were at the last read, and whether
        // the field gave the page's address then.
        std::optional<QString> lastPageAddress;
        std::optional<QString> lastFieldText;
        bool fieldLeads = false;
    };
    struct FocusedFrame {
        std::optional<platform::AccessibleElement> frame;
        bool belongsToWindow = false; // false: the browser still reports another window's frame
    };

    // A window in front whose page was not read yet, and the news that reads it again.
    struct AwaitedPage {
        qint32 processIdentifier = 0;
        std::optional<quint32> window;
        std::optional<platform::AccessibleElement> followed;
        std::unique_ptr<platform::AccessibleWatch> watch;
    };

    QCoro::Task<QString> addressShownInField(QString pageAddress);
    // Whether the page of the process's focused window reports its own changes.
    bool watchesPageOf(qint32 processIdentifier) const;
    QCoro::Task<BrowserTabReadResult> readFocusedWindow(BrowserTarget target);
    void awaitPage(qint32 pid, std::optional<quint32> window);
    QCoro::Task<FocusedFrame> focusedFrame(qint32 pid);
    QCoro::Task<std::optional<platform::AccessibleElement>>
    shownPage(qint32 pid, platform::AccessibleElement frame);
    QCoro::Task<std::optional<QString>> textAttribute(platform::AccessibleElement element,
                                                      platform::AccessibleText attribute);

    platform::Accessibility& m_accessibility;
    const platform::Workspace& m_workspace;
    std::unique_ptr<PageObjects> m_page;
    std::unique_ptr<AwaitedPage> m_awaited;
    // The focused window the browser reported last.
    std::optional<platform::AccessibleElement> m_lastFrame;
    // The window frame whose page was read last, kept while its page is gone for a moment.
    std::optional<platform::AccessibleElement> m_readFrame;
    // The address field found last, and the window frame it belongs to: a window whose objects
    // are found again (its page was gone for a moment) is not searched again.
    std::optional<std::pair<platform::AccessibleElement, platform::AccessibleElement>>
        m_lastAddressField;
};

} // namespace pinwell
