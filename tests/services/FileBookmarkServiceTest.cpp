#include "Pinwell/services/FileBookmarkService.h"
#include "Platform/fake/FakeFileBookmarks.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::FileBookmarkService;
using platform::FakeFileBookmarks;
using platform::FileResourceValues;

namespace {

const QString volume = FakeFileBookmarks::volume();

FileResourceValues valuesWith(QVariant document, QVariant file, QVariant uuid = volume)
{
    FileResourceValues values;
    values.path = "/Users/u/a.txt";
    values.documentIdentifier = std::move(document);
    values.fileIdentifier = std::move(file);
    values.volumeUUID = std::move(uuid);
    values.isAliasFile = false;
    values.isSymbolicLink = false;
    values.kind = platform::FileKind::regular;
    return values;
}

struct Bookmarks : ::testing::Test {
    FakeFileBookmarks files;
    const QString path = "/home/u/report.pdf";
    QUrl url() const { return QUrl::fromLocalFile(path); }
    QByteArray bookmark()
    {
        auto made = makeBookmark(url(), files);
        EXPECT_TRUE(made.isOk());
        return made.isOk() ? made.value() : QByteArray();
    }
};

} // namespace

TEST(FileIdentityValues, identifiersMustBeNumbersAboveZeroThatFitIn64Bits)
{
    struct Case {
        QVariant document, file;
        std::optional<FileIdentity> expected;
    };
    const QVariant none;
    const QList<Case> cases = {
        {none, QVariant::fromValue<quint64>(42), FileIdentity{std::nullopt, 42, volume}},
        {QVariant(7), QVariant(42), FileIdentity{7, std::nullopt, volume}},
        {QVariant(qlonglong(0)), QVariant(42), std::nullopt}, // bad document id: file id unused
        {none, QVariant(0), std::nullopt},
        {none, QVariant(-3), std::nullopt},
        {none, QVariant(2.5), std::nullopt},
        {none, QVariant(3.0), FileIdentity{std::nullopt, 3, volume}},
        {none, QVariant(1e20), std::nullopt},
        {none, QVariant(true), std::nullopt},
        {none, QVariant("42"), std::nullopt},
        {none, QVariant::fromValue<quint64>(18446744073709551615ull),
         FileIdentity{std::nullopt, 18446744073709551615ull, volume}},
        {none, none, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto identity = identityFromResourceValues(valuesWith(c.document, c.file));
        EXPECT_EQ(identity.isOk() ? std::optional(identity.value()) : std::nullopt, c.expected)
            << c.document.toString().toStdString() << " / " << c.file.toString().toStdString();
        if (!identity) {
            EXPECT_EQ(identity.error(), AccessError::identityUnavailable);
        }
    }
}

TEST(FileIdentityValues, theVolumeMustBeUuidTextAndComesOutInUpperCase)
{
    const auto lower =
        identityFromResourceValues(valuesWith({}, 5, "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower.value().volumeUUID, volume);
    for (const QVariant& bad : {QVariant("not a uuid"), QVariant(), QVariant(12)})
        EXPECT_FALSE(identityFromResourceValues(valuesWith({}, 5, bad)));
    // Identities that differ only in the case of the volume text are different.
    EXPECT_NE((FileIdentity{std::nullopt, 5, volume}),
              (FileIdentity{std::nullopt, 5, volume.toLower()}));
}

TEST_F(Bookmarks, fileIdentityRefusesOtherAddressesLinksAndVolumesWithoutLastingIdentifiers)
{
    files.putFile(path, 42);
    EXPECT_EQ(fileIdentity(url(), files).value(), (FileIdentity{std::nullopt, 42, volume}));
    EXPECT_EQ(fileIdentity(QUrl("https://example.com/a"), files).error(),
              AccessError::invalidReference);
    EXPECT_EQ(fileIdentity(QUrl::fromLocalFile("/absent"), files).error(),
              AccessError::identityUnavailable);

    FileResourceValues link = *files.resourceValues(path);
    link.path = "/home/u/link";
    link.isSymbolicLink = true;
    files.put(link);
    EXPECT_EQ(fileIdentity(QUrl::fromLocalFile(link.path), files).error(),
              AccessError::indirectReference);
    link.isSymbolicLink = std::nullopt; // unknown counts as indirect too
    files.put(link);
    EXPECT_EQ(fileIdentity(QUrl::fromLocalFile(link.path), files).error(),
              AccessError::indirectReference);

    files.setVolumeSupportsPersistentObjectIDs(false);
    EXPECT_EQ(fileIdentity(url(), files).error(), AccessError::identityUnavailable);
    FileResourceValues withDocument = *files.resourceValues(path);
    withDocument.documentIdentifier = 9;
    files.put(withDocument);
    EXPECT_EQ(fileIdentity(url(), files).value(), (FileIdentity{9, std::nullopt, volume}));
}

TEST_F(Bookmarks, makeBookmarkRecordsTheIdentityAndPassesPlatformErrorsThrough)
{
    files.putFile(path, 42);
    const QByteArray data = bookmark();
    EXPECT_EQ(identityFromBookmark(data, files).value(), (FileIdentity{std::nullopt, 42, volume}));

    files.setBookmarkCreationError(QString("Disk on fire."));
    const auto failed = makeBookmark(url(), files);
    ASSERT_TRUE(failed.isError());
    EXPECT_EQ(failed.error(),
              MakeBookmarkError(BookmarkCreationError{"report.pdf", "Disk on fire."}));
    const auto english = [](const QString& text) { return text; };
    EXPECT_EQ(message(failed.error(), english),
              "The file “report.pdf” could not be read: Disk on fire.");

    const auto link = makeBookmark(QUrl("https://example.com/report.pdf"), files);
    EXPECT_EQ(link.error(), MakeBookmarkError(AccessError::invalidReference));
    EXPECT_EQ(identityFromBookmark("not a bookmark", files).error(),
              AccessError::identityUnavailable);
}

TEST_F(Bookmarks, resolveWithoutBookmarkDependsOnThePathAndReadsNothing)
{
    EXPECT_EQ(resolve(std::nullopt, "/home/u/a.txt", files).error(),
              AccessError::identityUnavailable);
    EXPECT_EQ(resolve(std::nullopt, "", files).error(), AccessError::invalidPath);
    EXPECT_EQ(resolve(std::nullopt, "a.txt", files).error(), AccessError::invalidPath);
    EXPECT_EQ(resolve(QByteArray("junk"), "/home/u/a.txt", files).error(),
              AccessError::invalidReference);
    for (const QString& original : {QString("/home/u/a.txt"), QString(), QString("a.txt")})
        EXPECT_EQ(availability(std::nullopt, original, files).kind(),
                  Availability::Kind::accessRevoked);
    EXPECT_EQ(files.startCount(), 0);
}

TEST_F(Bookmarks, availabilityTellsAvailableMovedMissingAndRevokedAndAlwaysStopsAccess)
{
    files.putFile(path, 42);
    const QByteArray data = bookmark();
    EXPECT_EQ(availability(data, path, files), (Availability{Availability::Available{url()}}));

    files.move(path, "/home/u/Archive/report.pdf");
    const QUrl moved = QUrl::fromLocalFile("/home/u/Archive/report.pdf");
    EXPECT_EQ(availability(data, path, files), (Availability{Availability::Moved{moved}}));
    const auto reference = resolve(data, path, files);
    ASSERT_TRUE(reference);
    EXPECT_TRUE(reference.value().isStale);
    EXPECT_TRUE(validateIdentity(reference.value(), files));

    files.move("/home/u/Archive/report.pdf", path);
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::available);
    EXPECT_EQ(availability(data, "/home/u/elsewhere.pdf", files).kind(), Availability::Kind::moved);

    files.setReadable(path, false);
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::accessRevoked);
    files.setReadable(path, true);

    files.remove(path);
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::missing);

    files.putFile(path, 77); // another file in its place
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::accessRevoked);

    files.setResolutionFails(true);
    EXPECT_EQ(availability(data, path, files).kind(), Availability::Kind::accessRevoked);
    EXPECT_EQ(files.openAccessCount(), 0);
}

