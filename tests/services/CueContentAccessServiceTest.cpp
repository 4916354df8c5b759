#include "Pinwell/services/CueContentAccessService.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using platform::FakeDesktopApplications;
using platform::FakeFileBookmarks;
using platform::FakeFileManager;
using platform::FakeProcessStarter;
using platform::FakeUrlOpener;
using BookmarkError = FileBookmarkService::AccessError;
using ContentError = content_access::AccessError;

namespace {

Continuation cueWith(ContinuationPayload payload)
{
    Continuation cue;
    cue.payload = std::move(payload);
    cue.createdAt = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    return cue;
}

Continuation noteOnPage(std::optional<QString> browser, std::optional<QString> address)
{
    Continuation cue = cueWith(ContinuationPayload::note("read later"));
    cue.context.applicationId = std::move(browser);
    cue.context.applicationName = "Chrome";
    cue.context.urlString = std::move(address);
    return cue;
}

// The failure of an operation, run to its end (none when it succeeded).
QCoro::Task<std::optional<AccessFailure>>
failureAfter(QCoro::Task<platform::Status<AccessFailure>> task)
{
    const platform::Status<AccessFailure> status = co_await std::move(task);
    co_return status ? std::nullopt : std::optional(status.error());
}

std::optional<AccessFailure> failureOf(QCoro::Task<platform::Status<AccessFailure>> task)
{
    return test::await(failureAfter(std::move(task)));
}

struct ContentAccess : ::testing::Test {
    FakeFileBookmarks files;
    FakeUrlOpener opener;
    FakeFileManager fileManager;
    FakeDesktopApplications applications;
    FakeProcessStarter starter;
    CueContentAccessService service{CueContentAccessService::Dependencies::over(
        files, opener, fileManager, applications, starter)};
    const QString path = "/home/u/Slides.pdf";

    ContentAccess()
    {
        platform::DesktopApplication chrome;
        chrome.id = "google-chrome.desktop";
        chrome.name = "Google Chrome";
        chrome.exec = "/usr/bin/google-chrome-stable %U";
        applications.installed.append(chrome);
    }
    Continuation fileCue()
    {
        files.putFile(path, 42, 1000, 2000);
        auto data = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(path), files);
        EXPECT_TRUE(data.isOk());
        return cueWith(ContinuationPayload::file("Slides.pdf", path, data.value()));
    }
    std::optional<AccessFailure> open(const Continuation& cue, CancellationCheck cancelled = {})
    {
        return failureOf(service.open(cue, std::move(cancelled)));
    }
    std::optional<AccessFailure> reveal(const Continuation& cue, CancellationCheck cancelled = {})
    {
        return failureOf(service.revealFile(cue, std::move(cancelled)));
    }
    std::optional<AccessFailure> openPage(const Continuation& cue)
    {
        return failureOf(service.openPage(cue));
    }
};

} // namespace

TEST(WebURL, acceptsOnlyHttpAndHttpsAddressesWithAHost)
{
    struct Case {
        QString text;
        std::optional<QString> url;
    };
    const QList<Case> cases = {
        {"https://example.com/a?b=1", "https://example.com/a?b=1"},
        {"  http://example.com/path \n", "http://example.com/path"},
        {"HTTPS://Example.com/Path", "https://example.com/Path"},
        {"example.com", std::nullopt},
        {"mailto:someone@example.com", std::nullopt},
        {"ftp://example.com/file", std::nullopt},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://exa mple.com", std::nullopt},
        {"https://example.com/a\nb", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = CueContentAccessService::webURL(c.text);
        EXPECT_EQ(url ? std::optional(url->toString()) : std::nullopt, c.url)
            << c.text.toStdString();
    }
}

TEST(WebURL, aPageUrlBelongsOnlyToNotesLeftInASupportedBrowser)
{
    EXPECT_EQ(CueContentAccessService::pageURL(
                  noteOnPage("com.google.Chrome", "https://example.com/article")),
              QUrl("https://example.com/article"));
    EXPECT_FALSE(CueContentAccessService::pageURL(noteOnPage("com.google.Chrome", std::nullopt)));
    EXPECT_FALSE(CueContentAccessService::pageURL(
        noteOnPage("org.gnome.TextEditor", "https://example.com/article")));
    Continuation link = noteOnPage("com.google.Chrome", "https://example.com/article");
    link.payload = ContinuationPayload::link("https://example.com/article");
    EXPECT_FALSE(CueContentAccessService::pageURL(link));
}

TEST_F(ContentAccess, aLinkOpensAndNotesAndChecklistsHaveNothingToOpen)
{
    EXPECT_EQ(open(cueWith(ContinuationPayload::link(" https://example.com/x "))), std::nullopt);
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl("https://example.com/x")}));
    EXPECT_EQ(open(cueWith(ContinuationPayload::link("example.com"))),
              AccessFailure(ContentError::invalidURL));
    EXPECT_EQ(open(cueWith(ContinuationPayload::note("hi"))),
              AccessFailure(ContentError::unsupportedContent));
    EXPECT_EQ(open(cueWith(ContinuationPayload::checklist({}))),
              AccessFailure(ContentError::unsupportedContent));
    opener.accepts = false;
    EXPECT_EQ(open(cueWith(ContinuationPayload::link("https://example.com/y"))),
              AccessFailure(ContentError::openingFailed));
    EXPECT_EQ(
        open(cueWith(ContinuationPayload::link("https://example.com/z")), [] { return true; }),
        AccessFailure(content_access::Cancelled()));
}

