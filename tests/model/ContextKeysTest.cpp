/*
 * Fixes the exact text of the keys computed from a place, including what they fall back to when
 * information is missing. Names and ids are first folded to a plain form; the scope then decides
 * which part of the place is used. Page and website scopes fall back to the browser key, while the
 * application scope looks for a selection, project, document or folder before it settles for the
 * application's id or name.
 */
#include "Pinwell/model/ContextKeys.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

TEST(ContextKeys, folding)
{
    // Folding trims, turns each run of white space into one space, lowers case and strips
    // combining marks. An accented letter therefore folds alike whether written as one character
    // or as letter plus mark, and Hebrew loses its points but keeps its letters. The sharp s
    // becomes "ss".
    const std::pair<const char*, const char*> cases[] = {
        {"  COM.Apple.Safari ", "com.apple.safari"},
        {"Caf\u00e9  Cr\u00e8me", "cafe creme"},
        {"Cafe\u0301", "cafe"},
        {"STRA\u00dfE", "strasse"},
        {"\u0130stanbul", "istanbul"},
        {"a\t\u00a0\u2003b\nc", "a b c"},
        {"\u00c5ngstr\u00f6m", "angstrom"},
        {"\u05e9\u05c1\u05dc\u05d5\u05b9\u05dd", "\u05e9\u05dc\u05d5\u05dd"},
        {"\U0001F600 Smile", "\U0001F600 smile"},
        {"   ", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(foldedKeyText(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}

TEST(ContextKeys, legacyPlaceKeyComponent)
{
    // The separator stays when there is no title, so the key still has two parts.
    EXPECT_EQ(placeKeyComponent("Notes", std::nullopt), "notes::");
    EXPECT_EQ(placeKeyComponent(QString::fromUtf8("\u00c9diteur  Pro"), QString(" Draft\t1 ")),
              "editeur pro::draft 1");
}

TEST(ContextKeys, browserScopes)
{
    const QString page = "https://www.shop.example/p?b=2&a=1";
    EXPECT_EQ(contextKey(browserPage(page), PinWellScope::page),
              "page::https://shop.example/p?a=1&b=2");
    EXPECT_EQ(contextKey(browserPage(page), PinWellScope::website), "website::shop.example");
    // A file address has no canonical page form, so even the page scope falls back to the
    // browser's id.
    EXPECT_EQ(contextKey(browserPage("file:///Users/ann/a.html"), PinWellScope::page),
              "browser::com.apple.safari");
    EXPECT_EQ(contextKey(browserPage("shop.example/x"), PinWellScope::website),
              "browser::com.apple.safari");

    PinwellContext spaced = browserPage("x");
    spaced.applicationId = " COM.Apple.Safari ";
    EXPECT_EQ(contextKey(spaced, PinWellScope::browser), "browser::com.apple.safari");

    PinwellContext byName;
    byName.applicationName = "Caf\u00e9  Cr\u00e8me";
    EXPECT_EQ(contextKey(byName, PinWellScope::browser), "browser::cafe creme");
    EXPECT_EQ(contextKey(PinwellContext{}, PinWellScope::browser), "browser::unknown");
    // An empty id counts as present in this scope and hides the name. The application scope
    // differs: there a blank id gives way to the name.
    PinwellContext empty;
    empty.applicationId = "";
    empty.applicationName = "Named";
    EXPECT_EQ(contextKey(empty, PinWellScope::browser), "browser::");
}

TEST(ContextKeys, applicationScope)
{
    const QString docs = "file:///Users/ann/Docs/";
    PinwellContext multiple = fileManagerSelection(docs, docs + "a.txt");
    // Several selected items give no single item to name, so the key says unavailable although the
    // folder is known.
    multiple.fileManagerSelectionState = FileManagerSelectionState::multiple;
    PinwellContext framerElsewhere = framerPlace("https://framer.com/projects/x--a1B2c3D4");
    framerElsewhere.applicationId = "com.other.app";
    PinwellContext badDocument =
        documentPlace(" Com.Apple.Preview ", FileIdentity{1, std::nullopt, "no-volume"});
    PinwellContext blankApplicationId = app("   ", " Mail ");
    PinwellContext named;
    named.applicationName = "Mail";
    PinwellContext bare;
    PinwellContext fileManagerPlain = app("org.freedesktop.FileManager1", "Finder");

    struct Case {
        const char* name;
        PinwellContext place;
        QString expected;
    };
    // The selection key is a JSON array of the folder's address and the file's own key, with
    // slashes written as "\/". Keys are compared as text, so that escaping is part of the key.
    const QString k = volume + "::document::42";
    // A record that is present but unusable ends in "unavailable" under its own prefix and does
    // not slide down to the plain application key. Folder addresses are resolved first, so
    // "Docs/../Pics/" becomes "Pics/".
    const Case cases[] = {
        {"selection", fileManagerSelection(docs, docs + "a.txt"),
         "finder-selected::[\"file:\\/\\/\\/Users\\/ann\\/Docs\\/\",\"file::" + k + "\"]"},
        {"multiple selection", multiple, "finder-selected::unavailable"},
        {"framer", framerPlace("https://framer.com/projects/x--a1B2c3D4?node=1"),
         "framer-project::https://framer.com/projects/x--a1B2c3D4"},
        {"framer record elsewhere", framerElsewhere, "framer-project::unavailable"},
        {"document", documentPlace("com.apple.Preview", documentIdentity(9)),
         "document::com.apple.preview::" + volume + "::document::9"},
        {"document without volume", badDocument, "document::com.apple.preview::unavailable"},
        {"file manager folder", fileManagerFolder(docs + "../Pics/"),
         "finder-folder::file:///Users/ann/Pics/"},
        {"file manager folder not a file address", fileManagerFolder("https://x.example/"),
         "finder-folder::unavailable"},
        {"file manager without records", fileManagerPlain,
         "application::org.freedesktop.filemanager1"},
        {"blank application id", blankApplicationId, "application::name::mail"},
        {"name only", named, "application::name::mail"},
        {"nothing", bare, "application::unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contextKey(c.place, PinWellScope::application), c.expected);
    }
}