// The identity rule, table by table: what sits at the bookmarked path now, and whether it passes.
TEST_F(Bookmarks, theIdentityRuleTellsASaveInPlaceFromAnotherFile)
{
    struct Case {
        const char* what;
        quint64 inode;
        qint64 birthTime;
        QString volumeUUID;
        platform::FileKind kind;
        bool passes;
    };
    // The original: inode 42, born at 1000, last modified at 2000.
    const QList<Case> cases = {
        {"the original itself", 42, 1000, volume, platform::FileKind::regular, true},
        {"a new file that reused the inode", 42, 3000, volume, platform::FileKind::regular, false},
        {"an editor's save by rename", 43, 3000, volume, platform::FileKind::regular, true},
        {"an older file moved into place", 43, 1500, volume, platform::FileKind::regular, false},
        {"a folder put in its place", 43, 3000, volume, platform::FileKind::directory, false},
        {"a file of another volume", 43, 3000, "11111111-2222-3333-4444-555555555555",
         platform::FileKind::regular, false},
    };
    for (const Case& c : cases) {
        files.putFile(path, 42, 1000, 2000);
        const QByteArray data = bookmark();
        FileResourceValues now = *files.resourceValues(path);
        files.remove(path);
        now.fileIdentifier = QVariant::fromValue<quint64>(c.inode);
        now.birthTime = c.birthTime;
        now.volumeUUID = c.volumeUUID;
        now.kind = c.kind;
        files.put(now);
        const auto reference = resolve(data, path, files);
        ASSERT_TRUE(reference) << c.what;
        const auto verdict = validateIdentity(reference.value(), files);
        EXPECT_EQ(verdict.isOk(), c.passes) << c.what;
        if (!verdict) {
            EXPECT_EQ(verdict.error(), AccessError::identityChanged) << c.what;
        }
    }
}

