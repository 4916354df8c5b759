/*
 * Checks how the address shown by a document window becomes an identified file. The first test
 * passes strings straight to documentFileURL. The second runs a whole read for a process id, from
 * the focused window through its documentAddress text to the fake file's values. Its steps share
 * one set of fakes, so each starts from what the step before left behind.
 */
#include "Pinwell/context/AccessibilityDocumentContextReader.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;
using pinwell::test::await;
using Read = FakeAccessibility::Read;

namespace {

constexpr qint32 documentEditorPid = 5300;

} // namespace

TEST(DocumentFileURL, cases)
{
    struct Case {
        const char* text;
        std::optional<QString> path;
    };
    for (const Case& c : {
             // An empty host and localhost both pass, and the path comes out decoded with its dot
             // segments resolved: /home/ann/./x/../My%20Report.pdf gives /home/ann/My Report.pdf.
             // Another host, a user part, a query, a fragment, an encoded null or the bare root is
             // refused.
             Case{"file:///home/ann/Report.pdf", "/home/ann/Report.pdf"},
             Case{"file://localhost/home/ann/Report.pdf", "/home/ann/Report.pdf"},
             Case{"file:///home/ann/./x/../My%20Report.pdf", "/home/ann/My Report.pdf"},
             Case{"file://server/home/ann/Report.pdf", std::nullopt},
             Case{"file:///", std::nullopt},
             Case{"file:///home/ann/Report.pdf?x=1", std::nullopt},
             Case{"file:///home/ann/Report.pdf#p2", std::nullopt},
             Case{"file://ann@/home/ann/Report.pdf", std::nullopt},
             Case{"file:///home/a%00b", std::nullopt},
             Case{"https://example.com/Report.pdf", std::nullopt},
             Case{"/home/ann/Report.pdf", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        const auto url = AccessibilityDocumentContextReader::documentFileURL(c.text);
        // Stops here on a mismatch, so that c.path is known to hold a value when it is
        // dereferenced below.
        ASSERT_EQ(url.has_value(), c.path.has_value());
        if (url) {
            EXPECT_EQ(url->toLocalFile(), *c.path);
        }
    }
    // The prefix has 8 characters, so 8184 more make 8192, the longest address accepted; one more
    // is refused.
    const QString longPath = "file:///" + QString(8184, 'a');
    EXPECT_TRUE(AccessibilityDocumentContextReader::documentFileURL(longPath));
    EXPECT_FALSE(AccessibilityDocumentContextReader::documentFileURL(longPath + "a"));
}

TEST(DocumentReader, readsTheFocusedWindowsDocument)
{
    FakeAccessibility ax;
    FakeFileBookmarks files;
    AccessibilityDocumentContextReader reader(ax, files);
    const auto application = ax.addApplication(documentEditorPid);
    const auto window = ax.addElement(application, AccessibleRole::window);
    ax.setFocusedWindow(application, window);
    files.putFile("/home/ann/Report.pdf", 77);
    // The folder has an identifier and a volume too, so its refusal does not come from lacking
    // either.
    FileResourceValues folder;
    folder.path = "/home/ann/Docs";
    folder.kind = FileKind::directory;
    folder.fileIdentifier = QVariant::fromValue<quint64>(78);
    folder.volumeUUID = FakeFileBookmarks::volume();
    files.put(folder);

    struct Case {
        const char* document;
        bool found;
    };
    for (const Case& c :
         {Case{"file:///home/ann/Report.pdf", true}, Case{"file:///home/ann/Docs", false},
          Case{"file:///home/ann/Missing.pdf", false}}) {
        SCOPED_TRACE(c.document);
        ax.setText(window, AccessibleText::documentAddress, c.document);
        const auto document = await(reader.readFocusedDocument(documentEditorPid));
        ASSERT_EQ(document.has_value(), c.found);
        if (document) {
            EXPECT_EQ(document->displayName, "Report.pdf");
            EXPECT_EQ(document->identity,
                      (FileIdentity{std::nullopt, 77, FakeFileBookmarks::volume()}));
        }
    }

    // The window switching documents during the read gives nothing.
    ax.setText(window, AccessibleText::documentAddress, "file:///home/ann/Report.pdf");
    // The swap waits for the second focused-window read, so the first still happens with
    // Report.pdf in place.
    int focusedWindowReads = 0;
    ax.onRead = [&](const Read& r) {
        if (r.kind == Read::Kind::focusedWindow && ++focusedWindowReads == 2)
            ax.setText(window, AccessibleText::documentAddress, "file:///home/ann/Other.pdf");
    };
    EXPECT_FALSE(await(reader.readFocusedDocument(documentEditorPid)));
    ax.setTrusted(false);
    ax.onRead = nullptr;
    // The hook left Other.pdf here, which has no file and would give nothing even with trust
    // granted.
    ax.setText(window, AccessibleText::documentAddress, "file:///home/ann/Report.pdf");
    EXPECT_FALSE(await(reader.readFocusedDocument(documentEditorPid)));
}
