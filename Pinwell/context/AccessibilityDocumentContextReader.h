#pragma once

#include "Pinwell/context/DocumentContextReading.h"
#include "Platform/Accessibility.h"
#include "Platform/FileBookmarks.h"

#include <QUrl>

namespace pinwell {

// Finds the document file shown in an application's focused window through its accessibility
// tree, and names it by its file identity.
class AccessibilityDocumentContextReader final : public DocumentContextReading {
public:
    AccessibilityDocumentContextReader(platform::Accessibility& accessibility,
                                       const platform::FileBookmarks& files)
        : m_accessibility(accessibility), m_files(files)
    {
    }

    QCoro::Task<std::optional<DocumentContext>>
    readFocusedDocument(qint32 processIdentifier, CancellationToken token = {}) override;

    // A document address as a local file URL, standardised; none for anything but a plain file
    // URL on this computer (no other host, user, port, query or fragment; not the root; at most
    // 8192 bytes).
    static std::optional<QUrl> documentFileURL(const QString& text);

private:
    platform::Accessibility& m_accessibility;
    const platform::FileBookmarks& m_files;
};

} // namespace pinwell
