/*
 * Checks how a document on disk and a Framer project are recognised as places. File identifiers
 * and a volume id go through DocumentContext::identityKey, which gives a key or nothing, and
 * through the JSON form of FileIdentity. A project's address and window title go through
 * FramerProjectContext::validated, which gives a normalized address and a tidied name or refuses
 * the pair. A whole place then goes through validFramerProject, which also looks at the
 * application id. Most tests are tables, in which an empty expectation stands for a refusal.
 */
#include "Pinwell/model/DocumentContext.h"
#include "Pinwell/model/FramerProjectContext.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

TEST(DocumentContext, identityKeys)
{
    // The same volume in lower case must lead to the same key, or one disk reported in two
    // spellings would count as two places.
    const QString lower = volume.toLower();
    struct Case {
        std::optional<quint64> document;
        std::optional<quint64> object;
        QString volumeText;
        std::optional<QString> expected;
    };
    // A key needs exactly one identifier, and zero does not count as absent: 0 beside object 34 is
    // refused and does not fall back to the object. The volume must be a bare UUID, so braces or
    // empty text give no key. The last row is 2^64 - 1, which would come out as -1 or rounded if
    // the number passed through a signed type or a double.
    const Case cases[] = {
        {12, std::nullopt, volume, volume + "::document::12"},
        {12, std::nullopt, lower, volume + "::document::12"},
        {std::nullopt, 34, volume, volume + "::object::34"},
        {12, 34, volume, std::nullopt},
        {0, std::nullopt, volume, std::nullopt},
        {0, 34, volume, std::nullopt},
        {std::nullopt, 0, volume, std::nullopt},
        {std::nullopt, std::nullopt, volume, std::nullopt},
        {12, std::nullopt, "{" + volume + "}", std::nullopt},
        {12, std::nullopt, "", std::nullopt},
        {18446744073709551615ULL, std::nullopt, volume,
         volume + "::document::18446744073709551615"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volumeText.toStdString());
        EXPECT_EQ(DocumentContext::identityKey(FileIdentity{c.document, c.object, c.volumeText}),
                  c.expected);
    }
}

TEST(FileIdentity, jsonLeavesAbsentIdentifiersOut)
{
    FileIdentity identity{12, std::nullopt, volume};
    // The exact text shows that an absent identifier leaves its key out and is not written as
    // null.
    EXPECT_EQ(compact(toJson(identity)),
              "{\"documentIdentifier\":12,\"volumeUUID\":\"" + volume.toUtf8() + "\"}");
    auto back = fromJson<FileIdentity>(toJson(identity));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value(), identity);

    // Reading is more lenient than writing: null counts as absent and the unknown key x is passed
    // over. The volume may be any string here, since identityKey is what checks its form.
    auto withNull = fromJson<FileIdentity>(parseJson(
        R"({"documentIdentifier":null,"persistentObjectIdentifier":5,"volumeUUID":"v","x":1})"));
    ASSERT_TRUE(withNull);
    EXPECT_EQ(withNull.value(), (FileIdentity{std::nullopt, 5, "v"}));

    // The volume is required and must be a string. An identifier must be a whole JSON number from
    // zero up, so -1, 1.5 and the string "1" are errors and are not converted.
    for (const char* bad : {R"({"documentIdentifier":1})", R"({"volumeUUID":3})",
                            R"({"documentIdentifier":-1,"volumeUUID":"v"})",
                            R"({"documentIdentifier":1.5,"volumeUUID":"v"})",
                            R"({"documentIdentifier":"1","volumeUUID":"v"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(fromJson<FileIdentity>(parseJson(bad)).isError());
    }
}

