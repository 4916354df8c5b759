#include "Pinwell/context/AccessibilityBrowserContextProvider.h"

#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"
#include "Platform/AccessibleReads.h"
#include "Platform/Workspace.h"

namespace pinwell {
namespace {

using platform::Accessibility;
using platform::AccessibleElement;
using platform::AccessibleRole;
using platform::AccessibleText;
using platform::readEach;
using State = BrowserContextAccessState;
constexpr auto source = BrowserContextSource::accessibility;

constexpr int searchElementLimit = 240;
constexpr int searchDepthLimit = 6;
constexpr int fieldWalkLimit = 8;
// A window's address field is searched for this many times at most: a read that times out on a
// loaded machine may miss it, and a window may have none (an application's own window).
constexpr int addressFieldSearchLimit = 3;

bool containsWhitespace(const QString& text)
{
    bool found = false;
    text::forEachCodePoint(text,
                           [&](char32_t c) { found = found || text::isWhitespaceOrNewline(c); });
    return found;
}

QString lowered(const std::optional<QString>& text)
{
    return text ? text::lowercasedPosix(*text) : QString();
}

// The web area's address as kept: any scheme, and a host for http and https.
std::optional<QString> keptPageAddress(const std::optional<QString>& address)
{
    if (!address)
        return std::nullopt;
    const auto parts = UrlComponents::parse(*address);
    if (!parts || !parts->scheme || parts->scheme->isEmpty())
        return std::nullopt;
    const QString scheme = text::lowercasedPosix(*parts->scheme);
    if ((scheme == u"http" || scheme == u"https") && (!parts->host || parts->host->isEmpty()))
        return std::nullopt;
    return address;
}

std::optional<QString> hostWithoutWww(const UrlComponents& parts)
{
    if (!parts.host)
        return std::nullopt;
    QString host = text::lowercasedPosix(*parts.host);
    if (host.startsWith(u"www."))
        host = host.mid(4);
    return host;
}

QString comparablePath(const QString& path)
{
    return path == u"/" ? QString() : path;
}

// An address field's value read as an address of the page's scheme. Browsers hide the scheme:
// "localhost:8080/a" reads as the scheme "localhost" on its own, so a value keeps its own scheme
// only when that is a web scheme.
std::optional<UrlComponents> fieldAddressParts(const QString& value, const UrlComponents& page)
{
    auto typed = UrlComponents::parse(value);
    const QString typedScheme = typed && typed->scheme ? text::lowercasedPosix(*typed->scheme) : "";
    if (typedScheme != u"http" && typedScheme != u"https")
        typed = UrlComponents::parse(*page.scheme + QStringLiteral("://") + value);
    return typed;
}

// Whether the value names an http(s) page on the page's own site: its scheme, host ("www."
// aside) and port.
std::optional<UrlComponents> sameSiteParts(const QString& value, const QString& pageAddress,
                                           std::optional<UrlComponents>* pageParts)
{
    const auto page = UrlComponents::parse(pageAddress);
    if (value.isEmpty() || !page || !page->scheme)
        return std::nullopt;
    const QString pageScheme = text::lowercasedPosix(*page->scheme);
    if (pageScheme != u"http" && pageScheme != u"https")
        return std::nullopt;
    const auto typed = fieldAddressParts(value, *page);
    if (!typed)
        return std::nullopt;
    const auto typedHost = hostWithoutWww(*typed);
    if (!typedHost || text::lowercasedPosix(*typed->scheme) != pageScheme ||
        typedHost != hostWithoutWww(*page) || typed->port != page->port)
        return std::nullopt;
    *pageParts = page;
    return typed;
}

QCoro::Task<std::optional<QString>> trimmedText(Accessibility& accessibility,
                                                AccessibleElement element, AccessibleText attribute)
{
    co_return text::trimmedNonEmpty(co_await accessibility.text(element, attribute));
}

// The field's text when it makes an address.
std::optional<QString> typedAddressText(const QString& value)
{
    if (!AccessibilityBrowserContextProvider::addressFromTypedText(value))
        return std::nullopt;
    return text::trimmed(value);
}

// The address a field shows. Browsers hide the scheme of the address they show, so text without
// one would otherwise be guessed as https; a page of the window that the text designates gives
// the real address. `guessed` tells when none did and the scheme was guessed.
std::optional<QString> addressShown(const std::optional<QString>& typed,
                                    const QStringList& pageAddresses, bool* guessed)
{
    if (!typed)
        return std::nullopt;
    const auto address = AccessibilityBrowserContextProvider::addressFromTypedText(*typed);
    if (address == typed)
        return address;
    for (const QString& page : pageAddresses) {
        if (AccessibilityBrowserContextProvider::designatesPageAddress(*typed, page))
            return page;
    }
    *guessed = address.has_value();
    return address;
}

} // namespace

std::optional<QString>
AccessibilityBrowserContextProvider::focusedWindowTitle(qint32 processIdentifier)
{
    if (!m_accessibility.isTrusted())
        return std::nullopt;
    return text::trimmedNonEmpty(m_workspace.focusedWindowTitle(processIdentifier));
}

bool AccessibilityBrowserContextProvider::watchesPageOf(qint32 processIdentifier) const
{
    return m_page && m_page->processIdentifier == processIdentifier && m_page->watch &&
           m_page->window == m_workspace.focusedWindow(processIdentifier);
}

bool AccessibilityBrowserContextProvider::followsPageOf(qint32 processIdentifier) const
{
    return watchesPageOf(processIdentifier) && m_page->addressFieldWatch;
}

QCoro::Task<void> AccessibilityBrowserContextProvider::followAddressField(qint32 processIdentifier)
{
    if (!m_page || m_page->processIdentifier != processIdentifier || !m_page->pageAddressRead ||
        m_page->addressFieldWatch)
        co_return;
    const AccessibleElement frame = m_page->frame;
    // The page may have changed its address while the field was searched for: what the field
    // shows then is read at once.
    bool changedMeanwhile = false;
    if (!m_page->addressField) {
        if (m_page->addressFieldSearches >= addressFieldSearchLimit)
            co_return;
        ++m_page->addressFieldSearches;
        std::optional<AccessibleElement> field;
        const auto found =
            co_await searchAddressField(m_accessibility, frame, nullptr, nullptr, &field);
        if (!m_page || !(m_page->frame == frame) || !field)
            co_return;
        const auto shown = text::trimmedNonEmpty(found);
        m_page->addressField = field;
        m_page->lastFieldText = shown;
        m_lastAddressField = std::pair(frame, *field);
        changedMeanwhile = !shown || !m_page->lastPageAddress ||
                           !designatesPageAddress(*shown, *m_page->lastPageAddress);
        m_page->fieldLeads = changedMeanwhile;
    }
    m_page->addressFieldWatch =
        m_accessibility.followText(*m_page->addressField, [this, processIdentifier] {
            if (onPageChanged)
                onPageChanged(processIdentifier);
        });
    if (changedMeanwhile && onPageChanged)
        onPageChanged(processIdentifier);
}

void AccessibilityBrowserContextProvider::stopFollowingAddressField()
{
    if (m_page)
        m_page->addressFieldWatch.reset();
}

// Chromium keeps a page's address as it was loaded after the page changed it without a load
// (history.pushState, a fragment) and shows the new one in its address field at once. Such a
// change never leaves the page's site, so once the field's text changed while the page's own
// address did not, the field leads: while nobody types in it, its text gives the page's address
// when it names another page of that site. The page leads again once its own address changes
// and the field's does not (the field has not caught up yet).
QCoro::Task<QString> AccessibilityBrowserContextProvider::addressShownInField(QString pageAddress)
{
    if (!m_page)
        co_return pageAddress;
    PageObjects* const page = m_page.get();
    const bool pageChanged = page->lastPageAddress && page->lastPageAddress != pageAddress;
    page->lastPageAddress = pageAddress;
    // A window found again (its page was gone for a moment) keeps the field found before.
    if (!page->addressField && m_lastAddressField && m_lastAddressField->first == page->frame)
        page->addressField = m_lastAddressField->second;
    if (!page->addressField)
        co_return pageAddress;
    const AccessibleElement field = *page->addressField;
    const auto shown = co_await textAttribute(field, AccessibleText::value);
    if (m_page.get() != page)
        co_return pageAddress;
    const bool fieldChanged = page->lastFieldText && page->lastFieldText != shown;
    page->lastFieldText = shown;
    if (pageChanged && !fieldChanged)
        page->fieldLeads = false;
    else if (fieldChanged)
        page->fieldLeads = true;
    if (!page->fieldLeads || !shown || designatesPageAddress(*shown, pageAddress))
        co_return pageAddress;
    const auto sameSite = sameSiteAddress(*shown, pageAddress);
    if (!sameSite)
        co_return pageAddress;
    const bool typing = co_await m_accessibility.isFocused(field);
    co_return typing ? pageAddress : *sameSite;
}

QCoro::Task<std::optional<QString>>
AccessibilityBrowserContextProvider::textAttribute(AccessibleElement element,
                                                   AccessibleText attribute)
{
    return trimmedText(m_accessibility, element, attribute);
}

// A read gives nothing when another window of the browser came to the front meanwhile: what it
// read may be the window before's. A window whose page was not read is waited for: the browser's
// news of a document loaded, a window's name changed or the keyboard focus moved reads it again
// at once. The news is listened for from before the read on, so a document that arrives while
// the window is read is not missed.
QCoro::Task<BrowserTabReadResult>
AccessibilityBrowserContextProvider::readActiveTab(BrowserTarget target)
{
    const qint32 pid = target.processIdentifier;
    const auto window = m_workspace.focusedWindow(pid);
    if (!watchesPageOf(pid))
        awaitPage(pid, window);
    BrowserTabReadResult read = co_await readFocusedWindow(target);
    if (m_workspace.focusedWindow(pid) != window)
        co_return BrowserTabReadResult::make(std::nullopt, std::nullopt, source);
    if (read.snapshot && read.snapshot->urlString && watchesPageOf(pid))
        m_awaited.reset();
    else
        awaitPage(pid, window);
    co_return read;
}

// The window's own frame is followed once it is known; before, any object of the browser
// brings the news of its documents and of the focus. A watch is replaced only once the next one
// listens.
void AccessibilityBrowserContextProvider::awaitPage(qint32 pid, std::optional<quint32> window)
{
    const std::optional<AccessibleElement> followed =
        m_page && m_page->processIdentifier == pid ? std::optional(m_page->frame) : m_lastFrame;
    if (m_awaited && m_awaited->processIdentifier == pid && m_awaited->window == window &&
        m_awaited->followed == followed)
        return;
    if (!followed) {
        m_awaited.reset();
        return;
    }
    auto watch = m_accessibility.followPage(*followed, [this, pid] {
        if (onPageChanged)
            onPageChanged(pid);
    });
    m_awaited.reset(watch ? new AwaitedPage{pid, window, followed, std::move(watch)} : nullptr);
}

// The page in front is read from the objects of the focused window found once: its frame, found
// when the window comes to the front, and the page it shows, found again only when that page is
// no longer shown (another tab, another page loaded).
QCoro::Task<BrowserTabReadResult>
AccessibilityBrowserContextProvider::readFocusedWindow(BrowserTarget target)
{
    if (!m_accessibility.isTrusted())
        co_return BrowserTabReadResult{std::nullopt, State::permissionDenied, source};
    const qint32 pid = target.processIdentifier;
    auto title = focusedWindowTitle(pid);
    const FocusedFrame focused = co_await focusedFrame(pid);
    // Without the window's frame nothing of its page can be told, and another window's frame
    // gives nothing until the browser reports the one in front.
    if (!focused.frame || !focused.belongsToWindow)
        co_return BrowserTabReadResult::make(std::nullopt, std::nullopt, source);
    const auto frame = focused.frame;
    if (!title)
        title = co_await textAttribute(*frame, AccessibleText::title);

    std::optional<QString> address;
    const auto page = co_await shownPage(pid, *frame);
    if (page) {
        address =
            keptPageAddress(co_await m_accessibility.text(*page, AccessibleText::documentAddress));
        // The page's own title: the window's adds the browser's name ("Recipe - Chromium").
        auto pageTitle = co_await textAttribute(*page, AccessibleText::title);
        if (pageTitle)
            title = std::move(pageTitle);
        if (target.addressSource == BrowserTarget::AddressSource::webDocument) {
            // A page that changes under the read gives nothing.
            const auto again = keptPageAddress(
                co_await m_accessibility.text(*page, AccessibleText::documentAddress));
            if (again != address)
                co_return BrowserTabReadResult::make(std::nullopt, std::nullopt, source);
        }
        if (address && m_page && m_page->frame == *frame) {
            m_page->pageAddressRead = true;
            m_readFrame = frame;
            address = co_await addressShownInField(*address);
        }
    }
    // What the address field holds may be half typed: it is the place only when the page has no
    // address of its own.
    if (!address) {
        QStringList pageAddresses;
        const auto typed =
            co_await searchAddressField(m_accessibility, *frame, &typedAddressText, &pageAddresses);
        bool guessed = false;
        address = addressShown(typed, pageAddresses, &guessed);
        // A new window shows its address field and its title ("Untitled") before its page: the
        // scheme the field hides is not guessed, nor the window's title taken, until the
        // window's page was read once; nor, in a window whose page was never read, while it
        // has a page that is not found as the one it shows yet (not on screen yet, or a read
        // timed out on a loaded machine): that page is read once found, with its own title.
        const bool pageReadBefore = m_page && m_page->frame == *frame && m_page->pageAddressRead;
        const bool pageAwaited = !pageAddresses.isEmpty() && m_readFrame != frame;
        if (((guessed || !address) && !pageReadBefore) || pageAwaited)
            co_return BrowserTabReadResult::make(std::nullopt, std::nullopt, source);
    }
    co_return BrowserTabReadResult::make(title, address, source);
}

// A frame found fresh is kept for the window only when it bears the window's title: a browser may
// still report the window before as its focused one for a moment after another came to the front.
QCoro::Task<AccessibilityBrowserContextProvider::FocusedFrame>
AccessibilityBrowserContextProvider::focusedFrame(qint32 pid)
{
    const auto window = m_workspace.focusedWindow(pid);
    if (m_page && window && m_page->processIdentifier == pid && m_page->window == window)
        co_return FocusedFrame{m_page->frame, true};
    m_page.reset();
    const auto application = co_await m_accessibility.applicationElement(pid);
    if (!application)
        co_return FocusedFrame{};
    const auto frame = co_await m_accessibility.focusedWindow(*application);
    m_lastFrame = frame;
    if (!frame || !window || m_workspace.focusedWindow(pid) != window)
        co_return FocusedFrame{frame, true};
    const auto frameTitle = co_await textAttribute(*frame, AccessibleText::title);
    if (m_workspace.focusedWindow(pid) != window)
        co_return FocusedFrame{frame, true};
    if (!platform::namesWindow(frameTitle,
                               text::trimmedNonEmpty(m_workspace.focusedWindowTitle(pid))))
        co_return FocusedFrame{frame, false};
    m_page = std::make_unique<PageObjects>();
    m_page->processIdentifier = pid;
    m_page->window = window;
    m_page->frame = *frame;
    co_return FocusedFrame{frame, true};
}

QCoro::Task<std::optional<AccessibleElement>>
AccessibilityBrowserContextProvider::shownPage(qint32 pid, AccessibleElement frame)
{
    const auto cached = m_page && m_page->frame == frame ? m_page->webArea : std::nullopt;
    if (cached) {
        const bool shown = co_await m_accessibility.isShown(*cached);
        if (shown)
            co_return cached;
    }
    const auto found = co_await m_accessibility.shownWebArea(frame);
    if (!m_page || !(m_page->frame == frame))
        co_return found;
    if (!found) {
        m_page.reset(); // the frame itself may be gone: found again on the next read
        co_return found;
    }
    if (found != m_page->webArea) {
        m_page->webArea = found;
        m_page->watch = m_accessibility.followPage(*found, [this, pid] {
            if (onPageChanged)
                onPageChanged(pid);
        });
    }
    co_return found;
}

QCoro::Task<bool> AccessibilityBrowserContextProvider::isAddressField(Accessibility& accessibility,
                                                                      AccessibleElement element)
{
    const QList<AccessibleText> attributes{AccessibleText::identifier, AccessibleText::description,
                                           AccessibleText::title, AccessibleText::placeholder};
    const auto readName = [&accessibility, element](AccessibleText attribute) {
        return trimmedText(accessibility, element, attribute);
    };
    const auto answers = co_await readEach<std::optional<QString>>(attributes, readName);
    QStringList names;
    for (const auto& name : answers) {
        if (name)
            names.append(*name);
    }
    const QString joined = lowered(names.join(u' '));
    co_return joined.contains(u"address") || joined.contains(u"url") ||
        joined.contains(u"location");
}

QCoro::Task<std::optional<QString>> AccessibilityBrowserContextProvider::searchAddressField(
    Accessibility& accessibility, AccessibleElement top,
    std::optional<QString> (*accept)(const QString& value), QStringList* pageAddresses,
    std::optional<AccessibleElement>* field)
{
    using Elements = QList<AccessibleElement>;
    const auto readRole = [&accessibility](const AccessibleElement& e) {
        return accessibility.role(e);
    };
    const auto readIsField = [&accessibility](const AccessibleElement& e) {
        return isAddressField(accessibility, e);
    };
    const auto readValue = [&accessibility](const AccessibleElement& e) {
        return trimmedText(accessibility, e, AccessibleText::value);
    };
    const auto readAddress = [&accessibility](const AccessibleElement& e) {
        return accessibility.text(e, AccessibleText::documentAddress);
    };
    const auto readChildren = [&accessibility](const AccessibleElement& e) {
        return accessibility.children(e);
    };
    // One level of the tree at a time, each kind of read of a level at once.
    Elements level{top};
    qsizetype visited = 0;
    for (int depth = 0; !level.isEmpty() && visited < searchElementLimit; ++depth) {
        level = level.mid(0, searchElementLimit - visited);
        visited += level.size();
        const auto roles = co_await readEach<std::optional<AccessibleRole>>(level, readRole);
        Elements entries;
        Elements pages;
        Elements parents;
        for (qsizetype i = 0; i < level.size(); ++i) {
            const auto role = roles.at(i);
            if (role == AccessibleRole::textField || role == AccessibleRole::comboBox)
                entries.append(level.at(i));
            if (role == AccessibleRole::webArea)
                pages.append(level.at(i));
            else if (depth <= searchDepthLimit)
                parents.append(level.at(i));
        }
        if (pageAddresses) {
            const auto addresses = co_await readEach<std::optional<QString>>(pages, readAddress);
            for (const auto& address : addresses) {
                if (address)
                    pageAddresses->append(*address);
            }
        }
        const auto named = co_await readEach<bool>(entries, readIsField);
        Elements fields;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (named.at(i))
                fields.append(entries.at(i));
        }
        const auto values = co_await readEach<std::optional<QString>>(fields, readValue);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            std::optional<QString> accepted;
            if (!accept)
                accepted = values.at(i).value_or(QString());
            else if (values.at(i))
                accepted = accept(*values.at(i));
            if (accepted) {
                if (field)
                    *field = fields.at(i);
                co_return accepted;
            }
        }
        const auto kids = co_await readEach<std::optional<Elements>>(parents, readChildren);
        level.clear();
        for (const auto& some : kids) {
            if (some)
                level.append(*some);
        }
    }
    co_return std::nullopt;
}