TEST_F(ContentAccess, aPageOpensInTheBrowserItWasLeftInWithAnArgumentVector)
{
    EXPECT_EQ(openPage(noteOnPage("com.google.Chrome", "https://example.com/a;$(id)")),
              std::nullopt);
    ASSERT_EQ(starter.starts.size(), 1);
    EXPECT_EQ(starter.starts[0].program, "/usr/bin/google-chrome-stable");
    EXPECT_EQ(starter.starts[0].arguments, (QStringList{"https://example.com/a;$(id)"}));

    EXPECT_EQ(openPage(noteOnPage("com.brave.Browser", "https://example.com/a")),
              AccessFailure(ContentError::openingFailed)); // not installed
    EXPECT_EQ(openPage(noteOnPage(std::nullopt, "https://example.com/a")),
              AccessFailure(ContentError::invalidURL));
    Continuation link = noteOnPage("com.google.Chrome", "https://example.com/a");
    link.payload = ContinuationPayload::link("https://example.com/a");
    EXPECT_EQ(openPage(link), AccessFailure(ContentError::invalidURL));
    starter.accepts = false;
    EXPECT_EQ(openPage(noteOnPage("com.google.Chrome", "https://example.com/a")),
              AccessFailure(ContentError::openingFailed));

    auto dependencies = service.dependencies();
    dependencies.openBrowserURL = nullptr;
    CueContentAccessService withoutBrowsers(dependencies);
    EXPECT_EQ(
        failureOf(withoutBrowsers.openPage(noteOnPage("com.google.Chrome", "https://e.com/"))),
        AccessFailure(ContentError::openingFailed));
}

TEST_F(ContentAccess, aBrowserEntryThatQuotesTheAddressIntoAShellIsNotStarted)
{
    platform::DesktopApplication wrapper;
    wrapper.id = "org.chromium.Chromium.desktop";
    wrapper.name = "Chromium";
    wrapper.exec = R"(sh -c "echo opened %u")";
    applications.installed.append(wrapper);
    const QString address = "https://example.com/$(touch$IFS$HOME/pwned)";

    EXPECT_EQ(openPage(noteOnPage("org.chromium.Chromium", address)), std::nullopt);
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(address)}) << "the default opener takes it";

    // Whatever was started runs here for real, in a home of its own: nothing may be created.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    for (const auto& start : starter.starts) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(start.program, start.arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
    }
    EXPECT_EQ(starter.starts.size(), 0);
    EXPECT_FALSE(QFile::exists(home.path() + "/pwned"));
}

TEST_F(ContentAccess, aVerifiedFileOpensAndIsRevealedWithAccessHeldAroundTheUse)
{
    const Continuation cue = fileCue();
    EXPECT_EQ(open(cue), std::nullopt);
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl::fromLocalFile(path)}));
    EXPECT_EQ(reveal(cue), std::nullopt);
    EXPECT_EQ(fileManager.shown, (QList<QList<QUrl>>{{QUrl::fromLocalFile(path)}}));
    EXPECT_EQ(files.startCount(), 2);
    EXPECT_EQ(files.openAccessCount(), 0);
}

