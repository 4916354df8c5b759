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
        nautilus.applicationId = "org.freedesktop.FileManager1";
        nautilus.localizedName = "Files";
        workspace.addApplication(nautilus);
        RunningApplication editor;
        editor.processIdentifier = 6200;
        editor.applicationId = "org.gnome.TextEditor";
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

    // The window moves to another folder while its location field is read.
    workspace.activate(filesPid);
    const auto application = ax.addApplication(filesPid);
    const auto window = ax.addElement(application, AccessibleRole::window);
    ax.setFocusedWindow(application, window);
    const auto field = ax.addElement(window, AccessibleRole::textField);
    ax.setText(field, AccessibleText::value, "/home/ann/Docs");
    ax.onRead = [&](const FakeAccessibility::Read&) {
        workspace.setWindowTitle(filesWindow, "Notes");
    };
    EXPECT_EQ(read(), FileManagerFolderRead::stale());
}

TEST_F(FileManagerWindowTest, cancelledReadIsUnavailable)
{
    workspace.setWindowTitle(filesWindow, "/home/ann/Docs");
    const auto token = CancellationToken::make();
    token.cancel();
    EXPECT_EQ(read(token), FileManagerFolderRead::unavailable());
    EXPECT_EQ(read(), folderRead(docs));
}

TEST(FileManagerPathBarTest, pathsFromTheButtonsNames)
{
    struct Case {
        const char* bar;
        QStringList names;
        qsizetype checked;
        QStringList paths;
    };
    const QString home = QStringLiteral("/home/ann");
    for (const Case& c : {
             // PCManFM: the root first, the folder checked last.
             Case{"root first", {"/", "home", "ann", "Docs"}, 3, {"/home/ann/Docs"}},
             // Caja and Nemo: the checked folder first, its parents after it, the root last
             // ("/" or a button without a name).
             Case{"root last", {"Docs", "ann", "home", "/"}, 0, {"/home/ann/Docs"}},
             Case{"nameless root", {"Docs", "ann", "home", ""}, 0, {"/home/ann/Docs"}},
             // Gone up from Docs: its button stays, the parent is checked.
             Case{"left from before", {"Docs", "ann", "home", "/"}, 1, {"/home/ann"}},
             Case{"left from before, root first", {"/", "home", "ann", "Docs"}, 2, {"/home/ann"}},
             // Bars that begin at the home folder: which end it is at cannot be told.
             Case{"from the home folder", {"Home", "Docs", "2024"}, 2, {"/home/ann/Docs/2024"}},
             Case{"from the home folder, either way",
                  {"Home", "Docs", "2024"},
                  1,
                  {"/home/ann/Docs"}},
             Case{"from the home folder, backwards",
                  {"2024", "Docs", "Home"},
                  0,
                  {"/home/ann/Docs/2024"}},
             Case{"the root itself", {"/", "home"}, 0, {}},
             Case{"nothing checked", {"/", "home", "ann"}, -1, {}},
             Case{"a nameless folder", {"/", "", "ann"}, 2, {}},
             Case{"a name with a slash", {"/", "a/b", "ann"}, 2, {}},
             Case{"a checked button without a name", {"/", "home", ""}, 2, {}},
         }) {
        SCOPED_TRACE(c.bar);
        EXPECT_EQ(FileManagerFolderReader::pathBarPaths(c.names, c.checked, home), c.paths);
    }
}

TEST(FileManagerTitleTest, aTitleNamesTheFolderItBeginsWith)
{
    const QString home = QStringLiteral("/home/ann");
    EXPECT_TRUE(FileManagerFolderReader::titleNames("Taxes - Thunar", "/home/ann/Taxes", home));
    EXPECT_TRUE(FileManagerFolderReader::titleNames("Taxes", "/home/ann/Taxes", home));
    EXPECT_TRUE(
        FileManagerFolderReader::titleNames("/home/ann/Taxes — Dolphin", "/home/ann/Taxes", home));
    EXPECT_TRUE(FileManagerFolderReader::titleNames("Home", "/home/ann", home));
    EXPECT_TRUE(FileManagerFolderReader::titleNames(std::nullopt, "/home/ann/Taxes", home));
    EXPECT_FALSE(FileManagerFolderReader::titleNames("Beta - Thunar", "/home/ann/Taxes", home));
    EXPECT_FALSE(FileManagerFolderReader::titleNames("Taxes2", "/home/ann/Taxes", home));
}