std::optional<QString>
AccessibilityBrowserContextProvider::addressFromTypedText(const QString& typed)
{
    const QString value = text::trimmed(typed);
    if (value.isEmpty() || containsWhitespace(value))
        return std::nullopt;
    if (const auto parts = UrlComponents::parse(value); parts && parts->scheme) {
        const QString scheme = text::lowercasedPosix(*parts->scheme);
        if (scheme == u"http" || scheme == u"https") {
            if (parts->host && !parts->host->isEmpty())
                return value;
            return std::nullopt;
        }
        static constexpr std::array<std::u16string_view, 6> keptSchemes{
            u"about", u"chrome", u"edge", u"brave", u"dia", u"file"};
        for (std::u16string_view kept : keptSchemes) {
            if (scheme == QStringView(kept.data(), qsizetype(kept.size())))
                return value;
        }
    }
    const QString prefixed = QStringLiteral("https://") + value;
    const auto parts = UrlComponents::parse(prefixed);
    if (!parts)
        return std::nullopt;
    const QString host = lowered(parts->host);
    if (host == u"localhost" || host.contains(u'.') || host.contains(u':'))
        return prefixed;
    return std::nullopt;
}

bool AccessibilityBrowserContextProvider::designatesPageAddress(const QString& value,
                                                                const QString& pageAddress)
{
    std::optional<UrlComponents> page;
    const auto typed = sameSiteParts(value, pageAddress, &page);
    return typed && comparablePath(typed->path) == comparablePath(page->path) &&
           typed->query == page->query && typed->fragment == page->fragment;
}

