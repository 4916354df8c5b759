#include "Pinwell/context/AppleEventFileManagerFolderReader.h"
#include "Pinwell/context/FileManagerWindowOperations.h"
#include "Pinwell/context/ScriptedFileManagerWindowOperations.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "Platform/fake/FakeScriptRunner.h"
#include "Platform/fake/FakeWorkspace.h"
#include "Platform/linux/UnsupportedScriptRunner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;
using pinwell::test::await;
using Access = FileManagerFolderAccess;
using Selection = FileManagerSelectionState;

namespace {

const QString docs = QStringLiteral("file:///home/ann/Docs/");
const QString notes = QStringLiteral("file:///home/ann/Notes/");
const QString fileA = QStringLiteral("file:///home/ann/Docs/a.txt");

QStringList reply(const QString& folder, const QString& state, const QString& item = {},
                  const QString& kind = {})
{
    const QString name = folder == docs ? "Docs" : "Notes";
    return {"folder", folder, name, "w1", state, item, item.isEmpty() ? "" : "a.txt", kind};
}

// Operations whose answers a test sets.
class ScriptedOperations final : public FolderWindowOperations {
public:
    QList<qint32> statuses;                    // answered in turn; then `permitted`
    QList<std::optional<QStringList>> replies; // answered in turn; the last one repeats
    std::optional<FileManagerSelectedItemContext> item;
    QList<std::optional<FileManagerSelectedItemContext>> items; // answered in turn before `item`
    std::function<void()> onExecute;
    QList<bool> permissionAsks;
    int executions = 0;
    int itemReads = 0;

    QCoro::Task<qint32> permission(bool askUser) override
    {
        permissionAsks.append(askUser);
        co_return statuses.isEmpty() ? permitted : statuses.takeFirst();
    }
    QCoro::Task<std::optional<QStringList>> execute() override
    {
        ++executions;
        if (onExecute)
            onExecute();
        co_return replies.size() > 1 ? replies.takeFirst() : replies.value(0);
    }
    QCoro::Task<std::optional<FileManagerSelectedItemContext>>
    readItem(FileManagerWindowSnapshot) override
    {
        ++itemReads;
        std::optional<FileManagerSelectedItemContext> answer =
            items.isEmpty() ? item : items.takeFirst();
        co_return answer;
    }
};

FileManagerFolderContext folderOf(const QString& url)
{
    return *FileManagerFolderContext::validated(url, url == docs ? "Docs" : "Notes");
}

FileManagerFolderRead folderRead(const QString& url, Selection selection,
                                 std::optional<FileManagerSelectedItemContext> item = std::nullopt)
{
    return {folderOf(url), Access::authorized, item, selection, false};
}

const FileManagerFolderRead staleRead{std::nullopt, Access::authorized, std::nullopt,
                                      Selection::unavailable, true};

FileManagerFolderRead noFolder(Access access)
{
    return {std::nullopt, access, std::nullopt, Selection::unavailable, false};
}

FileManagerSelectedItemContext itemA()
{
    return *FileManagerSelectedItemContext::validated(
        fileA, "a.txt", FileManagerSelectedItemContext::Kind::file,
        FileIdentity{std::nullopt, 42, FakeFileBookmarks::volume()});
}

} // namespace

class FileManagerFolderReaderTest : public ::testing::Test {
protected:
    FileManagerFolderRead read(bool requestAccess = false, CancellationToken token = {})
    {
        return await(reader.readFrontWindow(requestAccess, token));
    }
    ScriptedOperations operations;
    AppleEventFileManagerFolderReader reader{operations};
};

TEST_F(FileManagerFolderReaderTest, consentIsAskedAtMostOncePerRun)
{
    operations.statuses = {FolderWindowOperations::consentRequired,
                           FolderWindowOperations::consentRequired,
                           FolderWindowOperations::consentRequired};
    EXPECT_EQ(read(true), noFolder(Access::requiresConsent));
    EXPECT_EQ(operations.permissionAsks, (QList<bool>{false, true}));
    EXPECT_TRUE(reader.requestedThisSession());
    EXPECT_EQ(read(true), noFolder(Access::requiresConsent));
    EXPECT_EQ(operations.permissionAsks, (QList<bool>{false, true, false}));
    EXPECT_EQ(operations.executions, 0);
}

TEST_F(FileManagerFolderReaderTest, permissionStatuses)
{
    struct Case {
        qint32 status;
        Access access;
    };
    for (const Case& c : {Case{FolderWindowOperations::consentRequired, Access::requiresConsent},
                          Case{FolderWindowOperations::notPermitted, Access::denied},
                          Case{-600, Access::unavailable}}) {
        operations.statuses = {c.status};
        EXPECT_EQ(read(false), noFolder(c.access));
    }
    EXPECT_EQ(operations.permissionAsks, (QList<bool>{false, false, false}));
    EXPECT_FALSE(reader.requestedThisSession());
}

