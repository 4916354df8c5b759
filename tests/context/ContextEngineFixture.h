/*
 * Provides a desktop made of fakes, an engine running on it and a record of what that engine
 * reports. SetUp fills the workspace with applications and windows; makeEngine then connects the
 * engine to the fakes and to callbacks that append to the lists at the end of the fixture. A test
 * starts the engine, moves the desktop with activate and advance, and compares the lists. Delays
 * pass on the fake clock, so a test can stop one millisecond before a read is due. The reader
 * fakes answer with values the test sets, and those with a gate can be held in the middle of a
 * read.
 */
#pragma once

#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/fake/AnswerGate.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "Platform/fake/FakeWorkspace.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace pinwell::test {

using namespace std::chrono_literals;

// Used as the desktop file name, as the identifier of the ownPid application and as the one handed
// to the engine. They have to agree for ownPid to count as the program's own window.
inline const QString ownIdentifier = QStringLiteral("org.pinwell.Tests");

// Process identifiers and windows of the applications the tests bring to the front.
enum : qint32 {
    // The enumeration is unscoped and based on qint32, so these names pass directly as process
    // identifiers.
    editorPid = 100,
    calculatorPid = 200,
    chromePid = 300,
    firefoxPid = 400,
    filesPid = 500,
    ownPid = 700,
};

inline platform::RunningApplication runningApp(qint32 pid, const QString& identifier,
                                               const QString& name)
{
    platform::RunningApplication application;
    application.processIdentifier = pid;
    application.applicationId = identifier;
    application.localizedName = name;
    application.launchDate = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    return application;
}

// A browser's active tab as the tests set it: queued answers first, in order, then the standing
// answer. Every read is recorded.
class FakeBrowserTabReader final : public BrowserContextProvider {
public:
    void setReply(BrowserTabReadResult reply) { m_reply = std::move(reply); }
    void queueReply(BrowserTabReadResult reply) { m_queued.append(std::move(reply)); }
    const QList<BrowserTarget>& requests() const { return m_requests; }
    platform::AnswerGate& gate() { return m_gate; }

    // The reply is picked before the gate is waited on. If a read starts while "Article" is the
    // reply and setReply gives "Next" while the gate is held, that read still returns "Article";
    // the next one returns "Next".
    QCoro::Task<BrowserTabReadResult> readActiveTab(BrowserTarget target) override
    {
        // Recorded before the wait, so a read still held at the gate is already counted.
        m_requests.append(target);
        BrowserTabReadResult reply = m_queued.isEmpty() ? m_reply : m_queued.takeFirst();
        co_await m_gate.wait();
        co_return reply;
    }

private:
    BrowserTabReadResult m_reply;
    QList<BrowserTabReadResult> m_queued;
    QList<BrowserTarget> m_requests;
    platform::AnswerGate m_gate;
};

inline BrowserTabReadResult page(const QString& title, const QString& address)
{
    return BrowserTabReadResult::make(title, address, BrowserContextSource::accessibility);
}

inline FileManagerFolderRead folderWindow(const QString& address, const QString& name)
{
    return FileManagerFolderRead::folderWindow(*FileManagerFolderContext::validated(address, name));
}

class FakeFileManagerReader final : public FileManagerFolderReading {
public:
    FileManagerFolderRead answer;
    int reads = 0;
    platform::AnswerGate gate;
    // The cancellation token is ignored: a cancelled read still completes, and the engine has to
    // discard its result.
    QCoro::Task<FileManagerFolderRead> readFrontWindow(CancellationToken) override
    {
        ++reads;
        co_await gate.wait();
        // Copied after the gate, unlike the tab reader's reply: an answer set while the read is
        // held is the one it returns.
        FileManagerFolderRead read = answer;
        co_return read;
    }
};

// Has no gate and waits for nothing, so its read finishes within the call. It is not among
// allReaders(); a test that wants it adds it.
class FakeDocumentReader final : public DocumentContextReading {
public:
    std::optional<DocumentContext> answer;
    int reads = 0;
    QCoro::Task<std::optional<DocumentContext>> readFocusedDocument(qint32,
                                                                    CancellationToken) override
    {
        ++reads;
        std::optional<DocumentContext> document = answer;
        co_return document;
    }
};

class ContextEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This name is global to the process, so TearDown clears it again for whatever test runs
        // next.
        QGuiApplication::setDesktopFileName(ownIdentifier);
        workspace.addApplication(runningApp(editorPid, "org.gnome.TextEditor", "Text Editor"));
        workspace.addApplication(runningApp(calculatorPid, "org.gnome.Calculator", "Calculator"));
        workspace.addApplication(runningApp(chromePid, "com.google.Chrome", "Chrome"));
        workspace.addApplication(runningApp(firefoxPid, "org.mozilla.firefox", "Firefox"));
        workspace.addApplication(runningApp(filesPid, "org.freedesktop.FileManager1", "Files"));
        workspace.addApplication(runningApp(ownPid, ownIdentifier, "Pinwell"));
        // The editor has two windows so that tests can move the focus within one application: 11
        // is the one first reported, 12 the one switched to.
        workspace.addWindow(editorPid, 11, "notes.txt");
        workspace.addWindow(editorPid, 12, "todo.txt");
        workspace.addWindow(calculatorPid, 21, "Calculator");
        // The window's title differs from the tab's title, "Article", so a check on the title
        // shows which of the two the engine used.
        workspace.addWindow(chromePid, 31, "Page - Chrome");
        workspace.addWindow(filesPid, 51, "Docs");
        tabReader.setReply(page("Article", "https://example.com/article"));
    }
    void TearDown() override { QGuiApplication::setDesktopFileName(QString()); }

    void makeEngine(ContextEngine::Readers readers, bool deep = true)
    {
        // Stored before the engine is built, so the setting is in place whenever the engine looks
        // for it.
        defaults->setBool("deepBrowserContextEnabled", deep);
        // If an engine already exists, the new one is constructed before the old one is destroyed.
        // Tests that must not have both at once call engine.reset() first.
        engine = std::make_unique<ContextEngine>(
            ContextEngine::Environment{workspace, ax, clock, *defaults, fileBookmarks, preferences,
                                       [] { return std::optional<QString>("display-1"); }},
            readers, ownIdentifier);
        // The callbacks are attached before the test calls start(), so the observation published
        // by starting is recorded too.
        engine->onObservationChanged = [this](const ContextObservation& o) {
            observations.append(o);
            // Observations, availability and place changes share this list, which keeps their
            // order relative to each other.
            events.append("observation");
        };
        engine->onContextAvailabilityChanged = [this](bool available) {
            availability.append(available);
            events.append(available ? "available" : "unavailable");
        };
        // Access states go to their own list only; they do not appear in events.
        engine->onBrowserContextAccessChanged = [this](BrowserContextAccessState state) {
            access.append(state);
        };
        engine->onContextChanged = [this](const PinwellContext& place) {
            changes.append(place);
            events.append("change");
        };
    }
    void makeEngine(bool deep = true) { makeEngine(allReaders(), deep); }
    // The document reader is left empty because with one the editor would be polled as a document
    // application instead of being treated as an ordinary one.
    ContextEngine::Readers allReaders() { return {&fileManager, nullptr, &tabReader}; }

    // Runs the handlers queued on the event loop (workspace notifications, window notifications,
    // preference changes).
    void settle() { QCoreApplication::processEvents(); }
    void activate(qint32 pid)
    {
        workspace.activate(pid);
        settle();
    }
    // The clock moves before the event loop runs. After changing a window, call settle() first if
    // a delay must count from that change: a title change settled at 0 ms and a focus change
    // settled at 50 ms give one read at 120 ms.
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        settle();
    }
    // Clears the fixture's lists only. The counts kept by the readers, such as requests() and
    // reads, carry on.
    void clearRecords()
    {
        observations.clear();
        availability.clear();
        access.clear();
        changes.clear();
        events.clear();
    }
    // Needs at least one observation, so check the size first after clearRecords().
    const ContextObservation& last() const { return observations.last(); }

    // Chrome's window in the accessibility tree: the window, its address field (none for a
    // window without one, as an application's own window) and its page.
    struct ChromeWindow {
        platform::AccessibleElement window;
        std::optional<platform::AccessibleElement> field;
        platform::AccessibleElement page;
    };
    // Chrome in front, its window showing a page at https://example.com/a, read once by a
    // started engine with deep browser context.
    ChromeWindow chromeShowingAPage(bool withAddressField = true)
    {
        const auto application = ax.addApplication(chromePid);
        ChromeWindow chrome;
        chrome.window = ax.addElement(application, platform::AccessibleRole::window);
        ax.setText(chrome.window, platform::AccessibleText::title, "Page - Chrome");
        ax.setFocusedWindow(application, chrome.window);
        if (withAddressField) {
            // The field sits inside a toolbar, not directly under the window, so finding it takes
            // a search through more than one level.
            const auto toolbar = ax.addElement(chrome.window, platform::AccessibleRole::other);
            chrome.field = ax.addElement(toolbar, platform::AccessibleRole::textField);
            ax.setText(*chrome.field, platform::AccessibleText::description,
                       "Address and search bar");
            ax.setText(*chrome.field, platform::AccessibleText::value, "example.com/a");
        }
        chrome.page = ax.addElement(chrome.window, platform::AccessibleRole::webArea);
        ax.setText(chrome.page, platform::AccessibleText::documentAddress, "https://example.com/a");
        // No tab reader is given, so the engine uses its own, which reads the tree built above.
        // The tree must therefore be complete before Chrome is activated.
        makeEngine(ContextEngine::Readers{&fileManager, nullptr, nullptr});
        engine->start();
        activate(chromePid);
        advance(150ms);
        return chrome;
    }

    platform::FakeWorkspace workspace;
    platform::FakeAccessibility ax;
    platform::FakeClock clock;
    // Kept in memory, so no test touches stored settings, and held by pointer so that a test can
    // swap in an empty set.
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    platform::FakeFileBookmarks fileBookmarks;
    MemoryContextPreferences preferences;
    FakeBrowserTabReader tabReader;
    FakeFileManagerReader fileManager;
    FakeDocumentReader documents;
    // Declared after the fakes it works on, so it is destroyed before them.
    std::unique_ptr<ContextEngine> engine;

    QList<ContextObservation> observations;
    QList<bool> availability;
    QList<BrowserContextAccessState> access;
    QList<PinwellContext> changes;
    QStringList events;
};

} // namespace pinwell::test
