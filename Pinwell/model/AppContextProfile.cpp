#include "Pinwell/model/AppContextProfile.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

using Confidence = ContextMatch::Confidence;
using Family = AppContextProfile::ReaderFamily;

bool hasValidFileManagerFolder(const PinwellContext& place)
{
    return isFileManagerFolder(place) &&
           FileManagerFolderContext::validated(place.fileManagerFolder->normalizedURL,
                                               place.fileManagerFolder->displayName)
               .has_value();
}

bool hasCanonicalPage(const PinwellContext& place)
{
    std::optional<BrowserPageContext> page = BrowserPageContext::from(place);
    return page && page->normalizedURLString;
}

} // namespace

AppContextProfile AppContextProfile::profile(const std::optional<QString>& applicationId,
                                             bool framerSupported, bool refreshFileManager)
{
    if (!applicationId)
        return {Family::nativeDocument, std::nullopt, false};
    if (BrowserPageContext::isSupportedBrowser(applicationId))
        return {Family::browser, std::nullopt, false};
    if (*applicationId == fileManagerApplicationId())
        return {Family::fileManagerFolder, std::nullopt, refreshFileManager};
    if (framerSupported && *applicationId == FramerProjectContext::applicationId)
        return {Family::framerProject, AppContextCapability::project, false};
    return {Family::nativeDocument, std::nullopt, false};
}

std::pair<Confidence, std::optional<AppContextCapability>>
detectedCapability(const PinwellContext& place, ContextObservationReliability reliability)
{
    using Capability = AppContextCapability;
    if (reliability == ContextObservationReliability::unavailable || !place.applicationId ||
        place.applicationId->isEmpty())
        return {Confidence::none, std::nullopt};
    if (reliability == ContextObservationReliability::applicationOnly)
        return {Confidence::application, Capability::application};
    if (validFramerProject(place))
        return {Confidence::exactResource, Capability::project};
    if (validFileManagerSelection(place))
        return {Confidence::exactResource, Capability::selectedItem};
    if (place.documentContext && DocumentContext::identityKey(place.documentContext->identity))
        return {Confidence::exactResource, Capability::document};
    if (hasValidFileManagerFolder(place))
        return {Confidence::exactResource, Capability::folder};
    if (hasCanonicalPage(place))
        return {Confidence::exactResource, Capability::page};
    if (text::trimmedNonEmpty(place.windowTitle))
        return {Confidence::window, Capability::windowTitle};
    return {Confidence::application, Capability::application};
}

bool meetsCaptureRequirement(const PinwellContext& place, const AppContextProfile& profile)
{
    if (profile.readerFamily == Family::fileManagerFolder && profile.refreshBeforeCapture)
        return place.fileManagerSelectionState.has_value();
    if (!profile.requiredCaptureCapability)
        return true;
    const auto [confidence, capability] =
        detectedCapability(place, ContextObservationReliability::reliable);
    return confidence == Confidence::exactResource &&
           capability == profile.requiredCaptureCapability;
}

} // namespace pinwell