TEST(FramerProjectContext, validation)
{
    struct Case {
        const char* url;
        const char* title;
        const char* expectedUrl; // nullptr: refused
        const char* expectedName;
    };
    // The address loses its query, fragment and closing slash, and its scheme and host become
    // lower case, while the path stays case-sensitive: "Projects" is refused. The last part needs
    // a name, "--" and an id of eight letters, digits, "_" or "-", so seven characters or a dot
    // fail. Even the default port 443 is refused. From the title one ending of an en dash and
    // "Framer" is dropped; with a plain hyphen it stays, and of two endings one remains.
    const Case cases[] = {
        {"https://framer.com/projects/Landing--a1B2c3D4?node=5#x", "Landing Page \u2013 Framer",
         "https://framer.com/projects/Landing--a1B2c3D4", "Landing Page"},
        {"https://framer.com/projects/Landing--a1B2c3D4", "Landing Page - Framer",
         "https://framer.com/projects/Landing--a1B2c3D4", "Landing Page - Framer"},
        {"https://framer.com/projects/my--site--a1B2c3D4", "  Site   One \n",
         "https://framer.com/projects/my--site--a1B2c3D4", "Site One"},
        {"HTTPS://FRAMER.COM/projects/x--a1B2c3D4/", "X", "https://framer.com/projects/x--a1B2c3D4",
         "X"},
        {"https://framer.com/projects/caf%C3%A9--a1B2_c-D", "Caf\u00e9",
         "https://framer.com/projects/caf%C3%A9--a1B2_c-D", "Caf\u00e9"},
        {"https://framer.com/projects/x--a1B2c3D", "X", nullptr, nullptr},
        {"https://framer.com/projects/x--a1B2c3.D4", "X", nullptr, nullptr},
        {"https://framer.com/projects/xa1B2c3D4", "X", nullptr, nullptr},
        {"https://framer.com/projects/--a1B2c3D4", "X", nullptr, nullptr},
        {"https://framer.com/projects/x--a1B2c3D4/canvas", "X", nullptr, nullptr},
        {"https://framer.com/Projects/x--a1B2c3D4", "X", nullptr, nullptr},
        {"http://framer.com/projects/x--a1B2c3D4", "X", nullptr, nullptr},
        {"https://framer.com:443/projects/x--a1B2c3D4", "X", nullptr, nullptr},
        {"https://www.framer.com/projects/x--a1B2c3D4", "X", nullptr, nullptr},
        {"https://ann@framer.com/projects/x--a1B2c3D4", "X", nullptr, nullptr},
        {"https://framer.com/projects/x--a1B2c3D4", "   ", nullptr, nullptr},
        {"https://framer.com/projects/x--a1B2c3D4", "X \u2013 Framer \u2013 Framer",
         "https://framer.com/projects/x--a1B2c3D4", "X \u2013 Framer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto project = FramerProjectContext::validated(c.url, QString::fromUtf8(c.title));
        // A refused row has no project to look into, so the loop must go on before the
        // dereferences below.
        if (!c.expectedUrl) {
            EXPECT_FALSE(project);
            continue;
        }
        ASSERT_TRUE(project);
        EXPECT_EQ(project->normalizedURL, c.expectedUrl);
        EXPECT_EQ(project->displayName, QString::fromUtf8(c.expectedName));
    }
}

TEST(FramerProjectContext, nameLengthLimit)
{
    const char* url = "https://framer.com/projects/x--a1B2c3D4";
    EXPECT_TRUE(FramerProjectContext::validated(url, QString(512, 'n')));
    // One character too many refuses the whole project; the name is not shortened.
    EXPECT_FALSE(FramerProjectContext::validated(url, QString(513, 'n')));
    // The limit counts the name after the ending is dropped: 512 + 9 = 521 characters come in, 512
    // are left, and the project is accepted.
    EXPECT_TRUE(FramerProjectContext::validated(url, QString(512, 'n') + " \u2013 Framer"));
}

TEST(FramerProjectContext, onlyInTheFramerApplication)
{
    PinwellContext place = framerPlace("https://framer.com/projects/x--a1B2c3D4");
    EXPECT_TRUE(validFramerProject(place));
    // The application id is compared with its case here, unlike a file manager's id, which matches
    // in any case.
    place.applicationId = "COM.FRAMER.ELECTRON";
    EXPECT_FALSE(validFramerProject(place));
    // The right id is put back first, so that the last refusal can only come from the project that
    // is then removed.
    place.applicationId = "com.framer.electron";
    place.framerProject.reset();
    EXPECT_FALSE(validFramerProject(place));
}