// The accessible trees below are those the file managers Debian packages show (trimmed to what
// the reader meets on its way).
class FileManagerTreeTest : public FileManagerWindowTest {
protected:
    void SetUp() override
    {
        FileManagerWindowTest::SetUp();
        application = ax.addApplication(filesPid);
        window = ax.addElement(application, AccessibleRole::window);
        ax.setFocusedWindow(application, window);
        toolbar =
            ax.addElement(ax.addElement(window, AccessibleRole::other), AccessibleRole::other);
        const auto menuBar = ax.addElement(window, AccessibleRole::menu);
        ax.setText(ax.addElement(menuBar, AccessibleRole::other), AccessibleText::title, "File");
    }
    AccessibleElement button(const AccessibleElement& bar, const QString& name, bool checked,
                             AccessibleRole role = AccessibleRole::toggleButton)
    {
        const auto added = ax.addElement(bar, role);
        ax.setText(added, AccessibleText::title, name);
        ax.setChecked(added, checked);
        return added;
    }

    AccessibleElement application;
    AccessibleElement window;
    AccessibleElement toolbar;
};

// Thunar: a location field without a name, holding the folder the title names.
TEST_F(FileManagerTreeTest, anUnnamedFieldHoldingTheTitlesFolder)
{
    const auto field =
        ax.addElement(ax.addElement(toolbar, AccessibleRole::other), AccessibleRole::textField);
    ax.setText(field, AccessibleText::value, "/home/ann/Docs/");
    workspace.setWindowTitle(filesWindow, "Docs - Thunar");
    EXPECT_EQ(read(), folderRead(docs));

    // Being typed into: the field holds another folder than the window shows.
    ax.setText(field, AccessibleText::value, "/home/ann/Notes");
    EXPECT_EQ(read(), FileManagerFolderRead::unavailable());
    ax.setText(field, AccessibleText::value, "/home/ann/Notes/");
    workspace.setWindowTitle(filesWindow, "Notes - Thunar");
    EXPECT_EQ(read(), folderRead(notes));
}

// Caja and Nemo: a path bar of toggle buttons, the folder checked; the side pane's toggles and
// the view buttons (nameless, one checked) are no path bar.
TEST_F(FileManagerTreeTest, theCheckedButtonOfAPathBar)
{
    const auto sidePane = ax.addElement(window, AccessibleRole::other);
    button(sidePane, "", true);
    button(sidePane, "", false);
    const auto bar = ax.addElement(toolbar, AccessibleRole::other);
    button(bar, "Notes", false);
    button(bar, "Docs", true);
    button(bar, "ann", false);
    button(bar, "home", false);
    button(bar, "", false);
    ax.addElement(bar, AccessibleRole::other); // a scroll arrow
    EXPECT_EQ(read(), folderRead(docs));
}

// Nautilus: the path bar's buttons are plain, but each tab's tooltip is its folder's path; the
// tab shown is the one whose folder the title names.
TEST_F(FileManagerTreeTest, theTabWhoseFolderTheTitleNames)
{
    const auto tabs = ax.addElement(toolbar, AccessibleRole::other);
    for (const QString path : {"/home/ann/Docs", "/home/ann/Notes"}) {
        const auto tab =
            ax.addElement(ax.addElement(tabs, AccessibleRole::other), AccessibleRole::other);
        ax.setText(tab, AccessibleText::description, path);
    }
    const auto back = ax.addElement(toolbar, AccessibleRole::other);
    ax.setText(back, AccessibleText::description, "Go to /home/ann");
    workspace.setWindowTitle(filesWindow, "Notes");
    EXPECT_EQ(read(), folderRead(notes));
    workspace.setWindowTitle(filesWindow, "Docs");
    EXPECT_EQ(read(), folderRead(docs));
}

