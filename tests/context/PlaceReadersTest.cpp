#include "Pinwell/context/AccessibilityDocumentContextReader.h"
#include "Pinwell/context/AccessibilityFramerProjectReader.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "Platform/fake/FakeWorkspace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;
using pinwell::test::await;
using Read = FakeAccessibility::Read;

namespace {

constexpr qint32 framerPid = 5200;
constexpr qint32 editorPid = 5300;
const QString projectAddress = QStringLiteral("https://framer.com/projects/x--a1B2c3D4");

RunningApplication runningApp(qint32 pid, const QString& identifier)
{
    RunningApplication application;
    application.processIdentifier = pid;
    application.bundleIdentifier = identifier;
    application.launchDate = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    return application;
}

} // namespace

class FramerReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        workspace.addApplication(runningApp(framerPid, "com.framer.electron"));
        workspace.addApplication(runningApp(editorPid, "org.gnome.TextEditor"));
        workspace.activate(framerPid);
        application = ax.addApplication(framerPid);
        ax.addApplication(editorPid);
    }

    // The project window as Framer exposes it once its tree is built.
    void buildTree()
    {
        window = ax.addElement(application, AccessibleRole::window);
        ax.setFocusedWindow(application, window);
        webArea = ax.addElement(window, AccessibleRole::webArea);
        ax.setText(webArea, AccessibleText::documentAddress, projectAddress);
        ax.setText(webArea, AccessibleText::title, "Landing \u2013 Framer");
        const auto canvas = ax.addElement(webArea, AccessibleRole::other);
        ax.setFocusedElement(application, canvas);
    }

    std::optional<FramerProjectContext> read(qint32 pid = framerPid)
    {
        return await(reader.readOpenProject(pid));
    }
    int exposeCount() const
    {
        return int(std::count_if(ax.reads().cbegin(), ax.reads().cend(),
                                 [](const Read& r) { return r.kind == Read::Kind::exposeTree; }));
    }

    FakeAccessibility ax;
    FakeWorkspace workspace;
    FakeClock clock;
    AccessibilityFramerProjectReader reader{ax, workspace, clock};
    AccessibleElement application, window, webArea;
};

TEST_F(FramerReaderTest, readsTheProjectOfTheFocusedWebArea)
{
    buildTree();
    EXPECT_EQ(read(), (FramerProjectContext{projectAddress, "Landing"}));
    EXPECT_EQ(exposeCount(), 0);
}

TEST_F(FramerReaderTest, nothingWithoutTrustOrForAnotherApplication)
{
    buildTree();
    ax.setTrusted(false);
    EXPECT_FALSE(read());
    ax.setTrusted(true);
    EXPECT_FALSE(read(editorPid));
    EXPECT_EQ(ax.readCount(editorPid), 0);
    EXPECT_EQ(ax.readCount(framerPid), 0);
}

TEST_F(FramerReaderTest, buildsTheTreeOncePerProcess)
{
    ax.setExposeTreeAnswer(true);
    ax.onRead = [&](const Read& r) {
        if (r.kind == Read::Kind::exposeTree)
            buildTree();
    };
    EXPECT_EQ(read(), (FramerProjectContext{projectAddress, "Landing"}));
    EXPECT_EQ(exposeCount(), 1);

    ax.onRead = nullptr;
    ax.setFocusedElement(application, std::nullopt);
    EXPECT_FALSE(read());
    EXPECT_EQ(exposeCount(), 1) << "the same process is not asked twice";
    EXPECT_EQ(reader.exposure().attemptedProcesses.size(), 1);
}

TEST_F(FramerReaderTest, notAskedToBuildItsTreeInTheBackground)
{
    ax.setExposeTreeAnswer(true);
    workspace.activate(editorPid);
    EXPECT_FALSE(read());
    EXPECT_EQ(exposeCount(), 0);
}

TEST_F(FramerReaderTest, titleChangingBetweenTheTwoReadsGivesNothing)
{
    buildTree();
    int titleReads = 0;
    ax.onRead = [&](const Read& r) {
        if (r.element == webArea && r.attribute == AccessibleText::title && ++titleReads == 2)
            ax.setText(webArea, AccessibleText::title, "Renamed \u2013 Framer");
    };
    EXPECT_FALSE(read());
}

