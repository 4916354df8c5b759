/*
 * Pins how well a cue's saved place fits the place the user is in now. Rows of a table go through
 * expectCase, which builds a cue from the saved place and scope, evaluates it against the current
 * place and compares score, confidence and the score the cue requires. One table covers cues with
 * a scope, the other covers cues without one, which follow the legacy rules. The remaining cases
 * pin the helpers for page keys, folded titles and the plain question whether two places differ.
 */
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/ContextMatchKeys.h"
#include "Pinwell/model/Continuation.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Confidence = ContextMatch::Confidence;

namespace {

// One row: the cue's saved place and scope against the current place. An empty scope selects the
// legacy rules. The required score is worked out from the cue alone, so it stays the same for rows
// that differ only in the current place.
struct MatchCase {
    const char* name;
    PinwellContext cuePlace;
    std::optional<PinWellScope> scope;
    PinwellContext current;
    double score; // 0: no match
    Confidence confidence;
    double required;
};

// Evaluates the row twice, once from the plain cue and place and once from their prepared keys. A
// rule changed in one path but not in the other fails here, in whichever row it touches.
void expectCase(const MatchCase& c)
{
    // Both tables share these expectations, so without the row name a failure would not tell which
    // case broke.
    SCOPED_TRACE(c.name);
    const Continuation cue = cueAt(c.cuePlace, c.scope);
    const ContextMatch match = ContextMatch::evaluate(cue, c.current);
    EXPECT_DOUBLE_EQ(match.score, c.score);
    EXPECT_EQ(match.confidence, c.confidence);
    EXPECT_DOUBLE_EQ(requiredMatchScore(cue), c.required);
    // A cue is in its place exactly when the scoped rule gives a match.
    if (c.scope) {
        // Legacy rows are left out because a legacy score can be above zero and still too low:
        // unrelated titles score 0.55 where 0.69 is required.
        EXPECT_EQ(match.score >= requiredMatchScore(cue), c.score > 0);
    }
    // The prepared form answers the same.
    EXPECT_EQ(ContextMatch::evaluate(MatchableCue(cue), ContextMatchKeys(c.current)), match);
}

// Takes the place by value, so the caller's place keeps its own title and can be used again in
// other rows.
PinwellContext withTitle(PinwellContext place, const QString& title)
{
    place.windowTitle = title;
    return place;
}

} // namespace

