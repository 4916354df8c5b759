#include "Pinwell/model/ContextMatch.h"

#include "Pinwell/model/ContextMatchKeys.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/HostName.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

#include <algorithm>

namespace pinwell {
namespace {

using Confidence = ContextMatch::Confidence;

constexpr double pageScore = 1.0;
constexpr double websiteScore = 0.92;
constexpr double browserScore = 0.75;
constexpr double applicationScore = 0.55;
constexpr double exactScore = 1.0;
constexpr double equalTitleScore = 0.8;
constexpr double containedTitleScore = 0.69;
constexpr double resourceBonus = 0.16;
constexpr double displayBonus = 0.04;
constexpr double legacyAddressRequirement = 0.71;

template <typename T> bool bothEqual(const std::optional<T>& a, const std::optional<T>& b)
{
    return a && b && *a == *b;
}

template <typename T> bool bothDiffer(const std::optional<T>& a, const std::optional<T>& b)
{
    return a && b && *a != *b;
}

ContextMatch exact()
{
    return {exactScore, Confidence::exactResource};
}

ContextMatch exactWhen(bool equal)
{
    return equal ? exact() : ContextMatch::noMatch();
}

ContextMatch applicationMatch(const ContextMatchKeys& p, const ContextMatchKeys& c)
{
    if (!bothEqual(p.applicationIdForm, c.applicationIdForm))
        return ContextMatch::noMatch();
    if (p.hasFileManagerSelectedItem)
        return exactWhen(bothEqual(p.fileManagerSelectedItemKey, c.fileManagerSelectedItemKey));
    if (p.hasFramerProject)
        return exactWhen(bothEqual(p.framerProjectURL, c.framerProjectURL));
    if (p.hasDocumentContext)
        return exactWhen(c.hasDocumentContext &&
                         bothEqual(p.documentIdentityKey, c.documentIdentityKey));
    if (!p.isFileManagerFolder)
        return {applicationScore, Confidence::application};
    return exactWhen(c.isFileManagerFolder &&
                     bothEqual(p.fileManagerFolderURL, c.fileManagerFolderURL));
}

ContextMatch titleBase(const std::optional<QString>& tP, const std::optional<QString>& tC)
{
    if (!tP || !tC)
        return {applicationScore, Confidence::application};
    if (*tP == *tC)
        return {equalTitleScore, Confidence::window};
    if (tP->contains(*tC) || tC->contains(*tP))
        return {containedTitleScore, Confidence::window};
    return {applicationScore, Confidence::application};
}

} // namespace

ContextMatch ContextMatch::evaluate(const Continuation& cue, const PinwellContext& current)
{
    return evaluate(MatchableCue(cue), ContextMatchKeys(current));
}

ContextMatch ContextMatch::evaluate(const MatchableCue& cue, const ContextMatchKeys& c)
{
    const ContextMatchKeys& p = cue.place;
    if (!cue.wakeScope)
        return legacyScore(p, c);
    switch (*cue.wakeScope) {
    case PinWellScope::page:
        return bothEqual(p.canonicalURL, c.canonicalURL)
                   ? ContextMatch{pageScore, Confidence::exactResource}
                   : noMatch();
    case PinWellScope::website:
        return bothEqual(p.domain, c.domain) ? ContextMatch{websiteScore, Confidence::exactResource}
                                             : noMatch();
    case PinWellScope::browser:
        return bothEqual(p.applicationIdForm, c.applicationIdForm)
                   ? ContextMatch{browserScore, Confidence::application}
                   : noMatch();
    case PinWellScope::application:
        break;
    }
    return applicationMatch(p, c);
}

ContextMatch ContextMatch::legacyScore(const PinwellContext& cuePlace,
                                       const PinwellContext& current)
{
    return legacyScore(ContextMatchKeys(cuePlace), ContextMatchKeys(current));
}

ContextMatch ContextMatch::legacyScore(const ContextMatchKeys& p, const ContextMatchKeys& c)
{
    if (!p.applicationId || !c.applicationId || !text::sameText(*p.applicationId, *c.applicationId))
        return noMatch();
    if (bothDiffer(p.legacyPageKey, c.legacyPageKey))
        return noMatch();
    const bool samePath =
        p.documentPath && c.documentPath && text::sameText(*p.documentPath, *c.documentPath);
    if (p.documentPath && c.documentPath && !samePath)
        return noMatch();
    ContextMatch match = titleBase(p.foldedWindowTitle, c.foldedWindowTitle);
    if (bothEqual(p.legacyPageKey, c.legacyPageKey) || samePath) {
        match.score += resourceBonus;
        match.confidence = Confidence::exactResource;
    }
    if (p.displayIdentifier && c.displayIdentifier &&
        text::sameText(*p.displayIdentifier, *c.displayIdentifier))
        match.score += displayBonus;
    match.score = std::min(match.score, 1.0);
    return match;
}

double requiredMatchScore(const Continuation& cue)
{
    return requiredMatchScore(cue.wakeScope, ContextMatchKeys(cue.context));
}

double requiredMatchScore(std::optional<PinWellScope> wakeScope, const ContextMatchKeys& p)
{
    if (!wakeScope) {
        if (p.legacyPageKey)
            return legacyAddressRequirement;
        return p.hasWindowTitle ? containedTitleScore : applicationScore;
    }
    switch (*wakeScope) {
    case PinWellScope::page:
        return pageScore;
    case PinWellScope::website:
        return websiteScore;
    case PinWellScope::browser:
        return browserScore;
    case PinWellScope::application:
        break;
    }
    if (p.hasFileManagerSelectedItem || p.hasFramerProject || p.hasDocumentContext ||
        p.isFileManagerFolder)
        return exactScore;
    return applicationScore;
}

std::optional<QString> legacyPageKey(const std::optional<QString>& address)
{
    std::optional<QString> trimmed = text::trimmedNonEmpty(address);
    if (!trimmed)
        return std::nullopt;
    std::optional<UrlComponents> url = UrlComponents::parse(*trimmed);
    if (!url)
        return std::nullopt;
    url->fragment.reset();
    if (url->scheme)
        url->scheme = url->scheme->toLower();
    if (url->host) {
        if (url->host->startsWith(u'['))
            url->host = url->host->toLower();
        else
            url->host = UrlComponents::percentEncoded(canonicalHostName(*url->decodedHost()),
                                                      UrlComponents::Part::host);
    }
    url->uppercaseEscapes();
    if ((url->scheme == u"https" && url->port == 443) ||
        (url->scheme == u"http" && url->port == 80))
        url->port.reset();
    if (url->path.size() > 1 && url->path.endsWith(u'/'))
        url->path.chop(1);
    return url->string();
}

bool isDifferentPlace(const PinwellContext& a, const PinwellContext& b)
{
    if (a.applicationId.has_value() != b.applicationId.has_value())
        return true;
    if (a.applicationId && !text::sameText(*a.applicationId, *b.applicationId))
        return true;
    const std::optional<QString> pageA = legacyPageKey(a.urlString);
    const std::optional<QString> pageB = legacyPageKey(b.urlString);
    if (pageA || pageB)
        return pageA != pageB;
    return foldedWindowTitle(a.windowTitle) != foldedWindowTitle(b.windowTitle);
}

std::optional<QString> foldedWindowTitle(const std::optional<QString>& title)
{
    std::optional<QString> trimmed = text::trimmedNonEmpty(title);
    if (!trimmed)
        return std::nullopt;
    return text::collapsedRegexSpaces(
        text::foldCaseAndDiacritics(*trimmed, text::currentLocaleIsTurkic()));
}

} // namespace pinwell
