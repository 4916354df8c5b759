#include "Pinwell/context/ChangeDetectionKey.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

QString selectionWord(const std::optional<FileManagerSelectionState>& state)
{
    return state ? rawValue(*state) : QString();
}

QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QStringLiteral("::"));
}

} // namespace

QString changeDetectionKey(const PinwellContext& place)
{
    const QString applicationId = place.applicationId.value_or(QString());
    if (const auto project = validFramerProject(place))
        return joined(
            {QStringLiteral("framer-project"), project->normalizedURL, project->displayName});
    if (place.documentContext) {
        const auto key = DocumentContext::identityKey(place.documentContext->identity);
        return joined({QStringLiteral("document"), applicationId,
                       key.value_or(QStringLiteral("unavailable")),
                       place.documentContext->displayName});
    }
    if (isFileManagerFolder(place) && place.fileManagerFolder) {
        if (const auto folder = FileManagerFolderContext::validated(
                place.fileManagerFolder->normalizedURL, place.fileManagerFolder->displayName)) {
            const auto selection = validFileManagerSelection(place);
            return joined({QStringLiteral("finder-folder"), folder->normalizedURL,
                           fileManagerSelectedItemKey(place).value_or(QString()),
                           selectionWord(place.fileManagerSelectionState),
                           selection ? selection->displayName : QString()});
        }
    }
    if (const auto page = BrowserPageContext::from(place)) {
        const QString browser = text::lowercasedPosix(page->browserApplicationIdentifier);
        if (page->normalizedURLString)
            return joined({QStringLiteral("browser"), browser, QStringLiteral("page"),
                           *page->normalizedURLString});
        if (page->pageTitle)
            return joined({QStringLiteral("title"), browser,
                           text::collapsedWords(text::lowercasedPosix(*page->pageTitle))});
        return joined({QStringLiteral("browser"), browser});
    }
    return joined({place.applicationId.value_or(QStringLiteral("unknown")),
                   place.windowTitle.value_or(QString()), place.urlString.value_or(QString())});
}

} // namespace pinwell
