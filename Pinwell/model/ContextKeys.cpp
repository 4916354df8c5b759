#include "Pinwell/model/ContextKeys.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/HostName.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

const QString unavailable = QStringLiteral("unavailable");

QString browserKey(const PinwellContext& place)
{
    const QString& source = place.applicationId     ? *place.applicationId
                            : place.applicationName ? *place.applicationName
                                                    : QStringLiteral("unknown");
    return QStringLiteral("browser::") + foldedKeyText(source);
}

QString applicationKey(const PinwellContext& place)
{
    if (place.fileManagerSelectedItem)
        return QStringLiteral("finder-selected::") +
               fileManagerSelectedItemKey(place).value_or(unavailable);
    if (place.framerProject) {
        std::optional<FramerProjectContext> project = validFramerProject(place);
        return QStringLiteral("framer-project::") +
               (project ? project->normalizedURL : unavailable);
    }
    if (place.documentContext)
        return QStringLiteral("document::") +
               foldedKeyText(place.applicationId.value_or(QString())) + QStringLiteral("::") +
               DocumentContext::identityKey(place.documentContext->identity).value_or(unavailable);
    if (isFileManagerFolder(place)) {
        std::optional<FileManagerFolderContext> folder = FileManagerFolderContext::validated(
            place.fileManagerFolder->normalizedURL, place.fileManagerFolder->displayName);
        return QStringLiteral("finder-folder::") + (folder ? folder->normalizedURL : unavailable);
    }
    if (place.applicationId) {
        const QString folded = foldedKeyText(*place.applicationId);
        if (!folded.isEmpty())
            return QStringLiteral("application::") + folded;
    }
    if (place.applicationName) {
        const QString folded = foldedKeyText(*place.applicationName);
        if (!folded.isEmpty())
            return QStringLiteral("application::name::") + folded;
    }
    return QStringLiteral("application::unknown");
}

} // namespace

QString contextKey(const PinwellContext& place, PinWellScope scope)
{
    switch (scope) {
    case PinWellScope::page:
        if (std::optional<QString> page = BrowserPageContext::normalizeURLString(place.urlString))
            return QStringLiteral("page::") + *page;
        return browserKey(place);
    case PinWellScope::website:
        if (std::optional<QString> domain = BrowserPageContext::domainOf(place.urlString))
            return QStringLiteral("website::") + *domain;
        return browserKey(place);
    case PinWellScope::browser:
        return browserKey(place);
    case PinWellScope::application:
        break;
    }
    return applicationKey(place);
}

QString canonicalContextKey(const QString& storedKey)
{
    static const QString page = QStringLiteral("page::");
    static const QString website = QStringLiteral("website::");
    if (storedKey.startsWith(page)) {
        const auto address = BrowserPageContext::normalizeURLString(storedKey.mid(page.size()));
        return address ? page + *address : storedKey;
    }
    if (storedKey.startsWith(website) && storedKey.size() > website.size())
        return website + hostWithoutWww(canonicalHostName(storedKey.mid(website.size())));
    return storedKey;
}

QString foldedKeyText(const QString& input)
{
    const QString folded = text::foldCaseAndDiacritics(text::trimmed(input));
    return text::collapsedRegexSpaces(text::lowercasedPosix(folded));
}

QString placeKeyComponent(const QString& a, const std::optional<QString>& b)
{
    return foldedKeyText(a) + QStringLiteral("::") + foldedKeyText(b.value_or(QString()));
}

} // namespace pinwell
