#include "Pinwell/model/ContextMatchKeys.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/FinderPlaces.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

std::optional<QString> bundleFormOf(const std::optional<QString>& identifier)
{
    std::optional<QString> t = text::trimmedNonEmpty(identifier);
    if (!t)
        return std::nullopt;
    return t->toLower();
}

} // namespace

ContextMatchKeys::ContextMatchKeys(const PinwellContext& place)
    : bundleForm(bundleFormOf(place.applicationBundleIdentifier)),
      canonicalURL(BrowserPageContext::normalizeURLString(place.urlString)),
      domain(BrowserPageContext::domainOf(place.urlString)),
      hasFinderSelectedItem(place.finderSelectedItem.has_value()),
      hasFramerProject(place.framerProject.has_value()),
      hasDocumentContext(place.documentContext.has_value()),
      isFinderFolder(pinwell::isFinderFolder(place)),
      bundleIdentifier(place.applicationBundleIdentifier),
      legacyPageKey(pinwell::legacyPageKey(place.urlString)),
      documentPath(text::trimmedNonEmpty(place.documentPath)),
      foldedWindowTitle(pinwell::foldedWindowTitle(place.windowTitle)),
      hasWindowTitle(text::trimmedNonEmpty(place.windowTitle).has_value()),
      displayIdentifier(place.displayIdentifier)
{
    if (hasFinderSelectedItem)
        finderSelectedItemKey = pinwell::finderSelectedItemKey(place);
    if (hasFramerProject)
        if (std::optional<FramerProjectContext> project = validFramerProject(place))
            framerProjectURL = project->normalizedURL;
    if (hasDocumentContext)
        documentIdentityKey = DocumentContext::identityKey(place.documentContext->identity);
    if (isFinderFolder)
        if (std::optional<FinderFolderContext> folder = FinderFolderContext::validated(
                place.finderFolder->normalizedURL, place.finderFolder->displayName))
            finderFolderURL = folder->normalizedURL;
}

MatchableCue::MatchableCue(const Continuation& cue)
    : id(cue.id), wakeScope(cue.wakeScope), place(cue.context),
      requiredScore(requiredMatchScore(cue.wakeScope, place))
{
}

} // namespace pinwell