std::optional<QString>
AccessibilityBrowserContextProvider::sameSiteAddress(const QString& value,
                                                     const QString& pageAddress)
{
    std::optional<UrlComponents> page;
    const auto typed = sameSiteParts(value, pageAddress, &page);
    if (!typed)
        return std::nullopt;
    page->path = typed->path;
    page->query = typed->query;
    page->fragment = typed->fragment;
    return page->string();
}

QCoro::Task<bool>
AccessibilityBrowserContextProvider::focusedFieldShowsPage(qint32 processIdentifier,
                                                           QString pageAddress)
{
    if (!m_accessibility.isTrusted())
        co_return false;
    const auto application = co_await m_accessibility.applicationElement(processIdentifier);
    if (!application)
        co_return false;
    const auto focused = co_await m_accessibility.focusedElement(*application);
    if (!focused)
        co_return false;
    const auto value = co_await textAttribute(*focused, AccessibleText::value);
    const auto selected = co_await textAttribute(*focused, AccessibleText::selectedText);
    if (!value || !selected || *value != *selected || !designatesPageAddress(*value, pageAddress))
        co_return false;
    const auto role = co_await m_accessibility.role(*focused);
    if (role != AccessibleRole::textField && role != AccessibleRole::comboBox &&
        role != AccessibleRole::textArea)
        co_return false;

    bool addressFieldSeen = false;
    AccessibleElement element = *focused;
    for (int step = 1; step <= fieldWalkLimit; ++step) {
        const bool addressField = co_await isAddressField(m_accessibility, element);
        addressFieldSeen = addressFieldSeen || addressField;
        const auto elementRole = co_await m_accessibility.role(element);
        if (elementRole == AccessibleRole::webArea)
            co_return false;
        if (elementRole == AccessibleRole::window)
            co_return addressFieldSeen;
        const auto parent = co_await m_accessibility.parent(element);
        if (!parent)
            co_return false;
        element = *parent;
    }
    co_return false;
}

} // namespace pinwell
