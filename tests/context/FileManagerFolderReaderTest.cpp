#include "Pinwell/context/FileManagerFolderReader.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "Platform/fake/FakeWorkspace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;
using pinwell::test::await;

namespace {

const QString docs = QStringLiteral("file:///home/ann/Docs/");
const QString notes = QStringLiteral("file:///home/ann/Notes/");

FileManagerFolderRead folderRead(const QString& url)
{
    return FileManagerFolderRead::folderWindow(
        *FileManagerFolderContext::validated(url, url == docs ? "Docs" : "Notes"));
}

} // namespace

class FileManagerWindowTest : public ::testing::Test {
protected:
    static constexpr qint32 filesPid = 6100;
    static constexpr quint32 filesWindow = 61;

    void SetUp() override
    {
        RunningApplication nautilus;
        nautilus.processIdentifier = filesPid;
        nautilus.bundleIdentifier = "org.freedesktop.FileManager1";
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
    FileManagerFolderRead read(CancellationToken token = {})
    {
        return await(reader.readFrontWindow(token));
    }

    FakeWorkspace workspace;
    FakeAccessibility ax;
    FakeFileBookmarks files;
    FileManagerFolderReader reader{workspace, ax, files};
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
        EXPECT_EQ(reader.folderFromTitle(c.title), c.folder);
    }
    workspace.setWindowTitle(filesWindow, "/home/ann/Docs - File Manager");
    EXPECT_EQ(read(), folderRead(docs));
}

TEST_F(FileManagerWindowTest, folderFromTheLocationField)
{
    const auto application = ax.addApplication(filesPid);
    const auto window = ax.addElement(application, AccessibleRole::window);
    ax.setFocusedWindow(application, window);
    const auto field = ax.addElement(window, AccessibleRole::textField);
    ax.setText(field, AccessibleText::description, "Location");
    ax.setText(field, AccessibleText::value, "file:///home/ann/Notes");
    EXPECT_EQ(read(), folderRead(notes));
    ax.setTrusted(false);
    EXPECT_EQ(read(), FileManagerFolderRead::unavailable()) << "the title names no folder";
}

TEST_F(FileManagerWindowTest, otherWindowsAndChanges)
{
    workspace.activate(6200);
    EXPECT_EQ(read(), FileManagerFolderRead::unavailable());

    workspace.activate(filesPid);
    workspace.setWindowTitle(filesWindow, "/home/ann/Docs");
    const auto application = ax.addApplication(filesPid);
    ax.onRead = [&](const FakeAccessibility::Read&) {
        workspace.setWindowTitle(filesWindow, "/home/ann/Notes");
    };
    EXPECT_EQ(read(), FileManagerFolderRead::stale());
    (void)application;
}

TEST_F(FileManagerWindowTest, cancelledReadIsUnavailable)
{
    workspace.setWindowTitle(filesWindow, "/home/ann/Docs");
    const auto token = CancellationToken::make();
    token.cancel();
    EXPECT_EQ(read(token), FileManagerFolderRead::unavailable());
    EXPECT_EQ(read(), folderRead(docs));
}