// With a scope, each row gives either zero or exactly the score the cue requires; there are no
// partial scores in between.
TEST(ContextMatch, scopedRules)
{
    const QString docs = "file:///Users/ann/Docs/";
    PinwellContext page = browserPage("https://shop.example/p?b=1&a=2");
    // Differs from the first page in host case, the www prefix, the trailing slash, the order of
    // the query items and the fragment. None of these may change the page, and page scope also
    // ignores which browser shows it.
    PinwellContext samePageChrome =
        browserPage("https://WWW.shop.example/p/?a=2&b=1#x", "com.google.Chrome");
    // Compared with itself below and still scores 0, because page scope accepts web addresses
    // only.
    PinwellContext ftpPage = browserPage("ftp://shop.example/p");
    PinwellContext wwwSite = browserPage("https://www.shop.example/a");
    PinwellContext bareSite = browserPage("https://shop.example/b");
    PinwellContext safariSpaced = browserPage("https://other.example/");
    // Scoped rules trim the application id and ignore its case, unlike the legacy rules further
    // down.
    safariSpaced.applicationId = " COM.APPLE.SAFARI ";
    PinwellContext fileManagerPlain = app("org.freedesktop.FileManager1", "Finder");
    PinwellContext fileManagerDocs = fileManagerFolder(docs);
    PinwellContext fileManagerPics = fileManagerFolder("file:///Users/ann/Pics/");
    // The added "./" names the same folder, so the folder must be normalized before it is
    // compared.
    PinwellContext fileManagerDocsUpper = fileManagerFolder(docs + "./");
    fileManagerDocsUpper.applicationId = "ORG.FREEDESKTOP.FILEMANAGER1";
    PinwellContext selection = fileManagerSelection(docs, docs + "a.txt");
    // A selected item is recognized by its document identity and not by its path. This item has
    // another identity and scores 0, while the renamed one below has a new path and still scores
    // 1.0.
    PinwellContext otherSelection =
        fileManagerSelection(docs, docs + "b.txt", documentIdentity(43));
    PinwellContext movedSelection = fileManagerSelection(docs, docs + "renamed.txt");
    PinwellContext framer = framerPlace("https://framer.com/projects/x--a1B2c3D4");
    // The node query only points inside the project, so it is ignored. The next place shares the
    // ending a1B2c3D4 but has another name in front, and that makes it another project.
    PinwellContext framerNode = framerPlace("https://framer.com/projects/x--a1B2c3D4?node=2");
    PinwellContext framerOther = framerPlace("https://framer.com/projects/y--a1B2c3D4");
    PinwellContext preview = documentPlace("com.apple.Preview", documentIdentity(9));
    PinwellContext previewOther = documentPlace("com.apple.preview", documentIdentity(10));
    PinwellContext previewSame = documentPlace("com.apple.preview", documentIdentity(9), "x");
    // Has a window title but no document. As the current place it fails a cue that saved a
    // document; as the cue it falls back to matching the application alone.
    PinwellContext previewNoDoc = app("com.apple.Preview", "Preview", "Report.pdf");
    PinwellContext mail = app("com.apple.mail", "Mail", "Inbox");
    PinwellContext mailOther = app(" COM.APPLE.MAIL", "Mail", "Sent");
    // Two absent application ids must not count as equal, so this place does not match even
    // itself.
    PinwellContext noApplicationId;

    // For application scope the required score follows what the cue saved. With a folder,
    // selection, project or document it is 1.0 and the application alone is not enough; with none
    // of them it is 0.55.
    const MatchCase cases[] = {
        {"page in another browser", page, PinWellScope::page, samePageChrome, 1.0,
         Confidence::exactResource, 1.0},
        {"page differs", page, PinWellScope::page, bareSite, 0, Confidence::none, 1.0},
        {"page not http", ftpPage, PinWellScope::page, ftpPage, 0, Confidence::none, 1.0},
        {"website www against bare", wwwSite, PinWellScope::website, bareSite, 0.92,
         Confidence::exactResource, 0.92},
        {"website differs", wwwSite, PinWellScope::website, safariSpaced, 0, Confidence::none,
         0.92},
        {"browser application id forms", page, PinWellScope::browser, safariSpaced, 0.75,
         Confidence::application, 0.75},
        {"browser other", page, PinWellScope::browser, samePageChrome, 0, Confidence::none, 0.75},
        {"browser without application id", noApplicationId, PinWellScope::browser, noApplicationId,
         0, Confidence::none, 0.75},
        {"file manager without folder", fileManagerPlain, PinWellScope::application,
         fileManagerPics, 0.55, Confidence::application, 0.55},
        {"file manager folder same", fileManagerDocs, PinWellScope::application,
         fileManagerDocsUpper, 1.0, Confidence::exactResource, 1.0},
        {"file manager folder other", fileManagerDocs, PinWellScope::application, fileManagerPics,
         0, Confidence::none, 1.0},
        {"file manager folder, no folder now", fileManagerDocs, PinWellScope::application,
         fileManagerPlain, 0, Confidence::none, 1.0},
        {"selection same", selection, PinWellScope::application, movedSelection, 1.0,
         Confidence::exactResource, 1.0},
        {"selection other item", selection, PinWellScope::application, otherSelection, 0,
         Confidence::none, 1.0},
        {"selection, folder only now", selection, PinWellScope::application, fileManagerDocs, 0,
         Confidence::none, 1.0},
        {"framer same project", framer, PinWellScope::application, framerNode, 1.0,
         Confidence::exactResource, 1.0},
        {"framer other project", framer, PinWellScope::application, framerOther, 0,
         Confidence::none, 1.0},
        {"document same", preview, PinWellScope::application, previewSame, 1.0,
         Confidence::exactResource, 1.0},
        {"document other", preview, PinWellScope::application, previewOther, 0, Confidence::none,
         1.0},
        {"document, none now", preview, PinWellScope::application, previewNoDoc, 0,
         Confidence::none, 1.0},
        {"plain application, case and spaces", mail, PinWellScope::application, mailOther, 0.55,
         Confidence::application, 0.55},
        {"plain application against document", previewNoDoc, PinWellScope::application, preview,
         0.55, Confidence::application, 0.55},
        {"other application", mail, PinWellScope::application, preview, 0, Confidence::none, 0.55},
    };
    for (const MatchCase& c : cases)
        expectCase(c);
}

