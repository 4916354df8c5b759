/*
 * Checks how a file manager's folder and selected item become places. Addresses and names enter
 * through the two validated functions, which normalize them or refuse them. A place built from a
 * folder and an item is then judged by validFileManagerSelection, and fileManagerSelectedItemKey
 * gives its key only where that judgement holds. The last test takes the records through JSON and
 * checks which key a decoding error names.
 */
#include "Pinwell/model/FileManagerPlaces.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Kind = FileManagerSelectedItemContext::Kind;

TEST(FileManagerFolderContext, validatesAndNormalizes)
{
    struct Case {
        const char* url;
        const char* name;
        const char* expectedUrl; // nullptr: refused
        const char* expectedName;
    };
    // Dots are resolved, the host localhost is dropped, a missing closing slash is added and a raw
    // space is encoded. An encoded slash counts as a separator: "a%2Fb" becomes "a/b" and the name
    // is "b". A name that is blank or holds a slash gives way to the decoded last part of the
    // path; otherwise its white space is collapsed. Refused are the root, also when reached by
    // "/a/..", a path climbing above it, another host, a user, a port, a query, a fragment, a NUL
    // and bytes that are not UTF-8.
    const Case cases[] = {
        {"file:///Users/ann/Docs/../Pics/./", "  ", "file:///Users/ann/Pics/", "Pics"},
        {"file://LOCALHOST/tmp/", "tmp", "file:///tmp/", "tmp"},
        {"file:///Users/ann/My%20Docs", "Project   Notes\n", "file:///Users/ann/My%20Docs/",
         "Project Notes"},
        {"file:///Users/ann/Docs/", "a/b", "file:///Users/ann/Docs/", "Docs"},
        {"file:///Users/ann/caf%C3%A9/", "", "file:///Users/ann/caf%C3%A9/", "caf\u00e9"},
        {"file:///Users/ann/My Docs/", "", "file:///Users/ann/My%20Docs/", "My Docs"},
        {"file:///Users/a%2Fb/", "", "file:///Users/a/b/", "b"},
        {"file:///../x/", "x", nullptr, nullptr},
        {"file:///", "root", nullptr, nullptr},
        {"file:///a/..", "root", nullptr, nullptr},
        {"https://example.com/a/", "a", nullptr, nullptr},
        {"file:///a/?x=1", "a", nullptr, nullptr},
        {"file:///a/#top", "a", nullptr, nullptr},
        {"file://example/a/", "a", nullptr, nullptr},
        {"file://ann@/a/", "a", nullptr, nullptr},
        {"file://:8080/a/", "a", nullptr, nullptr},
        {"file:relative/a", "a", nullptr, nullptr},
        {"file:///a%00b/", "a", nullptr, nullptr},
        {"file:///a%FF/", "a", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto folder = FileManagerFolderContext::validated(c.url, QString::fromUtf8(c.name));
        // The loop leaves before the folder is dereferenced, as a refused row has none.
        if (!c.expectedUrl) {
            EXPECT_FALSE(folder);
            continue;
        }
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->normalizedURL, c.expectedUrl);
        EXPECT_EQ(folder->displayName, QString::fromUtf8(c.expectedName));
    }
}

TEST(FileManagerFolderContext, displayNameLengthLimit)
{
    // A name of 255 characters is kept whole. At 256 it is not cut and the folder is not refused:
    // the last part of the path, "a", takes its place.
    EXPECT_EQ(FileManagerFolderContext::validated("file:///a/", QString(255, 'n'))->displayName,
              QString(255, 'n'));
    EXPECT_EQ(FileManagerFolderContext::validated("file:///a/", QString(256, 'n'))->displayName,
              "a");
    // Counted in user-perceived characters: 255 accented letters of two code points each fit.
    QString accented;
    // Each round adds an "e" and a combining accent, so the string ends with 510 UTF-16 units but
    // 255 visible letters. A limit on QString::size() would reject it.
    for (int i = 0; i < 255; ++i)
        accented += QString::fromUtf8("e\u0301");
    EXPECT_EQ(FileManagerFolderContext::validated("file:///a/", accented)->displayName, accented);
}