TEST_F(ContentAccess, revealingWithoutAFileManagerOpensTheFolderInstead)
{
    const Continuation cue = fileCue();
    fileManager.accepts = false;
    EXPECT_EQ(reveal(cue), std::nullopt);
    EXPECT_EQ(opener.opened, (QList<QUrl>{QUrl::fromLocalFile("/home/u")}));
    opener.accepts = false;
    EXPECT_EQ(reveal(cue), AccessFailure(ContentError::revealingFailed));
    EXPECT_EQ(files.openAccessCount(), 0);
}

// Missing, replaced, unreadable, symlinked and unverifiable files each give their error, nothing
// is opened or revealed, and access is stopped again.
TEST_F(ContentAccess, aFileThatFailsACheckIsNeverHandedToTheDesktop)
{
    struct Case {
        const char* what;
        std::function<void(FakeFileBookmarks&, const QString&)> change;
        AccessFailure expected;
    };
    const QList<Case> cases = {
        {"deleted", [](FakeFileBookmarks& f, const QString& p) { f.remove(p); },
         BookmarkError::missing},
        {"replaced", [](FakeFileBookmarks& f, const QString& p) { f.putFile(p, 77, 500, 600); },
         BookmarkError::identityChanged},
        {"unreadable", [](FakeFileBookmarks& f, const QString& p) { f.setReadable(p, false); },
         BookmarkError::accessRevoked},
        {"symlinked",
         [](FakeFileBookmarks& f, const QString& p) {
             auto link = *f.resourceValues(p);
             link.isSymbolicLink = true;
             link.kind = platform::FileKind::symbolicLink;
             link.fileIdentifier = 99;
             f.put(link);
         },
         BookmarkError::indirectReference},
        {"unresolvable", [](FakeFileBookmarks& f, const QString&) { f.setResolutionFails(true); },
         BookmarkError::invalidReference},
    };
    for (const Case& c : cases) {
        files.setResolutionFails(false);
        const Continuation cue = fileCue();
        c.change(files, path);
        EXPECT_EQ(open(cue), c.expected) << c.what;
        EXPECT_EQ(reveal(cue), c.expected) << c.what;
        EXPECT_EQ(files.openAccessCount(), 0) << c.what;
    }
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(fileManager.shown.isEmpty());
}

TEST_F(ContentAccess, fileCuesWithoutUsableReferencesFailBeforeAnyAccess)
{
    EXPECT_EQ(open(cueWith(ContinuationPayload::file("a.txt", "/home/u/a.txt"))),
              AccessFailure(BookmarkError::identityUnavailable));
    EXPECT_EQ(open(cueWith(ContinuationPayload::file("a.txt", "a.txt"))),
              AccessFailure(BookmarkError::invalidPath));
    EXPECT_EQ(reveal(cueWith(ContinuationPayload::note("hi"))),
              AccessFailure(ContentError::unsupportedContent));
    EXPECT_EQ(files.startCount(), 0);
}

TEST_F(ContentAccess, cancellingAfterAccessStartedStopsItAndOpensNothing)
{
    const Continuation cue = fileCue();
    int checks = 0;
    // Not yet cancelled when the operation starts, cancelled once access is held.
    const auto cancelled = [&checks] { return ++checks > 1; };
    EXPECT_EQ(open(cue, cancelled), AccessFailure(content_access::Cancelled()));
    EXPECT_EQ(files.startCount(), 1);
    EXPECT_EQ(files.openAccessCount(), 0);
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST(ContentAccessMessages, everyErrorHasItsSentence)
{
    EXPECT_EQ(message(AccessFailure(ContentError::invalidURL)),
              "This cue does not contain a valid http or https link.");
    EXPECT_EQ(message(AccessFailure(ContentError::unsupportedContent)),
              "Read this cue in Details. It does not have an attachment to open.");
    EXPECT_EQ(
        message(AccessFailure(ContentError::openingFailed)),
        "The desktop could not open this item. Check that an application is available to open "
        "it.");
    EXPECT_EQ(message(AccessFailure(ContentError::revealingFailed)),
              "The file manager could not show this file. Try opening it again.");
    EXPECT_EQ(message(AccessFailure(BookmarkError::missing)),
              "This file is no longer available. It may have been moved or deleted.");
}