TEST_F(FramerReaderTest, readPastItsDeadlineGivesNothing)
{
    buildTree();
    int reads = 0;
    ax.onRead = [&](const Read&) {
        if (++reads == 4)
            clock.advance(std::chrono::milliseconds(501));
    };
    EXPECT_FALSE(read());
    ax.onRead = nullptr;
    EXPECT_TRUE(read());
}

TEST_F(FramerReaderTest, cancelledReadGivesNothing)
{
    buildTree();
    const auto token = CancellationToken::make();
    ax.onRead = [&](const Read&) { token.cancel(); };
    EXPECT_FALSE(await(reader.readOpenProject(framerPid, token)));
}

TEST(DocumentFileURL, cases)
{
    struct Case {
        const char* text;
        std::optional<QString> path;
    };
    for (const Case& c : {
             Case{"file:///home/ann/Report.pdf", "/home/ann/Report.pdf"},
             Case{"file://localhost/home/ann/Report.pdf", "/home/ann/Report.pdf"},
             Case{"file:///home/ann/./x/../My%20Report.pdf", "/home/ann/My Report.pdf"},
             Case{"file://server/home/ann/Report.pdf", std::nullopt},
             Case{"file:///", std::nullopt},
             Case{"file:///home/ann/Report.pdf?x=1", std::nullopt},
             Case{"file:///home/ann/Report.pdf#p2", std::nullopt},
             Case{"file://ann@/home/ann/Report.pdf", std::nullopt},
             Case{"file:///home/a%00b", std::nullopt},
             Case{"https://example.com/Report.pdf", std::nullopt},
             Case{"/home/ann/Report.pdf", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        const auto url = AccessibilityDocumentContextReader::documentFileURL(c.text);
        ASSERT_EQ(url.has_value(), c.path.has_value());
        if (url) {
            EXPECT_EQ(url->toLocalFile(), *c.path);
        }
    }
    const QString longPath = "file:///" + QString(8184, 'a');
    EXPECT_TRUE(AccessibilityDocumentContextReader::documentFileURL(longPath));
    EXPECT_FALSE(AccessibilityDocumentContextReader::documentFileURL(longPath + "a"));
}

TEST(DocumentReader, readsTheFocusedWindowsDocument)
{
    FakeAccessibility ax;
    FakeFileBookmarks files;
    AccessibilityDocumentContextReader reader(ax, files);
    const auto application = ax.addApplication(editorPid);
    const auto window = ax.addElement(application, AccessibleRole::window);
    ax.setFocusedWindow(application, window);
    files.putFile("/home/ann/Report.pdf", 77);
    FileResourceValues folder;
    folder.path = "/home/ann/Docs";
    folder.kind = FileKind::directory;
    folder.fileIdentifier = QVariant::fromValue<quint64>(78);
    folder.volumeUUID = FakeFileBookmarks::volume();
    files.put(folder);

    struct Case {
        const char* document;
        bool found;
    };
    for (const Case& c :
         {Case{"file:///home/ann/Report.pdf", true}, Case{"file:///home/ann/Docs", false},
          Case{"file:///home/ann/Missing.pdf", false}}) {
        SCOPED_TRACE(c.document);
        ax.setText(window, AccessibleText::documentAddress, c.document);
        const auto document = await(reader.readFocusedDocument(editorPid));
        ASSERT_EQ(document.has_value(), c.found);
        if (document) {
            EXPECT_EQ(document->displayName, "Report.pdf");
            EXPECT_EQ(document->identity,
                      (FileIdentity{std::nullopt, 77, FakeFileBookmarks::volume()}));
        }
    }

    // The window switching documents during the read gives nothing.
    ax.setText(window, AccessibleText::documentAddress, "file:///home/ann/Report.pdf");
    int focusedWindowReads = 0;
    ax.onRead = [&](const Read& r) {
        if (r.kind == Read::Kind::focusedWindow && ++focusedWindowReads == 2)
            ax.setText(window, AccessibleText::documentAddress, "file:///home/ann/Other.pdf");
    };
    EXPECT_FALSE(await(reader.readFocusedDocument(editorPid)));
    ax.setTrusted(false);
    ax.onRead = nullptr;
    ax.setText(window, AccessibleText::documentAddress, "file:///home/ann/Report.pdf");
    EXPECT_FALSE(await(reader.readFocusedDocument(editorPid)));
}