TEST(FileManagerFolderContext, overlongAddressIsRefused)
{
    QString longPath = "file:///" + QString(8192 - 8, 'a');
    EXPECT_TRUE(FileManagerFolderContext::validated(longPath, "a"));
    EXPECT_FALSE(FileManagerFolderContext::validated(longPath + "a", "a"));
}

TEST(FileManagerSelectedItemContext, validation)
{
    // The empty name is filled from the path, and a file's address gets no closing slash.
    auto file = FileManagerSelectedItemContext::validated("file:///Users/ann/Docs/a.txt", "",
                                                          Kind::file, documentIdentity(7));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->normalizedURL, "file:///Users/ann/Docs/a.txt");
    EXPECT_EQ(file->displayName, "a.txt");

    // The given kind decides the form of the address, not the look of the name: the same "a.txt"
    // as a folder ends in a slash.
    auto folder = FileManagerSelectedItemContext::validated("file:///Users/ann/Docs/a.txt", "A",
                                                            Kind::folder, documentIdentity(7));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->normalizedURL, "file:///Users/ann/Docs/a.txt/");

    auto resolved = FileManagerSelectedItemContext::validated("file:///Users/ann/x/../a.txt", "",
                                                              Kind::file, documentIdentity(7));
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->normalizedURL, "file:///Users/ann/a.txt");

    // The root has no last part and lies inside no folder, so it cannot be a selected item.
    EXPECT_FALSE(FileManagerSelectedItemContext::validated("file:///", "x", Kind::folder,
                                                           documentIdentity(7)));
    // An item also needs an identity that can give a key. A volume that is not a UUID fails, and
    // so do two identifiers at once, just as in DocumentContext::identityKey.
    FileIdentity noVolume{7, std::nullopt, "not-a-uuid"};
    EXPECT_FALSE(
        FileManagerSelectedItemContext::validated("file:///a.txt", "a", Kind::file, noVolume));
    FileIdentity both{7, 8, volume};
    EXPECT_FALSE(FileManagerSelectedItemContext::validated("file:///a.txt", "a", Kind::file, both));
}

TEST(FileManagerSelectedItemContext, insideTest)
{
    // The item is built directly, without validated, so that isInside alone decides on the
    // addresses as written.
    auto item = [](const char* url) {
        return FileManagerSelectedItemContext{url, "x", Kind::file, documentIdentity(1)};
    };
    EXPECT_TRUE(FileManagerSelectedItemContext::isInside("file:///Users/ann/Docs/",
                                                         item("file:///Users/ann/Docs/a.txt")));
    // Any depth below the folder counts as inside, not just its direct children.
    EXPECT_TRUE(FileManagerSelectedItemContext::isInside(
        "file:///Users/ann/Docs/", item("file:///Users/ann/Docs/sub/deep/a")));
    // The folder's closing slash is what tells these apart: "/Docs" without it would be a prefix
    // of "/Docs2/a.txt".
    EXPECT_FALSE(FileManagerSelectedItemContext::isInside("file:///Users/ann/Docs/",
                                                          item("file:///Users/ann/Docs2/a.txt")));
    // A folder is not inside itself, so an equal address is not enough.
    EXPECT_FALSE(FileManagerSelectedItemContext::isInside("file:///Users/ann/Docs/",
                                                          item("file:///Users/ann/Docs/")));
}

TEST(FileManagerPlaces, selectionKeyEscapesSlashes)
{
    PinwellContext place =
        fileManagerSelection("file:///Users/ann/Docs/", "file:///Users/ann/Docs/a.txt");
    // The fixture's item has document identifier 42, which is the part of the key that follows the
    // item through a change of name.
    const QString k = volume + "::document::42";
    // The key is the text of a JSON array with the folder's address and the item's own key.
    // Slashes are written as "\/", and a plain slash would make a different string and so a
    // different key. For a file the second part holds no address, so a renamed file in the same
    // folder keeps its key.
    EXPECT_EQ(fileManagerSelectedItemKey(place),
              "[\"file:\\/\\/\\/Users\\/ann\\/Docs\\/\",\"file::" + k + "\"]");

    place.fileManagerSelectedItem->kind = Kind::folder;
    place.fileManagerSelectedItem->normalizedURL = "file:///Users/ann/Docs/Sub/";
    // A folder's part also holds its own address before the identity, so a renamed folder gets a
    // new key although its identifier is still 42.
    EXPECT_EQ(fileManagerSelectedItemKey(place),
              "[\"file:\\/\\/\\/Users\\/ann\\/Docs\\/\",\"folder::file:\\/\\/\\/Users\\/ann\\/"
              "Docs\\/Sub\\/::" +
                  k + "\"]");
}

