#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/FileManagerFolderContext.h"
#include "Pinwell/model/FramerProjectContext.h"
#include "Pinwell/model/WebsiteExclusion.h"
#include "PlaceFixtures.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

namespace {

QStringList oddTexts()
{
    QStringList texts{
        "",
        "%",
        "%%41",
        "http://%zz/",
        "https://[::1",
        "https://[zz]/",
        "https://]/",
        "https://a:b:c/",
        "https://@/",
        "https://a@b@c.example/x",
        "://",
        "https:",
        "https:?#",
        "http://a.example/?&&=&=x&x=",
        "http://a.example/\u202Eevil\u202C",
        "https://\u05E9\u05DC\u05D5\u05DD.example/\u05D3\u05E3",
        "https://e\u0301.example/e\u0301?e\u0301=e\u0301",
        "https://x.example/\U0001F469\u200D\U0001F469\u200D\U0001F467",
        "https://x.example/\t\n/\r",
        "file:///a\u0000b/",
        "file:///%2e%2e/x/",
        "file://localhost",
        "javascript:alert(1)",
        "https://framer.com/projects/%2F--aaaaaaaa",
        QString(20000, 'a'),
        "https://x.example/" + QString(9000, QChar(0xD800)),
    };
    texts.append(QString(QChar(0xDC00)) + "https://x.example/");
    texts.append("https://x.example/" + QString(QChar(0xD83D)));
    return texts;
}

} // namespace

TEST(OddInput, addressRulesNeverFailAndAreStable)
{
    for (const QString& input : oddTexts()) {
        SCOPED_TRACE(input.left(60).toStdString());
        const std::optional<QString> canonical = BrowserPageContext::normalizeURLString(input);
        EXPECT_EQ(BrowserPageContext::normalizeURLString(input), canonical);
        if (canonical) {
            EXPECT_EQ(BrowserPageContext::normalizeURLString(*canonical), canonical);
        }
        EXPECT_EQ(BrowserPageContext::domainOf(input), BrowserPageContext::domainOf(input));
        EXPECT_EQ(legacyPageKey(input), legacyPageKey(input));
        const auto folder = FileManagerFolderContext::validated(input, input);
        if (folder) {
            EXPECT_EQ(
                FileManagerFolderContext::validated(folder->normalizedURL, folder->displayName),
                folder);
        }
        const auto project = FramerProjectContext::validated(input, input);
        if (project) {
            EXPECT_EQ(FramerProjectContext::validated(project->normalizedURL, project->displayName),
                      project);
        }
        normalizedWebsiteHost(input);
        EXPECT_EQ(foldedKeyText(input), foldedKeyText(input));
        PinwellContext place = browserPage(input);
        place.windowTitle = input;
        for (PinWellScope scope : allCases<PinWellScope>())
            EXPECT_FALSE(contextKey(place, scope).isEmpty());
        EXPECT_GE(ContextMatch::legacyScore(place, place).score, 0.55);
    }
}