TEST_F(FileManagerFolderReaderTest, answersFromTheWindow)
{
    struct Case {
        const char* name;
        QList<std::optional<QStringList>> replies;
        std::optional<FileManagerSelectedItemContext> item;
        FileManagerFolderRead expected;
        int executions;
        int itemReads;
    };
    const QList<Case> cases{
        {"nothing selected", {reply(docs, "none")}, {}, folderRead(docs, Selection::none), 1, 0},
        {"two selected",
         {reply(docs, "multiple")},
         {},
         folderRead(docs, Selection::multiple),
         1,
         0},
        {"short reply",
         {QStringList{"folder", docs, "Docs"}},
         {},
         folderRead(docs, Selection::unavailable),
         1,
         0},
        {"one file",
         {reply(docs, "single", fileA, "file")},
         itemA(),
         folderRead(docs, Selection::single, itemA()),
         2,
         2},
        {"one file without identity",
         {reply(docs, "single", fileA, "file")},
         std::nullopt,
         folderRead(docs, Selection::unavailable),
         2,
         1},
        {"own folder selected",
         {QStringList{"folder", docs, "Docs", "w1", "single", docs, "Docs", "folder"}},
         {},
         folderRead(docs, Selection::none),
         2,
         0},
        {"folder switched between runs",
         {reply(docs, "single", fileA, "file"), reply(notes, "none")},
         itemA(),
         staleRead,
         2,
         2},
        {"file manager in the background",
         {QStringList{"unavailable", "", "", "", "", "", "", ""}},
         {},
         noFolder(Access::authorized),
         1,
         0},
        {"changed during the run",
         {QStringList{"stale", "", "", "", "", "", "", ""}},
         {},
         staleRead,
         1,
         0},
        {"no reply", {std::nullopt}, {}, staleRead, 1, 0},
        {"unreadable folder",
         {QStringList{"folder", "https://x.org/", "x", "w", "none", "", "", ""}},
         {},
         staleRead,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        operations.replies = c.replies;
        operations.item = c.item;
        operations.executions = operations.itemReads = 0;
        EXPECT_EQ(read(), c.expected);
        EXPECT_EQ(operations.executions, c.executions);
        EXPECT_EQ(operations.itemReads, c.itemReads);
    }
}

TEST_F(FileManagerFolderReaderTest, itemChangingBetweenItsTwoReadsIsStale)
{
    operations.replies = {reply(docs, "single", fileA, "file")};
    auto changed = itemA();
    changed.identity.persistentObjectIdentifier = 43;
    operations.items = {itemA(), changed};
    EXPECT_EQ(read(), staleRead);
}

TEST_F(FileManagerFolderReaderTest, cancellation)
{
    const auto token = CancellationToken::make();
    token.cancel();
    EXPECT_EQ(read(false, token), noFolder(Access::unavailable));
    EXPECT_EQ(operations.executions, 0);

    const auto during = CancellationToken::make();
    operations.replies = {reply(docs, "none")};
    operations.onExecute = [&] { during.cancel(); };
    EXPECT_EQ(read(false, during), noFolder(Access::unavailable));
}

TEST(FileManagerSelectedItem, readFromTheFileSystem)
{
    FakeFileBookmarks files;
    files.putFile("/home/ann/Docs/a.txt", 42);
    files.putFile("/home/ann/Other/b.txt", 44);
    const auto snapshot = [](const QString& item, const QString& kind) {
        return *FileManagerWindowSnapshot::make(reply(docs, "single", item, kind));
    };
    EXPECT_EQ(AppleEventFileManagerFolderReader::readSelectedItem(files, snapshot(fileA, "file")),
              itemA());
    EXPECT_FALSE(
        AppleEventFileManagerFolderReader::readSelectedItem(files, snapshot(fileA, "folder")));
    EXPECT_FALSE(AppleEventFileManagerFolderReader::readSelectedItem(
        files, snapshot("file:///home/ann/Docs/missing.txt", "file")));
    EXPECT_FALSE(AppleEventFileManagerFolderReader::readSelectedItem(
        files, snapshot("file:///home/ann/Other/b.txt", "file")));
    EXPECT_FALSE(
        AppleEventFileManagerFolderReader::readSelectedItem(files, snapshot(fileA, "alias")));
}

TEST(ScriptedFileManagerWindowOperations, permissionAndReplies)
{
    FakeScriptRunner runner;
    FakeFileBookmarks files;
    ScriptedFileManagerWindowOperations operations(runner, files);
    struct Case {
        AutomationPermission permission;
        qint32 status;
    };
    for (const Case& c :
         {Case{AutomationPermission::granted, 0}, Case{AutomationPermission::notPermitted, -1743},
          Case{AutomationPermission::consentRequired, -1744},
          Case{AutomationPermission::unavailable, -600}}) {
        runner.setPermission(c.permission);
        EXPECT_EQ(await(operations.permission(true)), c.status);
    }
    EXPECT_EQ(runner.permissionChecks().last(),
              (FakeScriptRunner::PermissionCheck{"com.apple.finder", true}));

    runner.setReply(ok(reply(docs, "none")));
    EXPECT_EQ(await(operations.execute()), reply(docs, "none"));
    EXPECT_EQ(runner.requests().last(),
              (ScriptRequest{ScriptKind::fileManagerFrontWindow, "com.apple.finder"}));
    runner.setReply(ok(QStringList{"folder", docs, "Docs"}));
    EXPECT_EQ(await(operations.execute()), std::nullopt) << "the script answers 8 texts";
    runner.setReply(fail(ScriptFailure{-1728}));
    EXPECT_EQ(await(operations.execute()), std::nullopt);
}

TEST(ScriptedFileManagerWindowOperations, withoutScriptingTheReaderAnswersUnavailable)
{
    UnsupportedScriptRunner runner;
    FakeFileBookmarks files;
    ScriptedFileManagerWindowOperations operations(runner, files);
    AppleEventFileManagerFolderReader reader(operations);
    EXPECT_EQ(await(reader.readFrontWindow(true)), noFolder(Access::unavailable));
}

class FileManagerWindowTest : public ::testing::Test {
protected:
    static constexpr qint32 filesPid = 6100;
    static constexpr quint32 filesWindow = 61;

    void SetUp() override
    {
        RunningApplication nautilus;
        nautilus.processIdentifier = filesPid;
        nautilus.bundleIdentifier = "com.apple.finder";
        nautilus.localizedName = "Files";
        workspace.addApplication(nautilus);
        RunningApplication editor;
        editor.processIdentifier = 6200;
        editor.bundleIdentifier = "org.gnome.TextEditor";
        workspace.addApplication(editor);
        workspace.addWindow(filesPid, filesWindow, "Docs");
        workspace.activate(filesPid);
        for (const QString path : {"/home/ann/Docs", "/home/ann/Notes", "/home/ann/My - Stuff"}) {
            FileResourceValues folder;
            folder.path = path;
            folder.kind = FileKind::directory;
            files.put(folder);
        }
        files.putFile("/home/ann/file.txt", 9);
    }
    FileManagerFolderRead read() { return await(reader.readFrontWindow(true)); }

    FakeWorkspace workspace;
    FakeAccessibility ax;
    FakeFileBookmarks files;
    FileManagerWindowOperations operations{workspace, ax, files};
    AppleEventFileManagerFolderReader reader{operations};
};

TEST_F(FileManagerWindowTest, folderFromAnAbsolutePathTitle)
{
    struct Case {
        const char* title;
        std::optional<QString> folder;
    };
    for (const Case& c : {
             Case{"/home/ann/Docs", "/home/ann/Docs"},
             Case{" /home/ann/Docs/ - File Manager", "/home/ann/Docs"},
             Case{"/home/ann/Notes \u2014 Dolphin", "/home/ann/Notes"},
             Case{"/home/ann/My - Stuff - File Manager", "/home/ann/My - Stuff"},
             Case{"Docs", std::nullopt},
             Case{"/home/ann/file.txt - Editor", std::nullopt},
             Case{"/home/ann/Missing", std::nullopt},
             Case{"/", std::nullopt},
         }) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(operations.folderFromTitle(c.title), c.folder);
    }
    workspace.setWindowTitle(filesWindow, "/home/ann/Docs - File Manager");
    EXPECT_EQ(read(), folderRead(docs, Selection::unavailable));
}

TEST_F(FileManagerWindowTest, folderFromTheLocationField)
{
    const auto application = ax.addApplication(filesPid);
    const auto window = ax.addElement(application, AccessibleRole::window);
    ax.setFocusedWindow(application, window);
    const auto field = ax.addElement(window, AccessibleRole::textField);
    ax.setText(field, AccessibleText::description, "Location");
    ax.setText(field, AccessibleText::value, "file:///home/ann/Notes");
    EXPECT_EQ(read(), folderRead(notes, Selection::unavailable));
    ax.setTrusted(false);
    EXPECT_EQ(read(), noFolder(Access::authorized)) << "the title names no folder";
}

TEST_F(FileManagerWindowTest, otherWindowsAndChanges)
{
    workspace.activate(6200);
    EXPECT_EQ(read(), noFolder(Access::authorized));

    workspace.activate(filesPid);
    workspace.setWindowTitle(filesWindow, "/home/ann/Docs");
    const auto application = ax.addApplication(filesPid);
    ax.onRead = [&](const FakeAccessibility::Read&) {
        workspace.setWindowTitle(filesWindow, "/home/ann/Notes");
    };
    EXPECT_EQ(read(), staleRead);
    (void)application;
}