TEST(FileManagerPlaces, selectionNeedsSingleItemInsideFolder)
{
    PinwellContext place =
        fileManagerSelection("file:///Users/ann/Docs/", "file:///Users/ann/Docs/a.txt");
    EXPECT_TRUE(validFileManagerSelection(place));
    EXPECT_TRUE(isFileManagerFolder(place));
    // Any case, and the macOS file manager of places stored by that edition.
    for (const char* id :
         {"ORG.FREEDESKTOP.FILEMANAGER1", "com.apple.finder", "COM.APPLE.FINDER"}) {
        // Each variation works on a copy, so that a refusal below can only come from the one thing
        // changed in it.
        PinwellContext stored = place;
        stored.applicationId = QString(id);
        EXPECT_TRUE(validFileManagerSelection(stored)) << id;
        EXPECT_TRUE(isFileManagerFolder(stored)) << id;
    }

    PinwellContext multiple = place;
    // The item is still there; the selection state alone makes the place invalid. The key function
    // must refuse along with the validity test, or several selected items would be stored under
    // the key of one.
    multiple.fileManagerSelectionState = FileManagerSelectionState::multiple;
    EXPECT_FALSE(validFileManagerSelection(multiple));
    EXPECT_FALSE(fileManagerSelectedItemKey(multiple));

    PinwellContext outside =
        fileManagerSelection("file:///Users/ann/Docs/", "file:///Users/ann/Pics/a.txt");
    EXPECT_FALSE(validFileManagerSelection(outside));
    EXPECT_FALSE(fileManagerSelectedItemKey(outside));

    PinwellContext notFileManager = place;
    // The folder and item records are unchanged, yet both tests fail, because the application id
    // decides whether they mean anything.
    notFileManager.applicationId = "com.apple.preview";
    EXPECT_FALSE(validFileManagerSelection(notFileManager));
    EXPECT_FALSE(isFileManagerFolder(notFileManager));
}

TEST(FileManagerPlaces, recordsRoundTripThroughJson)
{
    PinwellContext place =
        fileManagerSelection("file:///Users/ann/Docs/", "file:///Users/ann/Docs/a.txt",
                             FileIdentity{std::nullopt, 99, volume}, Kind::folder);
    const QJsonObject json = toJson(*place.fileManagerSelectedItem);
    // Encoding writes the fields as they stand: the kind is folder, yet the address gets no
    // closing slash, since only validated adds one. Slashes are plain here, unlike in the
    // selection key. The absent document identifier is left out.
    EXPECT_EQ(compact(json),
              "{\"displayName\":\"a.txt\",\"identity\":{\"persistentObjectIdentifier\":99,"
              "\"volumeUUID\":\"" +
                  volume.toUtf8() +
                  "\"},\"kind\":\"folder\",\"normalizedURL\":\"file:///Users/ann/Docs/a.txt\"}");
    auto back = fromJson<FileManagerSelectedItemContext>(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value(), *place.fileManagerSelectedItem);

    // The address, name and identity can all be read, so the unknown kind is the one error, and
    // its path must say so.
    auto badKind = fromJson<FileManagerSelectedItemContext>(parseJson(
        R"({"normalizedURL":"file:///a","displayName":"a","kind":"alias","identity":{"volumeUUID":"x"}})"));
    ASSERT_TRUE(badKind.isError());
    EXPECT_EQ(badKind.error().path, "kind");

    auto noName =
        fromJson<FileManagerFolderContext>(parseJson(R"({"normalizedURL":"file:///a/"})"));
    ASSERT_TRUE(noName.isError());
    // An absent key has an error kind of its own, apart from a value that cannot be used, and the
    // path names the key that was expected.
    EXPECT_EQ(noName.error().kind, DecodeError::Kind::keyNotFound);
    EXPECT_EQ(noName.error().path, "displayName");
}
