#include "Pinwell/model/PinwellContext.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

TEST(PinwellContext, placeTitles)
{
    const QString docs = "file:///Users/ann/Docs/";
    struct Case {
        const char* name;
        PinwellContext place;
        QString expected;
    };
    PinwellContext framerWithDocument = framerPlace("https://framer.com/projects/x--a1B2c3D4");
    framerWithDocument.documentContext = DocumentContext{documentIdentity(1), "Doc"};
    PinwellContext framerOtherCase = framerWithDocument;
    framerOtherCase.applicationId = "com.Framer.electron";
    PinwellContext fileManagerSelected = fileManagerSelection(docs, docs + "a.txt");
    PinwellContext fileManagerUpper = fileManagerFolder(docs);
    fileManagerUpper.applicationId = "COM.APPLE.FINDER";
    PinwellContext fileManagerNoName = fileManagerFolder(docs);
    fileManagerNoName.applicationName.reset();
    PinwellContext fileManagerBadFolder = fileManagerFolder("https://example.com/");
    fileManagerBadFolder.applicationName.reset();
    PinwellContext fileManagerEmptyName = fileManagerFolder("file:///");
    fileManagerEmptyName.applicationName = "";
    PinwellContext unkeyedDocument =
        documentPlace("com.apple.Preview", FileIdentity{0, {}, volume});
    PinwellContext documentNoApp = documentPlace("com.apple.Preview", documentIdentity(3));
    documentNoApp.applicationName.reset();
    PinwellContext blankTitle = app("com.apple.mail", "Mail", "   \n");
    PinwellContext nothing;
    PinwellContext spacedName = app("x", "  Notes ", " Draft  ");

    const Case cases[] = {
        {"framer wins over document", framerWithDocument, "Framer \u00B7 Landing"},
        {"framer application id is case-sensitive", framerOtherCase, "Framer \u00B7 Doc"},
        {"file manager with selection", fileManagerSelected, "Finder \u203A Docs \u203A a.txt"},
        {"file manager upper-case application id", fileManagerUpper, "Finder \u203A Docs"},
        {"file manager without name", fileManagerNoName, "File Manager \u203A Docs"},
        {"file manager with invalid folder", fileManagerBadFolder, "File Manager"},
        {"file manager with empty name", fileManagerEmptyName, ""},
        {"document without key", unkeyedDocument, "Preview \u2014 Report.pdf"},
        {"document without app name", documentNoApp, "App \u00B7 Report.pdf"},
        {"blank title", blankTitle, "Mail"},
        {"nothing", nothing, ""},
        {"trimmed parts", spacedName, "Notes \u2014 Draft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.place.placeTitle(), c.expected);
    }
}

TEST(PinwellContext, jsonRoundTripKeepsEveryField)
{
    PinwellContext place =
        fileManagerSelection("file:///Users/ann/Docs/", "file:///Users/ann/Docs/a.txt");
    place.urlString = "https://shop.example/";
    place.documentPath = "/Users/ann/Docs/a.txt";
    place.displayIdentifier = "display-1";
    place.lastSeenAt = at("2026-01-05T10:00:00Z");
    place.documentContext = DocumentContext{documentIdentity(5), "a.txt"};
    place.framerProject = FramerProjectContext{"https://framer.com/projects/x--a1B2c3D4", "X"};

    const QJsonObject json = toJson(place);
    EXPECT_EQ(json.value("createdAt").toString(), "2026-01-05T09:00:00Z");
    EXPECT_EQ(json.value("finderSelectionState").toString(), "single");
    auto back = fromJson<PinwellContext>(json);
    ASSERT_TRUE(back) << back.error().message().toStdString();
    EXPECT_EQ(back.value(), place);
    EXPECT_EQ(compact(toJson(back.value())), compact(json));
}

TEST(PinwellContext, decoding)
{
    auto minimal = fromJson<PinwellContext>(parseJson(R"({"createdAt":"2026-01-05T09:00:00Z"})"));
    ASSERT_TRUE(minimal);
    EXPECT_EQ(compact(toJson(minimal.value())), R"({"createdAt":"2026-01-05T09:00:00Z"})");

    auto nulls = fromJson<PinwellContext>(parseJson(
        R"({"createdAt":"2026-01-05T09:00:00Z","windowTitle":null,"finderFolder":null,"extra":[1]})"));
    ASSERT_TRUE(nulls);
    EXPECT_EQ(nulls.value().windowTitle, std::nullopt);

    struct Bad {
        const char* json;
        const char* path;
    };
    const Bad bad[] = {
        {R"({"windowTitle":"x"})", "createdAt"},
        {R"({"createdAt":null})", "createdAt"},
        {R"({"createdAt":"yesterday"})", "createdAt"},
        {R"({"createdAt":"2026-01-05T09:00:00Z","windowTitle":3})", "windowTitle"},
        {R"({"createdAt":"2026-01-05T09:00:00Z","finderSelectionState":"Single"})",
         "finderSelectionState"},
        {R"({"createdAt":"2026-01-05T09:00:00Z","finderFolder":{"displayName":"a"}})",
         "finderFolder.normalizedURL"},
        {R"({"createdAt":"2026-01-05T09:00:00Z","documentContext":{"displayName":"a","identity":{}}})",
         "documentContext.identity.volumeUUID"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.json);
        auto result = fromJson<PinwellContext>(parseJson(b.json));
        ASSERT_TRUE(result.isError());
        EXPECT_EQ(result.error().path, b.path);
        EXPECT_TRUE(result.error().message().contains(b.path));
    }
    EXPECT_TRUE(fromJson<PinwellContext>(QJsonValue("text")).isError());
}

TEST(PinwellContext, theApplicationIdKeepsTheKeyOfTheCueFile)
{
    const char* stored =
        R"({"applicationBundleIdentifier":"org.mozilla.firefox","createdAt":"2026-01-05T09:00:00Z"})";
    auto place = fromJson<PinwellContext>(parseJson(stored));
    ASSERT_TRUE(place);
    EXPECT_EQ(place.value().applicationId, "org.mozilla.firefox");
    EXPECT_EQ(compact(toJson(place.value())), stored);
}

TEST(PinwellContext, equality)
{
    PinwellContext a = app("com.apple.mail", "Caf\u00e9", "x");
    PinwellContext b = a;
    b.applicationName = QString::fromUtf8("Cafe\u0301"); // canonically equivalent
    EXPECT_EQ(a, b);
    b.lastSeenAt = at("2026-01-05T09:00:01Z");
    EXPECT_NE(a, b);
    PinwellContext c = a;
    c.createdAt = a.createdAt.addMSecs(1);
    EXPECT_NE(a, c);
}
