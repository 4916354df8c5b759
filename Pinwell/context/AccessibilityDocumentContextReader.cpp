#include "Pinwell/context/AccessibilityDocumentContextReader.h"

#include "Pinwell/context/FileIdentityReader.h"
#include "Pinwell/model/PayloadIdentity.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

#include <QFileInfo>

namespace pinwell {

using platform::AccessibleText;

namespace {

constexpr qsizetype addressByteLimit = 8192;

} // namespace

std::optional<QUrl> AccessibilityDocumentContextReader::documentFileURL(const QString& text)
{
    if (text::utf8Length(text) > addressByteLimit)
        return std::nullopt;
    const auto parts = UrlComponents::parse(text);
    if (!parts || !parts->scheme || text::lowercasedPosix(*parts->scheme) != u"file")
        return std::nullopt;
    if (parts->host && !parts->host->isEmpty() &&
        text::lowercasedPosix(*parts->host) != u"localhost")
        return std::nullopt;
    if (parts->user || parts->password || parts->query || parts->fragment || parts->port)
        return std::nullopt;
    const auto path = parts->decodedPath();
    if (!path || !path->startsWith(u'/') || path->contains(QChar(u'\0')) || *path == u"/")
        return std::nullopt;
    return QUrl::fromLocalFile(PayloadIdentity::standardizedPath(*path));
}

QCoro::Task<std::optional<DocumentContext>>
AccessibilityDocumentContextReader::readFocusedDocument(qint32 processIdentifier,
                                                        CancellationToken token)
{
    if (token.isCancelled() || !m_accessibility.isTrusted())
        co_return std::nullopt;
    const auto application = co_await m_accessibility.applicationElement(processIdentifier);
    if (!application)
        co_return std::nullopt;
    const auto window = co_await m_accessibility.focusedWindow(*application);
    if (!window)
        co_return std::nullopt;
    const auto document = co_await m_accessibility.text(*window, AccessibleText::documentAddress);
    if (!document)
        co_return std::nullopt;
    const auto url = documentFileURL(*document);
    if (!url)
        co_return std::nullopt;
    const QString path = url->toLocalFile();
    const auto values = m_files.resourceValues(path);
    if (!values || values->kind != platform::FileKind::regular)
        co_return std::nullopt;
    const auto identity = readFileIdentity(m_files, path);
    if (!identity || token.isCancelled())
        co_return std::nullopt;

    const auto windowAgain = co_await m_accessibility.focusedWindow(*application);
    if (windowAgain != window)
        co_return std::nullopt;
    const auto documentAgain =
        co_await m_accessibility.text(*window, AccessibleText::documentAddress);
    if (documentAgain != document)
        co_return std::nullopt;
    co_return DocumentContext{*identity, QFileInfo(path).fileName()};
}

} // namespace pinwell