// Dolphin with its location bar editable: a combo box holding the path.
TEST_F(FileManagerTreeTest, anEditableLocationBox)
{
    const auto box = ax.addElement(toolbar, AccessibleRole::comboBox);
    ax.setText(box, AccessibleText::value, "/home/ann/Notes");
    workspace.setWindowTitle(filesWindow, "Notes \u2014 Dolphin");
    EXPECT_EQ(read(), folderRead(notes));
}

// The window is searched once; later reads ask the element that showed the folder (and, where the
// window has no item view, whether the focus moved), and a window that showed none is not
// searched again at once while its title stays.
TEST_F(FileManagerTreeTest, theWindowIsSearchedOnce)
{
    const auto field = ax.addElement(toolbar, AccessibleRole::textField);
    ax.setText(field, AccessibleText::value, "/home/ann/Docs");
    EXPECT_EQ(read(), folderRead(docs));
    ax.clearReads();
    EXPECT_EQ(read(), folderRead(docs));
    using Read = FakeAccessibility::Read;
    EXPECT_EQ(ax.reads(),
              (QList<Read>{{Read::Kind::text, field, 0, AccessibleText::value},
                           {Read::Kind::focusedElement, application, 0, std::nullopt}}));

    ax.setText(field, AccessibleText::value, "Holiday photos");
    workspace.setWindowTitle(filesWindow, "Search: Holiday photos");
    EXPECT_EQ(read(), FileManagerFolderRead::unavailable());
    ax.clearReads();
    EXPECT_EQ(read(), FileManagerFolderRead::unavailable());
    EXPECT_EQ(ax.reads().size(), 1) << "searched again with the same title";
    workspace.setWindowTitle(filesWindow, "Notes");
    ax.setText(field, AccessibleText::value, "/home/ann/Notes");
    EXPECT_EQ(read(), folderRead(notes));
}

// What is selected in the folder, read from the window's item view: the icon views of Caja, Nemo
// and PCManFM, or a details view with column headers (Thunar's list view); the side lists of
// places and folders show no headers and are never taken for the view.
class FileManagerSelectionTest : public FileManagerTreeTest {
protected:
    void SetUp() override
    {
        FileManagerTreeTest::SetUp();
        const auto field = ax.addElement(toolbar, AccessibleRole::textField);
        ax.setText(field, AccessibleText::value, "/home/ann/Docs/");
        workspace.setWindowTitle(filesWindow, "Docs - Thunar");
        files.putFile("/home/ann/Docs/report.pdf", 71);
        FileResourceValues photos;
        photos.path = "/home/ann/Docs/Photos";
        photos.kind = FileKind::directory;
        photos.fileIdentifier = QVariant::fromValue<quint64>(72);
        photos.volumeUUID = FakeFileBookmarks::volume();
        photos.isSymbolicLink = false;
        photos.isAliasFile = false;
        files.put(photos);
        FileResourceValues unknownVolume = photos;
        unknownVolume.path = "/home/ann/Docs/scan.png";
        unknownVolume.kind = FileKind::regular;
        unknownVolume.volumeUUID = QVariant();
        files.put(unknownVolume);
        FileResourceValues link = photos;
        link.path = "/home/ann/Docs/latest";
        link.kind = FileKind::symbolicLink;
        link.isSymbolicLink = true;
        files.put(link);
        // The side list of places, a table without headers, with nothing selected.
        sideList =
            ax.addElement(ax.addElement(window, AccessibleRole::other), AccessibleRole::table);
        ax.setSelection(sideList, AccessibleSelection{0, {}});
        pane = ax.addElement(window, AccessibleRole::other);
    }
    AccessibleElement iconView(std::optional<AccessibleSelection> selection)
    {
        const auto view = ax.addElement(pane, AccessibleRole::iconView);
        ax.setSelection(view, selection);
        return view;
    }
    static FileManagerSelectedItemContext
    item(const QString& name, FileManagerSelectedItemContext::Kind kind, quint64 inode)
    {
        FileIdentity identity;
        identity.persistentObjectIdentifier = inode;
        identity.volumeUUID = FakeFileBookmarks::volume();
        const QString address = "file:///home/ann/Docs/" + name +
                                (kind == FileManagerSelectedItemContext::Kind::folder ? "/" : "");
        return *FileManagerSelectedItemContext::validated(address, name, kind, identity);
    }
    static FileManagerFolderRead
    docsWith(FileManagerSelectionState state,
             std::optional<FileManagerSelectedItemContext> selected = {})
    {
        return FileManagerFolderRead::folderWindow(
            *FileManagerFolderContext::validated(docs, "Docs"), state, selected);
    }