// Without a scope the required score depends on the saved details: 0.71 for an address without a
// title, 0.69 for a title, 0.55 when there is neither.
TEST(ContextMatch, legacyRules)
{
    PinwellContext base = app("com.apple.Safari", "Safari");
    PinwellContext addressed = base;
    // Host case, the default port 443, the trailing slash and the fragment all drop out, which
    // leaves the same key as the next address.
    addressed.urlString = "https://Shop.Example:443/x/#top";
    PinwellContext addressedSame = base;
    addressedSame.urlString = "https://shop.example/x";
    PinwellContext addressedOther = base;
    addressedOther.urlString = "https://shop.example/y";
    PinwellContext wwwAddress = base;
    wwwAddress.urlString = "https://www.shop.example/x";
    PinwellContext upperApplicationId = addressedSame;
    upperApplicationId.applicationId = "COM.APPLE.SAFARI";

    PinwellContext full = withTitle(base, "Report");
    // The spaces around the path are trimmed before comparison, and the title is folded, so
    // fullSame reaches 1.0.
    full.documentPath = " /a/report.txt ";
    full.displayIdentifier = "display-1";
    PinwellContext fullSame = withTitle(base, "  REPORT ");
    fullSame.documentPath = "/a/report.txt";
    fullSame.displayIdentifier = "display-1";
    // Title and display still agree here, but a different document path rules the match out and
    // the score is 0.
    PinwellContext fullOtherPath = fullSame;
    fullOtherPath.documentPath = "/b/report.txt";

    // In the contained title row the accent and case are folded first, so "report" is found inside
    // the longer title and scores 0.69, just enough. Unrelated titles leave only the application,
    // 0.55, which is below the 0.69 required.
    const MatchCase cases[] = {
        {"same address, no titles", addressed, std::nullopt, addressedSame, 0.71,
         Confidence::exactResource, 0.71},
        {"other address", addressed, std::nullopt, addressedOther, 0, Confidence::none, 0.71},
        {"www kept by the legacy key", addressed, std::nullopt, wwwAddress, 0, Confidence::none,
         0.71},
        {"application id compared exactly", addressed, std::nullopt, upperApplicationId, 0,
         Confidence::none, 0.71},
        {"equal titles, path and display", full, std::nullopt, fullSame, 1.0,
         Confidence::exactResource, 0.69},
        {"different paths", full, std::nullopt, fullOtherPath, 0, Confidence::none, 0.69},
        {"contained title", withTitle(base, "Report"), std::nullopt,
         withTitle(base, "r\u00e9port \u2013 Draft"), 0.69, Confidence::window, 0.69},
        {"unrelated titles", withTitle(base, "Report"), std::nullopt, withTitle(base, "Mail"), 0.55,
         Confidence::application, 0.69},
        {"no title", base, std::nullopt, withTitle(base, "Anything"), 0.55, Confidence::application,
         0.55},
    };
    for (const MatchCase& c : cases)
        expectCase(c);
    // EXPECT_DOUBLE_EQ tolerates a few rounding steps, so the table would accept a score slightly
    // under 0.71. The threshold test does not tolerate that, so it is checked directly.
    EXPECT_GE(ContextMatch::evaluate(cueAt(addressed, std::nullopt), addressedSame).score,
              requiredMatchScore(cueAt(addressed, std::nullopt)));
}

TEST(ContextMatch, legacyPageKeys)
{
    // Scheme and host are lowercased, while path and query keep their case. The default port goes
    // but 8443 stays, and a trailing slash goes unless it is the whole path. Text without a scheme
    // is kept as it is.
    const std::pair<const char*, const char*> cases[] = {
        {" HTTP://WWW.Shop.Example:80/A/?q=Z#f ", "http://www.shop.example/A?q=Z"},
        {"ftp://Host.Example/x/", "ftp://host.example/x"},
        {"https://h.example:8443/", "https://h.example:8443/"},
        {"shop.example", "shop.example"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(legacyPageKey(QString(input)), QString(expected)) << input;
    EXPECT_EQ(legacyPageKey(QString("  ")), std::nullopt);
    EXPECT_EQ(legacyPageKey(std::nullopt), std::nullopt);
    // A scheme must begin with a letter, so this text gives no key at all.
    EXPECT_EQ(legacyPageKey(QString("1a:b")), std::nullopt);
}

TEST(ContextMatch, differentPlaces)
{
    PinwellContext a = app("com.apple.mail", "Mail", "Inbox");
    EXPECT_FALSE(isDifferentPlace(a, withTitle(a, "INBOX")));
    EXPECT_TRUE(isDifferentPlace(a, withTitle(a, "Sent")));
    PinwellContext noTitle = a;
    noTitle.windowTitle.reset();
    // A title on one side only counts as a difference, while two absent titles count as equal.
    EXPECT_TRUE(isDifferentPlace(a, noTitle));
    EXPECT_FALSE(isDifferentPlace(noTitle, noTitle));
    // The application id is compared exactly here, so a capital M is enough to make another place.
    EXPECT_TRUE(isDifferentPlace(a, app("com.apple.Mail", "Mail", "Inbox")));
    EXPECT_FALSE(isDifferentPlace(PinwellContext{}, PinwellContext{}));
    EXPECT_TRUE(isDifferentPlace(a, PinwellContext{}));

    PinwellContext pageA = browserPage("https://x.example/a/");
    PinwellContext pageB = browserPage("https://x.example/a");
    // When both places have a page, the page key decides and the titles are not consulted.
    EXPECT_FALSE(isDifferentPlace(pageA, withTitle(pageB, "Other title")));
    EXPECT_TRUE(isDifferentPlace(pageA, browserPage("https://x.example/b")));
    PinwellContext noPage = pageA;
    noPage.urlString.reset();
    // Losing the address makes it another place even though the application stays the same.
    EXPECT_TRUE(isDifferentPlace(pageA, noPage));
}

TEST(ContextMatch, foldedWindowTitles)
{
    // Folding removes case, accents and outer whitespace, and turns each inner run of whitespace
    // into one space.
    EXPECT_EQ(foldedWindowTitle(QString("  R\u00c9PORT\t\t Draft ")), "report draft");
    // A title of whitespace alone folds to nothing, so it is treated like an absent title and not
    // as an empty text that could be contained in others.
    EXPECT_EQ(foldedWindowTitle(QString(" \n")), std::nullopt);
    EXPECT_EQ(foldedWindowTitle(std::nullopt), std::nullopt);
}
