/*
 * Checks that a preview lease is granted only while the file on disk is still the one its bookmark
 * was made for. A bookmark is taken from a fake file, a lease is made from the payload that
 * carries it, and the fake's count of open accesses shows when access starts and ends. Changing
 * the file between bookmark and lease leads to a different error for each change.
 */
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/services/VerifiedPreviewLease.h"
#include "Platform/fake/FakeFileBookmarks.h"

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace pinwell;
using platform::FakeFileBookmarks;
using BookmarkError = FileBookmarkService::AccessError;

TEST(PreviewLease, holdsAccessOnlyForAProvenFile)
{
    FakeFileBookmarks files;
    // A note has no file behind it, so it is turned away for its kind of content.
    EXPECT_EQ(VerifiedPreviewLease::make(ContinuationPayload::note("hi"), files).error(),
              AccessFailure(content_access::AccessError::unsupportedContent));

    const QString path = "/home/u/a.png";
    files.putFile(path, 42);
    // Made while the file has identity 42; the later cases compare the file with this moment.
    const auto data = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(path), files).value();
    const ContinuationPayload payload = ContinuationPayload::file("a.png", path, data);
    {
        auto lease = VerifiedPreviewLease::make(payload, files);
        ASSERT_TRUE(lease);
        EXPECT_EQ(lease.value()->reference().url, QUrl::fromLocalFile(path));
        EXPECT_EQ(files.openAccessCount(), 1);
    }
    // Access ends with the lease: leaving the block destroys it and the count drops from 1 to 0.
    EXPECT_EQ(files.openAccessCount(), 0);

    struct Case {
        const char* what;
        std::function<void()> change;
        BookmarkError expected;
    };
    const QList<Case> cases = {
        {"unreadable", [&] { files.setReadable(path, false); }, BookmarkError::accessRevoked},
        {"replaced", [&] { files.putFile(path, 77); }, BookmarkError::identityChanged},
        {"deleted", [&] { files.remove(path); }, BookmarkError::identityUnavailable},
    };
    for (const Case& c : cases) {
        // Puts the original back before each change, so a case does not build on the one before.
        // Putting 77 in its place then counts as another file at the same path.
        files.putFile(path, 42);
        c.change();
        EXPECT_EQ(VerifiedPreviewLease::make(payload, files).error(), AccessFailure(c.expected))
            << c.what;
        // A refused lease must not leave access open.
        EXPECT_EQ(files.openAccessCount(), 0) << c.what;
    }
    // This payload has a path but no bookmark data, and a path alone proves nothing.
    EXPECT_EQ(
        VerifiedPreviewLease::make(ContinuationPayload::file("b", "/home/u/b"), files).error(),
        AccessFailure(BookmarkError::identityUnavailable));
}
