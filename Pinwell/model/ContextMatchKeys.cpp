#include "Pinwell/model/ContextMatchKeys.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

std::optional<QString> applicationIdForm(const std::optional<QString>& identifier)
{
    std::optional<QString> t = text::trimmedNonEmpty(identifier);
    if (!t)
        return std::nullopt;
    return t->toLower();
}

ContextMatchKeys::ContextMatchKeys(const PinwellContext& place)
    : applicationIdForm(pinwell::applicationIdForm(place.applicationId)),
      canonicalURL(BrowserPageContext::normalizeURLString(place.urlString)),
      domain(BrowserPageContext::domainOf(place.urlString)),
      hasFileManagerSelectedItem(place.fileManagerSelectedItem.has_value()),
      hasFramerProject(place.framerProject.has_value()),
      hasDocumentContext(place.documentContext.has_value()),
      isFileManagerFolder(pinwell::isFileManagerFolder(place)), applicationId(place.applicationId),
      legacyPageKey(pinwell::legacyPageKey(place.urlString)),
      documentPath(text::trimmedNonEmpty(place.documentPath)),
      foldedWindowTitle(pinwell::foldedWindowTitle(place.windowTitle)),
      hasWindowTitle(text::trimmedNonEmpty(place.windowTitle).has_value()),
      displayIdentifier(place.displayIdentifier)
{
    if (hasFileManagerSelectedItem)
        fileManagerSelectedItemKey = pinwell::fileManagerSelectedItemKey(place);
    if (hasFramerProject)
        if (std::optional<FramerProjectContext> project = validFramerProject(place))
            framerProjectURL = project->normalizedURL;
    if (hasDocumentContext)
        documentIdentityKey = DocumentContext::identityKey(place.documentContext->identity);
    if (isFileManagerFolder)
        if (std::optional<FileManagerFolderContext> folder = FileManagerFolderContext::validated(
                place.fileManagerFolder->normalizedURL, place.fileManagerFolder->displayName))
            fileManagerFolderURL = folder->normalizedURL;
}

MatchableCue::MatchableCue(const Continuation& cue)
    : id(cue.id), wakeScope(cue.wakeScope), place(cue.context),
      requiredScore(requiredMatchScore(cue.wakeScope, place))
{
}

} // namespace pinwell