    AccessibleElement sideList;
    AccessibleElement pane;
};

TEST_F(FileManagerSelectionTest, theSelectionOfTheIconView)
{
    using State = FileManagerSelectionState;
    using Kind = FileManagerSelectedItemContext::Kind;
    struct Case {
        const char* selection;
        std::optional<AccessibleSelection> shown;
        FileManagerFolderRead read;
    };
    const auto view = iconView(AccessibleSelection{});
    for (const Case& c : {
             Case{"nothing", AccessibleSelection{0, {}}, docsWith(State::none)},
             Case{"everything (Ctrl+A)", AccessibleSelection{4812, {}}, docsWith(State::multiple)},
             Case{"two", AccessibleSelection{2, {}}, docsWith(State::multiple)},
             Case{"a file", AccessibleSelection{1, "report.pdf"},
                  docsWith(State::single, item("report.pdf", Kind::file, 71))},
             Case{"a folder", AccessibleSelection{1, "Photos"},
                  docsWith(State::single, item("Photos", Kind::folder, 72))},
             // The one item cannot be told as a file or folder inside the folder.
             Case{"a name no file has", AccessibleSelection{1, "Budget"},
                  docsWith(State::unavailable)},
             Case{"a symbolic link", AccessibleSelection{1, "latest"},
                  docsWith(State::unavailable)},
             Case{"a file whose identity cannot be read", AccessibleSelection{1, "scan.png"},
                  docsWith(State::unavailable)},
             Case{"the parent folder", AccessibleSelection{1, ".."}, docsWith(State::unavailable)},
             Case{"a path out of the folder", AccessibleSelection{1, "../../file.txt"},
                  docsWith(State::unavailable)},
             Case{"without a label", AccessibleSelection{1, {}}, docsWith(State::unavailable)},
             Case{"a view that holds no selection", std::nullopt, docsWith(State::unavailable)},
         }) {
        SCOPED_TRACE(c.selection);
        ax.setSelection(view, c.shown);
        EXPECT_EQ(read(), c.read);
    }
}

// Thunar's icon view shows its items to nobody: its pane has no view with a selection, and the
// side list is no view, so the selection stays unavailable. Its list view is a table with column
// headers.
TEST_F(FileManagerSelectionTest, aDetailsViewIsATableWithColumnHeaders)
{
    using State = FileManagerSelectionState;
    const auto directoryPane = ax.addElement(pane, AccessibleRole::other);
    const auto iconPanel = ax.addElement(directoryPane, AccessibleRole::other);
    ax.setFocusedElement(application, iconPanel);
    EXPECT_EQ(read(), docsWith(State::unavailable));

    // Ctrl+2: the list view takes the icon view's place, and the keyboard focus.
    ax.removeElement(iconPanel);
    const auto details = ax.addElement(directoryPane, AccessibleRole::table);
    ax.setShowsColumnHeaders(details, true);
    ax.setSelection(details, AccessibleSelection{1, "report.pdf"});
    ax.setFocusedElement(application, details);
    EXPECT_EQ(read(), docsWith(State::single,
                               item("report.pdf", FileManagerSelectedItemContext::Kind::file, 71)));

    // Ctrl+1: the icon view is back, and the list view gone.
    ax.removeElement(details);
    ax.setFocusedElement(application, ax.addElement(directoryPane, AccessibleRole::other));
    EXPECT_EQ(read(), docsWith(State::unavailable));
}