TEST_F(Bookmarks, aNewInodeElsewhereThanTheRecordedPathIsNeverASaveInPlace)
{
    files.putFile(path, 42, 1000, 2000);
    auto reference = resolve(bookmark(), path, files).value();
    files.putFile("/home/u/other.pdf", 43, 3000, 3000);
    reference.url = QUrl::fromLocalFile("/home/u/other.pdf");
    EXPECT_EQ(validateIdentity(reference, files).error(), AccessError::identityChanged);
    reference.expectedIdentity = std::nullopt;
    EXPECT_EQ(validateIdentity(reference, files).error(), AccessError::identityUnavailable);
}

TEST(FileBookmarkMessages, everyErrorHasItsSentence)
{
    EXPECT_EQ(message(AccessError::invalidReference),
              "This saved file reference could not be read. Choose the file again.");
    EXPECT_EQ(message(AccessError::invalidPath),
              "This cue does not contain a valid file location. Choose the file again.");
    EXPECT_EQ(message(AccessError::missing),
              "This file is no longer available. It may have been moved or deleted.");
    EXPECT_EQ(message(AccessError::accessRevoked),
              "Pinwell no longer has access to this file. Choose the file again.");
    EXPECT_EQ(message(AccessError::identityUnavailable),
              "Pinwell cannot verify the original file. Attach it again to keep a verified "
              "reference.");
    EXPECT_EQ(message(AccessError::identityChanged),
              "This location now contains a different file. Nothing was opened. Attach the "
              "original file again.");
    EXPECT_EQ(message(AccessError::indirectReference),
              "Choose the original file rather than a symbolic link.");
}