// Views in tabs not shown are not the window's; of two views side by side, the one with the
// keyboard focus is.
TEST_F(FileManagerSelectionTest, theViewShownAndFocused)
{
    using State = FileManagerSelectionState;
    const auto hiddenTab = iconView(AccessibleSelection{1, "report.pdf"});
    ax.setShown(hiddenTab, false);
    const auto left = iconView(AccessibleSelection{0, {}});
    EXPECT_EQ(read(), docsWith(State::none));

    workspace.setWindowTitle(filesWindow, "Docs");
    const auto right = iconView(AccessibleSelection{3, {}});
    EXPECT_EQ(read(), docsWith(State::unavailable)) << "two views, neither with the focus";
    ax.setFocusedElement(application, right);
    EXPECT_EQ(read(), docsWith(State::multiple));
    ax.setFocusedElement(application, left);
    EXPECT_EQ(read(), docsWith(State::none));
}

// One item is read twice with the view asked again in between: a selection that changed
// meanwhile gives a stale read, not a mixture of two moments.
TEST_F(FileManagerSelectionTest, aSelectionThatChangesDuringTheReadIsStale)
{
    const auto view = iconView(AccessibleSelection{1, "report.pdf"});
    EXPECT_EQ(read().selectionState(), FileManagerSelectionState::single);
    int selectionReads = 0;
    ax.onRead = [&](const FakeAccessibility::Read& read) {
        if (read.kind == FakeAccessibility::Read::Kind::selection && ++selectionReads == 2)
            ax.setSelection(view, AccessibleSelection{1, "Photos"});
    };
    ax.setSelection(view, AccessibleSelection{1, "scan.png"});
    EXPECT_EQ(read(), FileManagerFolderRead::stale());
    ax.onRead = nullptr;
    const FileManagerFolderRead after = read();
    ASSERT_TRUE(after.selectedItem());
    EXPECT_EQ(after.selectedItem()->displayName, "Photos");

    // The window went to another folder while its selection was read.
    ax.setSelection(view, AccessibleSelection{2, {}});
    ax.onRead = [&](const FakeAccessibility::Read& read) {
        if (read.kind == FakeAccessibility::Read::Kind::selection)
            workspace.setWindowTitle(filesWindow, "Notes - Thunar");
    };
    EXPECT_EQ(read(), FileManagerFolderRead::stale());
}

// A read costs the same however many items are selected: the view is found once, and then asked
// for its selection alone (twice for one item), and, once it reported a change of its selection,
// only after the next. Where views never report it, every read asks.
TEST_F(FileManagerSelectionTest, theSelectionIsCountedNeverListedAndAskedAfterAChange)
{
    using Read = FakeAccessibility::Read;
    using State = FileManagerSelectionState;
    const auto selectionReads = [&] {
        return std::count_if(ax.reads().cbegin(), ax.reads().cend(),
                             [](const Read& r) { return r.kind == Read::Kind::selection; });
    };
    for (const bool reported : {true, false}) {
        SCOPED_TRACE(reported ? "views report their changes" : "views report nothing");
        ax.setSelectionReported(reported);
        workspace.setWindowTitle(filesWindow, reported ? "Docs - Thunar" : "Docs");
        const auto view = iconView(AccessibleSelection{0, {}});
        EXPECT_EQ(read().selectionState(), State::none);
        ax.clearReads();
        EXPECT_EQ(read().selectionState(), State::none);
        EXPECT_EQ(selectionReads(), 1) << "a view that has not reported yet";
        ax.setSelection(view, AccessibleSelection{250000, {}});
        EXPECT_EQ(read().selectionState(), State::multiple);
        ax.clearReads();
        EXPECT_EQ(read().selectionState(), State::multiple);
        EXPECT_EQ(selectionReads(), reported ? 0 : 1) << "at rest";
        ax.setSelection(view, AccessibleSelection{1, "report.pdf"});
        ax.clearReads();
        EXPECT_EQ(read().selectionState(), State::single);
        EXPECT_EQ(selectionReads(), 2);
        ax.clearReads();
        EXPECT_EQ(read().selectionState(), State::single);
        EXPECT_EQ(selectionReads(), reported ? 0 : 2) << "at rest";
        EXPECT_EQ(ax.reads().size(), selectionReads() + 1) << "the location field, then the view";

        // The view taken away (another view shown instead): read again.
        ax.removeElement(view);
        EXPECT_EQ(read().selectionState(), State::unavailable);
    }
}
