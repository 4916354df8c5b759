// The cue inspector as a person uses it in the dashboard: a note edited (and an edit that
// survives a click on another cue), a checklist step skipped and included in German and Arabic,
// copying, Recently Deleted's footer, a moved file located again, and file pictures.
#include "Pinwell/details/CueFacts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/storage/LinkPreviewFolder.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "e2e/AppShellFixtures.h"
#include "e2e/SettledCapture.h"
#include "e2e/ShownNodes.h"
#include "support/desktop/StandInPortal.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/Waiting.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <csignal>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

Continuation cueAt(ContinuationPayload payload, int minutesAgo)
{
    Continuation cue =
        cueAtApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                         std::move(payload), minutesAgo);
    cue.context.windowTitle = QStringLiteral("plan.txt");
    return cue;
}

ChecklistItem step(const QString& text, bool complete = false)
{
    return ChecklistItem{QUuid::createUuid(), text, complete, {}};
}

void writeCueFile(const PinwellHome& home, const QList<Continuation>& cues)
{
    PinwellHome::write(home.cueFile(), ContinuationStore::encode(cues, {}));
}

std::optional<QJsonObject> storedCue(const PinwellHome& home, const QUuid& id)
{
    const auto cues = storedCues(home);
    if (!cues)
        return std::nullopt;
    for (const QJsonValue& cue : *cues)
        if (QUuid(cue.toObject().value("id").toString()) == id)
            return cue.toObject();
    return std::nullopt;
}

void keepScreenshot(const PrivateDesktop& desktop, const QString& name)
{
    e2e::keepScreenshot(desktop.capture(), name);
}

QString textIn(AppLanguage language, const QString& english)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    store.setSelection(language);
    return store.lookup(english);
}

// The program on a desktop of its own, with the dashboard open on one cue.
struct Session {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    std::optional<AtspiNode> window;
    // The dashboard window's title in the program's language.
    QString dashboardTitle = QStringLiteral("Pinwell Dashboard");

    bool start(const QList<Continuation>& cues, const QString& language = {})
    {
        if (const auto chosen = appLanguageFromRawValue(language))
            dashboardTitle = textIn(*chosen, dashboardTitle);
        if (!desktop.start())
            return false;
        writeFinishedOnboarding(desktop.home());
        if (!language.isEmpty())
            platform::UserDefaults::openFile(desktop.home().settingsFile())
                ->setString("sandbox.language", language);
        writeCueFile(desktop.home(), cues);
        pinwell = &desktop.launchPinwell();
        if (!waitFor<QRect>([&] { return desktop.trayIcon(pinwell->pid()); }))
            return false;
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        // The cues are loaded (a show command before then finds no cue to show).
        return application.has_value() &&
               waitUntil([&] { return snapshotCues(desktop.home()).has_value(); });
    }
    // Shows one cue, as the woken-cue card's Details button and "pinwell:show" do.
    ::testing::AssertionResult show(const QUuid& id)
    {
        const QString url =
            QStringLiteral("pinwell://show?id=") + id.toString(QUuid::WithoutBraces);
        if (const ProgramRun run = desktop.runPinwell({url}); run.end != ProcessEnd::exited(0))
            return ::testing::AssertionFailure()
                   << "the show command was not taken: " << run.output.toStdString();
        window = application->waitForWindow(dashboardTitle);
        if (!window) {
            QStringList shown;
            for (const AtspiNode& node : application->children())
                shown << node.describe();
            return ::testing::AssertionFailure()
                   << "no window \"" << dashboardTitle.toStdString()
                   << "\"; the program shows: " << shown.join(", ").toStdString() << "\n"
                   << pinwell->logTail().toStdString();
        }
        return ::testing::AssertionSuccess();
    }
    // Opens the dashboard, as the tray's Open Dashboard… does.
    bool openDashboard()
    {
        if (desktop.runPinwell({QStringLiteral("pinwell://library")}).end != ProcessEnd::exited(0))
            return false;
        window = application->waitForWindow(dashboardTitle);
        return window.has_value();
    }
    // A button on screen: the window also holds hidden ones of the same name (the grid card's
    // delete button while no card is under the pointer), which a person cannot press.
    std::optional<AtspiNode> button(const QString& name) const
    {
        return window ? waitShowing(*window, "push button", name) : std::nullopt;
    }
    // A button that opens a menu says so.
    std::optional<AtspiNode> menuButton(const QString& name) const
    {
        return window ? window->waitFor("button menu", name) : std::nullopt;
    }
    bool press(const QString& name) const
    {
        const auto found = button(name);
        return found && found->press();
    }
    // Opens the cue actions menu and chooses `item`.
    bool chooseAction(const QString& item)
    {
        const auto menu = menuButton("Cue actions");
        const auto place = menu ? menu->screenExtents() : std::nullopt;
        if (!place)
            return false;
        desktop.input().click(place->center());
        const auto entry = application->waitFor("menu item", item);
        const auto at = entry ? entry->screenExtents() : std::nullopt;
        if (!at)
            return false;
        desktop.input().click(at->center());
        return true;
    }
    bool showsLabel(const QString& text) const
    {
        return window && window->waitFor("label", text).has_value();
    }
    void end()
    {
        if (pinwell && pinwell->isRunning()) {
            pinwell->sendSignal(SIGTERM);
            pinwell->waitForEnd(5s);
        }
    }
};

QString progressIn(AppLanguage language, const QList<ChecklistItem>& items)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore store(*defaults);
    store.setSelection(language);
    return checklistProgressText(items, store);
}

} // namespace

// Journey 3: a note edited in the inspector is saved to the cue file with its update date; an
// edit interrupted by showing another cue is still there when the cue comes back.
TEST(DetailsJourney, aNoteIsEditedSavedAndAnInterruptedEditIsKept)
{
    const Continuation first = cueAt(ContinuationPayload::note("Call the printer shop"), 5);
    const Continuation second = cueAt(ContinuationPayload::note("Water the plants"), 4);
    Session s;
    ASSERT_TRUE(s.start({first, second}));
    ASSERT_TRUE(s.show(first.id)) << s.pinwell->logTail();
    ASSERT_TRUE(s.showsLabel("Call the printer shop")) << s.pinwell->logTail();
    keepScreenshot(s.desktop, "inspector-note.png");

    ASSERT_TRUE(s.chooseAction("Edit note")) << s.pinwell->logTail();
    const auto editor = s.window->waitFor("text", "Edit note");
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->setText("Call the printer shop before noon"));
    ASSERT_TRUE(s.press("Save"));
    ASSERT_TRUE(waitUntil([&] {
        const auto saved = storedCue(s.desktop.home(), first.id);
        return saved && saved->value("payload").toObject().value("note").toObject().value("_0") ==
                            "Call the printer shop before noon";
    })) << s.pinwell->logTail();
    EXPECT_TRUE(storedCue(s.desktop.home(), first.id)->contains("updatedAt"));
    // The editor closes once the save has come back, showing the saved text.
    ASSERT_TRUE(s.showsLabel("Call the printer shop before noon")) << s.pinwell->logTail();

    ASSERT_TRUE(s.chooseAction("Edit note"));
    const auto again = s.window->waitFor("text", "Edit note");
    ASSERT_TRUE(again);
    ASSERT_TRUE(waitUntil([&] { return again->text() == "Call the printer shop before noon"; }))
        << again->text().toStdString();
    ASSERT_TRUE(again->setText("Half a new thought"));
    ASSERT_TRUE(waitUntil([&] { return again->text() == "Half a new thought"; }));
    ASSERT_TRUE(s.show(second.id));
    ASSERT_TRUE(s.showsLabel("Water the plants"));
    ASSERT_TRUE(s.show(first.id));
    const auto kept = s.window->waitFor("text", "Edit note");
    ASSERT_TRUE(kept) << "the edit comes back with its cue";
    EXPECT_TRUE(waitUntil([&] { return kept->text() == "Half a new thought"; }))
        << kept->text().toStdString();
    s.end();
}

// Journey 4: "Copy cue" puts the plain text on the clipboard and a link's Copy reads "Copied"
// for a moment; what was copied is pasted into a note's editor to read it back.
TEST(DetailsJourney, copyCueAndCopyLink)
{
    Continuation link = cueAt(ContinuationPayload::link("https://example.com/guide"), 5);
    link.linkMessage = " read before Friday ";
    const Continuation note = cueAt(ContinuationPayload::note("Scratch"), 4);
    Session s;
    ASSERT_TRUE(s.start({link, note}));
    ASSERT_TRUE(s.show(link.id)) << s.pinwell->logTail();
    ASSERT_TRUE(s.button("Copy Link")) << s.pinwell->logTail();
    keepScreenshot(s.desktop, "inspector-link.png");
    // Its title reads "Copied" for a moment; a screen reader hears "Link copied" then, however
    // long the test takes to look on a loaded machine.
    ASSERT_TRUE(s.desktop.accessibility().listenForNames());
    ASSERT_TRUE(s.press("Copy Link"));
    EXPECT_TRUE(waitUntil([&] {
        return s.desktop.accessibility().heardName(s.application->service(), "Link copied");
    })) << "Copy Link reads Copied";
    EXPECT_TRUE(waitUntil([&] { return s.window->find("push button", "Copy Link").has_value(); }))
        << "and back after a moment";

    ASSERT_TRUE(s.chooseAction("Copy cue"));
    ASSERT_TRUE(s.show(note.id));
    ASSERT_TRUE(s.chooseAction("Edit note"));
    const auto editor = s.window->waitFor("text", "Edit note");
    ASSERT_TRUE(editor && editor->grabFocus());
    s.desktop.input().pressChord("Ctrl+a");
    s.desktop.input().pressChord("Ctrl+v");
    EXPECT_TRUE(waitUntil([&] {
        return editor->text() == "read before Friday\n\nhttps://example.com/guide";
    })) << editor->text().toStdString();
    s.end();
}

// Journey 5: a step skipped and included again; the progress line in German and in Arabic.
TEST(DetailsJourney, aStepIsSkippedAndIncludedInGermanAndArabic)
{
    for (const auto& [code, language] : {std::pair{QStringLiteral("de"), AppLanguage::de},
                                         std::pair{QStringLiteral("ar"), AppLanguage::ar}}) {
        const QList<ChecklistItem> items{step("Koffer packen", true), step("Taxi rufen"),
                                         step("Pass einstecken")};
        const Continuation list = cueAt(ContinuationPayload::checklist(items), 5);
        Session s;
        ASSERT_TRUE(s.start({list}, code));
        ASSERT_TRUE(s.show(list.id)) << s.pinwell->logTail();
        const auto row = s.window->waitFor("check box", "Taxi rufen");
        ASSERT_TRUE(row) << s.pinwell->logTail();
        const auto at = row->screenExtents();
        ASSERT_TRUE(at);
        s.desktop.input().click(at->center(), MouseButton::right);
        auto skipped = items;
        skipped[1].skipped = true;
        auto skipMenu = s.application->waitFor("menu item", textIn(language, "Skip this step"));
        ASSERT_TRUE(skipMenu);
        const auto skipAt = skipMenu->screenExtents();
        ASSERT_TRUE(skipAt);
        s.desktop.input().click(skipAt->center());
        EXPECT_TRUE(s.showsLabel(progressIn(language, skipped))) << code.toStdString();
        if (code == "de")
            keepScreenshot(s.desktop, "inspector-checklist-de.png");
        else
            keepScreenshot(s.desktop, "inspector-checklist-ar.png");

        const auto sameRow = s.window->waitFor("check box", "Taxi rufen");
        ASSERT_TRUE(sameRow);
        const auto again = sameRow->screenExtents();
        ASSERT_TRUE(again);
        s.desktop.input().click(again->center(), MouseButton::right);
        const auto includeMenu =
            s.application->waitFor("menu item", textIn(language, "Include this step"));
        ASSERT_TRUE(includeMenu);
        const auto includeAt = includeMenu->screenExtents();
        ASSERT_TRUE(includeAt);
        s.desktop.input().click(includeAt->center());
        EXPECT_TRUE(s.showsLabel(progressIn(language, items))) << code.toStdString();
        s.end();
    }
}

// A reader of a language with long words opens a note and a checklist captured from the
// calculator: in the panel beside the list the kind's title reads whole beside its two buttons,
// and the application's name stands whole after its icon.
TEST(DetailsJourney, theHeaderAndTheDetailsReadWholeInLongLanguages)
{
    for (const auto& [code, language] : {std::pair{QStringLiteral("en"), AppLanguage::en},
                                         std::pair{QStringLiteral("id"), AppLanguage::id},
                                         std::pair{QStringLiteral("de"), AppLanguage::de}}) {
        SCOPED_TRACE(code.toStdString());
        const QList<Continuation> cues{
            cueAtApplication("org.gnome.Calculator", "Calculator",
                             ContinuationPayload::note("Call the bank"), 6),
            cueAtApplication("org.gnome.Calculator", "Calculator",
                             ContinuationPayload::checklist({step("Passport"), step("Charger")}),
                             5),
        };
        Session s;
        ASSERT_TRUE(s.start(cues, code));
        for (const Continuation& cue : cues) {
            ASSERT_TRUE(s.show(cue.id)) << s.pinwell->logTail();
            const QString title = textIn(language, cueKindTitle(cue.payload));
            ASSERT_TRUE(waitShowing(*s.window, "label", title)) << title.toStdString();
            ASSERT_TRUE(waitShowing(*s.window, "label", "Calculator"));
            // Each inspector's header: title, then the menu, then the close button, apart.
            const QList<AtspiNode> titles = s.window->findAll("label", title);
            const QList<AtspiNode> menus =
                s.window->findAll("button menu", textIn(language, "Cue actions"));
            const QList<AtspiNode> closes =
                s.window->findAll("push button", textIn(language, "Close inspector"));
            ASSERT_FALSE(titles.isEmpty());
            ASSERT_EQ(menus.size(), closes.size());
            const auto window = s.window->screenExtents();
            ASSERT_TRUE(window);
            for (const AtspiNode& close : closes) {
                const auto at = close.screenExtents();
                ASSERT_TRUE(at);
                EXPECT_TRUE(window->contains(*at)) << "the close button is pushed out";
            }
            keepScreenshot(s.desktop, QStringLiteral("inspector-%1-%2.png")
                                          .arg(cue.payload.as<ContinuationPayload::Note>()
                                                   ? QStringLiteral("note")
                                                   : QStringLiteral("checklist"),
                                               code));
        }
        s.end();
    }
}

// A screen reader meets each step of the inspector's checklist as a check box, checked while the
// step is done, and ticks one through its toggle action: the step is saved done and reads checked.
TEST(DetailsJourney, eachStepIsReadAsACheckBoxWithItsCheckedState)
{
    const QList<ChecklistItem> items{step("Pack the tent", true), step("Check the weather")};
    const Continuation list = cueAt(ContinuationPayload::checklist(items), 5);
    Session s;
    ASSERT_TRUE(s.start({list}));
    ASSERT_TRUE(s.show(list.id)) << s.pinwell->logTail();
    const auto done = s.window->waitFor("check box", "Pack the tent");
    const auto open = s.window->find("check box", "Check the weather");
    ASSERT_TRUE(done && open) << "the steps are not check boxes\n" << s.pinwell->logTail();
    EXPECT_TRUE(done->has(AtspiState::checked));
    EXPECT_FALSE(open->has(AtspiState::checked));
    EXPECT_TRUE(open->description().startsWith("Not complete"))
        << open->description().toStdString();

    ASSERT_TRUE(open->press());
    EXPECT_TRUE(waitUntil([&] {
        const auto stored = storedCue(s.desktop.home(), list.id);
        return stored &&
               QJsonDocument(*stored).toJson(QJsonDocument::Compact).count("\"isComplete\":true") ==
                   2;
    })) << "the step was not saved done\n"
        << s.pinwell->logTail();
    EXPECT_TRUE(waitUntil([&] {
        const auto ticked = s.window->find("check box", "Check the weather");
        return ticked && ticked->has(AtspiState::checked);
    })) << "the ticked step does not read checked";
    keepScreenshot(s.desktop, "inspector-checklist-ticked.png");
    s.end();
}

// A checklist that was done is used again from the inspector's menu: the pill opens its composer
// as a checklist holding the same steps, none of them ticked, in the person's language.
TEST(DetailsJourney, aDoneChecklistIsUsedAgainInThePillsComposer)
{
    for (const auto& [code, language] : {std::pair{QStringLiteral("en"), AppLanguage::en},
                                         std::pair{QStringLiteral("ar"), AppLanguage::ar}}) {
        SCOPED_TRACE(code.toStdString());
        Continuation list = cueAt(ContinuationPayload::checklist({step("Pack the tent", true),
                                                                  step("Check the weather", true)}),
                                  60);
        list.completedAt = QDateTime::currentDateTimeUtc().addSecs(-30 * 60);
        Session s;
        ASSERT_TRUE(s.start({list}, code == "en" ? QString() : code));
        ASSERT_TRUE(s.show(list.id)) << s.pinwell->logTail();
        const auto actions = s.menuButton(textIn(language, "Cue actions"));
        const auto actionsAt = actions ? actions->screenExtents() : std::nullopt;
        ASSERT_TRUE(actionsAt) << s.pinwell->logTail();
        s.desktop.input().click(actionsAt->center());
        const auto again =
            waitShowing(*s.application, "menu item", textIn(language, "Use checklist again"));
        const auto againAt = again ? again->screenExtents() : std::nullopt;
        ASSERT_TRUE(againAt) << s.pinwell->logTail();
        s.desktop.input().click(againAt->center());

        QStringList steps;
        const bool shown = waitUntil([&] {
            steps.clear();
            for (const AtspiNode& field :
                 s.application->findAll("text", textIn(language, "Checklist step")))
                if (field.has(AtspiState::showing) && !field.text().isEmpty())
                    steps.append(field.text());
            return steps.size() == 2;
        });
        EXPECT_TRUE(shown) << steps.join(" | ").toStdString() << "\n" << s.pinwell->logTail();
        EXPECT_EQ(steps, (QStringList{"Pack the tent", "Check the weather"}));
        e2e::keepScreenshot([&] { return settledScreen(s.desktop, QRect(960 - 420, 0, 840, 360)); },
                            "composer-checklist-again" + (code == "en" ? QString() : "-" + code) +
                                ".png");
        s.end();
    }
}

namespace {

QByteArray everyDataFile(const PinwellHome& home)
{
    QByteArray all;
    QDirIterator files(home.dataFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        all += PinwellHome::read(files.next());
    return all;
}

// Clicks the card at the top left of the dashboard's grid.
bool clickFirstCard(Session& s)
{
    const auto grid = s.window->waitFor("list");
    const auto area = grid ? grid->screenExtents() : std::nullopt;
    if (!area)
        return false;
    s.desktop.input().click(area->topLeft() + QPoint(80, 80));
    return true;
}

} // namespace

// Journey 6: cues deleted from the inspector's menu wait in Recently Deleted, where the
// inspector's recovery footer restores one and deletes the other for good.
TEST(DetailsJourney, recentlyDeletedIsRestoredOrDeletedForGood)
{
    const Continuation kept = cueAt(ContinuationPayload::note("Bring it back"), 5);
    const Continuation gone = cueAt(ContinuationPayload::note("Gone for good"), 4);
    Session s;
    ASSERT_TRUE(s.start({kept, gone}));
    for (const Continuation& cue : {kept, gone}) {
        ASSERT_TRUE(s.show(cue.id)) << s.pinwell->logTail();
        ASSERT_TRUE(s.chooseAction("Delete cue")) << s.pinwell->logTail();
        ASSERT_TRUE(waitUntil([&] { return !storedCue(s.desktop.home(), cue.id); }));
    }
    // Closing the inspector hid the information beside the list: it is shown again.
    const auto information = s.window->waitFor("push button", "Show information");
    ASSERT_TRUE(information && information->press()) << s.pinwell->logTail();
    const auto recovery = s.window->waitFor("push button", "Recently Deleted, 2");
    const auto recoveryAt = recovery ? recovery->screenExtents() : std::nullopt;
    ASSERT_TRUE(recoveryAt) << s.pinwell->logTail();
    s.desktop.input().click(recoveryAt->center());
    ASSERT_TRUE(s.window->waitFor("label", "2 cues"));
    ASSERT_TRUE(clickFirstCard(s));
    const auto restore = s.button("Restore");
    ASSERT_TRUE(restore) << s.pinwell->logTail();
    keepScreenshot(s.desktop, "inspector-recently-deleted.png");
    // The newest deletion comes first. Restore is clicked with the pointer, as a person does:
    // two clicks on the same spot in quick succession would be a double click.
    const auto restoreAt = restore->screenExtents();
    ASSERT_TRUE(restoreAt);
    s.desktop.input().click(restoreAt->center());
    ASSERT_TRUE(waitUntil([&] { return storedCue(s.desktop.home(), gone.id).has_value(); }))
        << s.pinwell->logTail();
    ASSERT_TRUE(s.button("Recently Deleted, 1")) << s.pinwell->logTail();

    ASSERT_TRUE(clickFirstCard(s));
    ASSERT_TRUE(s.press("Delete permanently"));
    const auto confirmation = s.application->waitForWindow("Delete this cue permanently?");
    ASSERT_TRUE(confirmation) << s.pinwell->logTail();
    const auto confirm = confirmation->waitFor("push button", "Delete permanently");
    ASSERT_TRUE(confirm && confirm->press());
    EXPECT_TRUE(waitUntil([&] {
        return !everyDataFile(s.desktop.home()).contains("Bring it back");
    })) << s.pinwell->logTail();
    s.end();
}

namespace {

// A picture left as a file cue, then renamed, so that the cue's reference is lost.
struct RenamedFile {
    QString folder = QDir::tempPath() + QStringLiteral("/pinwell-details-") +
                     QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString original = folder + QStringLiteral("/budget.png");
    QString renamed = folder + QStringLiteral("/budget-final.png");
    std::optional<Continuation> cue;

    RenamedFile()
    {
        QDir().mkpath(folder);
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        platform::LinuxFileBookmarks files;
        if (!picture.save(original))
            return;
        const auto bookmark =
            FileBookmarkService::makeBookmark(QUrl::fromLocalFile(original), files);
        if (bookmark.isOk())
            cue = cueAt(ContinuationPayload::file("budget.png", original, bookmark.value()), 5);
    }
    ~RenamedFile() { QDir(folder).removeRecursively(); }
    bool rename() const { return QFile::rename(original, renamed); }
};

// Confirms "Replace reference" in the question that follows a chosen file, and waits until the
// cue file holds the new path.
::testing::AssertionResult replaceReference(Session& s, const RenamedFile& file)
{
    const auto alert = s.application->waitForWindow("Use this file instead?");
    if (!alert)
        return ::testing::AssertionFailure() << "no question\n" << s.pinwell->logTail();
    if (!alert->waitFor("label",
                        QStringLiteral("\u2068budget.png\u2069 → \u2068budget-final.png\u2069")))
        return ::testing::AssertionFailure() << "the question names other files";
    const auto replace = alert->waitFor("push button", "Replace reference");
    if (!replace || !replace->press())
        return ::testing::AssertionFailure() << "no Replace reference";
    const bool saved = waitUntil([&] {
        const auto stored = storedCue(s.desktop.home(), file.cue->id);
        return stored && stored->value("payload").toObject().value("file").toObject().value(
                             "originalPath") == file.renamed;
    });
    return saved ? ::testing::AssertionSuccess()
                 : ::testing::AssertionFailure() << "the new path was not stored\n"
                                                 << s.pinwell->logTail();
}

} // namespace

// Journey 2: a file renamed after it was left: "Locate original file…", the new name chosen and
// "Replace reference" confirmed; the cue file holds the new path and Open File opens it.
TEST(DetailsJourney, aRenamedFileIsLocatedAgain)
{
    Session s;
    const RenamedFile file;
    ASSERT_TRUE(file.cue);
    ASSERT_TRUE(s.start({*file.cue}));
    ASSERT_TRUE(file.rename());
    ASSERT_TRUE(s.show(file.cue->id)) << s.pinwell->logTail();
    ASSERT_TRUE(s.button("Locate original file…")) << s.pinwell->logTail();
    keepScreenshot(s.desktop, "inspector-file.png");
    ASSERT_TRUE(s.press("Locate original file…")) << s.pinwell->logTail();
    const auto picker = s.application->waitForWindow("Locate original file…");
    ASSERT_TRUE(picker) << s.pinwell->logTail();
    const auto name = picker->waitFor("text");
    ASSERT_TRUE(name && name->setText(file.renamed));
    const auto choose = picker->waitFor("push button", "Choose file");
    ASSERT_TRUE(choose && choose->press());
    ASSERT_TRUE(replaceReference(s, file));
    ASSERT_TRUE(s.press("Open File"));
    const auto failed = [&] {
        for (const AtspiNode& label : s.window->findAll("label"))
            if (label.text().startsWith("Pinwell could not open"))
                return true;
        return false;
    };
    EXPECT_FALSE(waitUntil(failed, 2s)) << "the new reference opens";
    s.end();
}

// On a desktop whose portal offers a file chooser, "Locate original file…" is that chooser,
// asked for one file for the details window; the file chosen there is the one the question
// offers and the cue keeps. Qt's own dialog never opens.
TEST(DetailsJourney, aRenamedFileIsLocatedInTheDesktopsChooser)
{
    Session s;
    const RenamedFile file;
    ASSERT_TRUE(file.cue);
    ASSERT_TRUE(s.start({*file.cue}));
    test::StandInPortal portal(4, s.desktop.busAddress());
    portal.answer = {{0u, {QUrl::fromLocalFile(file.renamed).toString()}}};
    ASSERT_TRUE(portal.arrive());
    ASSERT_TRUE(file.rename());
    ASSERT_TRUE(s.show(file.cue->id)) << s.pinwell->logTail();
    ASSERT_TRUE(s.press("Locate original file…")) << s.pinwell->logTail();
    ASSERT_TRUE(replaceReference(s, file))
        << "the portal was asked " << portal.asked.size() << " times";
    ASSERT_EQ(portal.asked.size(), 1);
    const auto& asked = portal.asked.first();
    EXPECT_EQ(asked.title, QString("Locate original file…"));
    EXPECT_FALSE(asked.options.value("multiple").toBool());
    EXPECT_FALSE(asked.options.value("directory").toBool());
    EXPECT_TRUE(asked.parentWindow.startsWith("x11:")) << asked.parentWindow.toStdString();
    const QList<AtspiNode> windows = s.application->children();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](const AtspiNode& window) {
        return window.name() == QStringLiteral("Locate original file…");
    })) << "Qt's own dialog opened";
    s.end();
}

// Journey 1: image files show their pictures in the inspector, and Preview opens the preview
// window on the file.
TEST(DetailsJourney, imageFilesShowTheirPicturesAndPreview)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/pinwell-details-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(QDir().mkpath(folder));
    platform::LinuxFileBookmarks files;
    QList<FileAttachment> attachments;
    for (const auto& [name, color] : {std::pair{QStringLiteral("red.png"), Qt::red},
                                      std::pair{QStringLiteral("blue.png"), Qt::blue}}) {
        QImage picture(200, 200, QImage::Format_RGB32);
        picture.fill(color);
        const QString path = folder + QLatin1Char('/') + name;
        ASSERT_TRUE(picture.save(path));
        const auto bookmark = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(path), files);
        ASSERT_TRUE(bookmark.isOk());
        attachments.append(FileAttachment{QUuid::createUuid(), name, path, bookmark.value()});
    }
    Continuation cue =
        cueAt(ContinuationPayload::file(attachments[0].displayName, attachments[0].originalPath,
                                        attachments[0].bookmarkData),
              5);
    cue.additionalFileAttachments = QList<FileAttachment>{attachments[1]};
    Session s;
    ASSERT_TRUE(s.start({cue}));
    ASSERT_TRUE(s.show(cue.id)) << s.pinwell->logTail();
    ASSERT_TRUE(s.showsLabel("2 attachments")) << s.pinwell->logTail();
    const auto redShown = [&] {
        const QImage screen = s.desktop.capture();
        for (int y = 0; y < screen.height(); y += 4)
            for (int x = 0; x < screen.width(); x += 4)
                if (screen.pixelColor(x, y) == QColor(Qt::red))
                    return true;
        return false;
    };
    EXPECT_TRUE(waitUntil(redShown)) << "the picture of red.png is on screen";
    keepScreenshot(s.desktop, "inspector-files.png");
    const auto previews = s.window->findAll("push button", "Preview");
    ASSERT_FALSE(previews.isEmpty()) << s.pinwell->logTail();
    ASSERT_TRUE(previews.first().press());
    EXPECT_TRUE(s.application->waitForWindow("red.png")) << s.pinwell->logTail();
    s.end();
    QDir(folder).removeRecursively();
}

namespace {

// A picture with detail, as a web page's hero image: bright bands and dark bands.
QByteArray bandedPicture()
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 245));
    for (int x = 0; x < image.width(); x += 64)
        for (int y = 0; y < image.height(); ++y)
            for (int dx = 0; dx < 32; ++dx)
                image.setPixelColor(x + dx, y, QColor(30, 70, 170));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pixels of a row that lie strictly between their two neighbours: the soft slope a blur makes of
// a band's edge, where a sharp picture has flat runs and steps.
int slopesIn(const QImage& area)
{
    int count = 0;
    for (int y = 0; y < area.height(); y += 8)
        for (int x = 1; x < area.width() - 1; ++x) {
            const int left = qGray(area.pixel(x - 1, y));
            const int grey = qGray(area.pixel(x, y));
            const int right = qGray(area.pixel(x + 1, y));
            if (std::min(left, right) < grey && grey < std::max(left, right))
                ++count;
        }
    return count;
}

double meanGrey(const QImage& area)
{
    double sum = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            sum += qGray(area.pixel(x, y));
    return sum / std::max(1, area.width() * area.height());
}

int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
    return count;
}

} // namespace

// The dashboard's grid: a link card's picture is sharp at rest; under the pointer it blurs and
// darkens under the page's title; once the pointer leaves, the blur clears and the card is as it
// was. Beside it, an image file's card shows the file's picture, and notes and checklists their
// first lines.
TEST(DetailsJourney, aLinkCardBlursUnderThePointerAndClearsAfter)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/pinwell-cards-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(QDir().mkpath(folder));
    platform::LinuxFileBookmarks files;
    QImage photo(480, 320, QImage::Format_RGB32);
    photo.fill(QColor(220, 120, 40));
    QPainter(&photo).fillRect(0, 200, 480, 120, QColor(60, 130, 70));
    const QString photoPath = folder + QStringLiteral("/harbour.png");
    ASSERT_TRUE(photo.save(photoPath));
    const auto bookmark = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(photoPath), files);
    ASSERT_TRUE(bookmark.isOk());

    Continuation link =
        cueAt(ContinuationPayload::link(QStringLiteral("https://news.example.com/pricing")), 1);
    const QList<Continuation> cues = {
        link,
        cueAt(ContinuationPayload::file(QStringLiteral("harbour.png"), photoPath, bookmark.value()),
              2),
        cueAt(ContinuationPayload::note(
                  QStringLiteral("Ask Mara about the pricing table before Thursday's review")),
              3),
        cueAt(ContinuationPayload::checklist({step("Draft the outline", true),
                                              step("Collect the figures"), step("Send it round")}),
              4)};
    Session s;
    ASSERT_TRUE(s.desktop.start());
    writeFinishedOnboarding(s.desktop.home());
    writeCueFile(s.desktop.home(), cues);
    LinkPreviewSnapshot snapshot;
    snapshot.cueID = link.id;
    snapshot.originalURL = link.payload.as<ContinuationPayload::Link>()->url;
    snapshot.capturedAt = QDateTime::currentDateTimeUtc();
    snapshot.host = QStringLiteral("news.example.com");
    snapshot.title = QStringLiteral("Pricing, explained");
    snapshot.siteName = QStringLiteral("Example News");
    snapshot.image = bandedPicture();
    ASSERT_TRUE(LinkPreviewFolder(s.desktop.home().dataFolder() + QStringLiteral("/LinkPreviews"))
                    .save(snapshot)
                    .isOk());
    s.pinwell = &s.desktop.launchPinwell();
    ASSERT_TRUE(waitFor<QRect>([&] { return s.desktop.trayIcon(s.pinwell->pid()); }));
    s.application = s.desktop.accessibility().waitForApplication(s.pinwell->pid());
    ASSERT_TRUE(s.application);
    ASSERT_EQ(s.desktop.runPinwell({"pinwell://library"}).end, ProcessEnd::exited(0));
    s.window = s.application->waitForWindow(s.dashboardTitle);
    ASSERT_TRUE(s.window) << s.pinwell->logTail();
    const auto grid = s.window->find("list");
    const auto gridArea = grid ? grid->screenExtents() : std::nullopt;
    ASSERT_TRUE(gridArea) << s.pinwell->logTail();

    // The middle of the first card's picture: the grid's margins and the card's inset lie
    // before it; every card is at least 230 points wide and its picture 213 high.
    const QRect picture(gridArea->topLeft() + QPoint(28 + 20, 24 + 60), QSize(180, 110));
    const auto bandsShown = [&] { return meanGrey(s.desktop.capture(picture)) > 100; };
    ASSERT_TRUE(waitUntil(bandsShown)) << "the link's picture is on its card";
    // Away from the cards, on the sidebar's edge.
    const QPoint away = gridArea->topLeft() + QPoint(-40, gridArea->height() - 20);
    s.desktop.input().movePointer(away);
    // The picture fades in, and the card it was under the pointer fades out: the card's look at
    // rest is the one that stays.
    const QImage rest = stillScreen(s.desktop, picture, std::chrono::milliseconds(600));
    keepScreenshot(s.desktop, "dashboard-grid-cards.png");

    // The note card's footer shows its source badge: the note glyph, light on the dark tile,
    // 8 points in from the tile's leading and bottom edges; the badge's label begins the card's
    // accessible description.
    std::optional<QRect> noteCell;
    for (const AtspiNode& card : grid->findAll("list item"))
        if (card.description() == QStringLiteral("Note. Opens the full cue in Details"))
            noteCell = card.screenExtents();
    ASSERT_TRUE(noteCell) << "a card described by its source badge";
    const int cardWidth = noteCell->width() - 16;
    const int tileBottom = noteCell->top() + 8 + int(cardWidth / 1.08);
    const QRect badge(noteCell->left() + 8 + 8, tileBottom - 29, 24, 24);
    const QRect besideBadge = badge.translated(40, 0);
    const auto brightest = [](const QImage& area) {
        int high = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                high = std::max(high, qGray(area.pixel(x, y)));
        return high;
    };
    EXPECT_GT(brightest(s.desktop.capture(badge)), 180) << "the note glyph is drawn";
    EXPECT_LT(brightest(s.desktop.capture(besideBadge)), 60) << "and nothing beside it";

    s.desktop.input().movePointer(picture.center());
    const auto hoverLook = [&] {
        return meanGrey(s.desktop.capture(picture)) < meanGrey(rest) * 0.6;
    };
    ASSERT_TRUE(waitUntil(hoverLook)) << "the card takes its hover look";
    const QImage hovered = stillScreen(s.desktop, picture, std::chrono::milliseconds(600));
    // Above the title, where only the picture shows through the scrim.
    const QRect aboveTitle(0, 0, picture.width(), 20);
    EXPECT_GT(slopesIn(hovered.copy(aboveTitle)), slopesIn(rest.copy(aboveTitle)) + 30)
        << "the picture is blurred";
    EXPECT_GT(differingPixels(hovered, rest), picture.width() * picture.height() / 2);
    keepScreenshot(s.desktop, "dashboard-grid-link-hover.png");

    s.desktop.input().movePointer(away);
    const auto cleared = [&] {
        return differingPixels(s.desktop.capture(picture), rest) <
               picture.width() * picture.height() / 100;
    };
    EXPECT_TRUE(waitUntil(cleared)) << "the blur clears once the pointer has gone";
    s.end();
    QDir(folder).removeRecursively();
}

namespace {

// The card of the grid whose accessible name holds `text`, right-clicked, and "Details" chosen
// from its menu: the details sheet that opens, titled `kindTitle`, once it has its full size.
// The grid moves its cards when a sheet goes: a click that came while they moved opened
// another cue's sheet, which the person closes before trying again.
std::optional<AtspiNode> openDetailsSheet(Session& s, AppLanguage language, const QString& text,
                                          const QString& kindTitle)
{
    const QString title = textIn(language, QStringLiteral("Cue details"));
    const QString details = textIn(language, QStringLiteral("Details"));
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::optional<QRect> card;
        QStringList seen;
        // The grid's card: the window also holds the table's rows, hidden behind it.
        waitUntil([&] {
            seen.clear();
            for (const AtspiNode& item : s.window->findAll("list item")) {
                seen << item.name();
                if (!card && item.name().contains(text) && item.has(AtspiState::showing))
                    card = settledExtents(item);
            }
            return card.has_value();
        });
        if (!card) {
            ADD_FAILURE() << "no card holds \"" << text.toStdString()
                          << "\"; the cards: " << seen.join(" | ").toStdString();
            return std::nullopt;
        }
        std::optional<QRect> place;
        for (const auto wait : {3s, 5s, 10s}) {
            s.desktop.input().click(card->center(), MouseButton::right);
            const auto entry = waitShowing(*s.application, "menu item", details, wait);
            if ((place = entry ? settledExtents(*entry) : std::nullopt))
                break;
        }
        if (!place) {
            ADD_FAILURE() << "the card's menu offers no \"" << details.toStdString() << "\"";
            return std::nullopt;
        }
        s.desktop.input().click(place->center());
        const auto sheet = s.application->waitForWindow(title);
        if (!sheet)
            return std::nullopt;
        if (waitShowing(*sheet, "label", kindTitle, 3s)) {
            waitUntil([&] {
                const auto at = settledExtents(*sheet);
                return at && at->width() >= 520 && at->height() >= 420;
            });
            return sheet;
        }
        waitUntil([&] { return sheet->has(AtspiState::active); });
        s.desktop.input().pressChord("Escape");
        waitUntil([&] { return !s.application->waitForWindow(title, 200ms); });
    }
    ADD_FAILURE() << "the sheet of \"" << text.toStdString() << "\" did not open";
    return std::nullopt;
}

// What a person can act on in the sheet: its buttons, menu buttons and checklist steps that
// are on screen, each with where it is.
QList<std::pair<AtspiNode, QRect>> actionsIn(const AtspiNode& sheet)
{
    QList<std::pair<AtspiNode, QRect>> found;
    for (const QString role : {"push button", "button menu", "check box"})
        for (const AtspiNode& node : sheet.findAll(role))
            if (node.has(AtspiState::showing))
                if (const auto at = node.screenExtents(); at && !at->isEmpty())
                    found.append({node, *at});
    return found;
}

} // namespace

// The details sheet of a note, a checklist, a link and a file, in English and in Arabic: every
// action stands whole in sight. The close button, Done and Do Later stand inside the sheet, and
// the footer is Done's row with 20 pixels above and below it. The actions of the content show
// whole between the two dividers when the sheet opens (the steps, Open Link and Copy Link, the
// file's four buttons); one that the content has no room for lies wholly below, never cut by
// the footer, and a turn of the wheel over the content brings it whole into sight.
TEST(DetailsJourney, everyActionOfTheDetailsSheetIsInSight)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/pinwell-sheet-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/quarterly-budget.txt");
    PinwellHome::write(path, "Rent, power, water\n");
    platform::LinuxFileBookmarks files;
    const auto bookmark = FileBookmarkService::makeBookmark(QUrl::fromLocalFile(path), files);
    ASSERT_TRUE(bookmark.isOk());
    struct Sheet {
        Continuation cue;
        QString card;            // what its card's name holds
        QStringList inSightOpen; // the content's actions that show whole at once
    };
    const QList<ChecklistItem> steps{step("Pack the tent"), step("Check the weather"),
                                     step("Fill the water bottles")};
    const QList<Sheet> sheets{
        {cueAt(ContinuationPayload::note("Call the printer shop about the posters"), 8),
         "Call the printer shop",
         {}},
        {cueAt(ContinuationPayload::checklist(steps), 7),
         "Pack the tent",
         {"Pack the tent", "Check the weather", "Fill the water bottles"}},
        {cueAt(ContinuationPayload::link("https://garden.example/soil/planting-guide.html"), 6),
         "garden.example",
         {"Open Link", "Copy Link"}},
        {cueAt(ContinuationPayload::file("quarterly-budget.txt", path, bookmark.value()), 5),
         "quarterly-budget.txt",
         {"Preview", "Locate original file…", "Open File", "Show in Folder"}},
    };
    QList<Continuation> cues;
    for (const Sheet& sheet : sheets)
        cues.append(sheet.cue);
    for (const auto& [code, language] : {std::pair{QString(), AppLanguage::en},
                                         std::pair{QStringLiteral("ar"), AppLanguage::ar}}) {
        SCOPED_TRACE(code.isEmpty() ? "en" : code.toStdString());
        const QString title = textIn(language, QStringLiteral("Cue details"));
        const QString done = textIn(language, QStringLiteral("Done"));
        // The header's close button and the footer's two stand outside the content.
        const QStringList framing{textIn(language, QStringLiteral("Close details")), done,
                                  textIn(language, QStringLiteral("Do Later"))};
        Session s;
        ASSERT_TRUE(s.start(cues, code));
        ASSERT_TRUE(s.openDashboard()) << s.pinwell->logTail();
        for (qsizetype i = 0; i < sheets.size(); ++i) {
            SCOPED_TRACE(sheets[i].card.toStdString());
            const auto sheet = openDetailsSheet(
                s, language, sheets[i].card, textIn(language, cueKindTitle(sheets[i].cue.payload)));
            ASSERT_TRUE(sheet) << s.pinwell->logTail();
            const auto doneButton = waitShowing(*sheet, "push button", done);
            const auto sheetAt = settledExtents(*sheet);
            ASSERT_TRUE(doneButton && sheetAt) << s.pinwell->logTail();
            const auto doneAt = settledExtents(*doneButton);
            ASSERT_TRUE(doneAt);
            // The content: what shows of it between the header's divider and the footer's.
            const QList<AtspiNode> dividers = sheet->findAll("separator");
            ASSERT_EQ(dividers.size(), 2) << "a divider under the header and one over the footer";
            const auto underHeader = dividers[0].screenExtents();
            const auto overFooter = dividers[1].screenExtents();
            ASSERT_TRUE(underHeader && overFooter);
            const QRect content(QPoint(sheetAt->left(), underHeader->bottom() + 1),
                                QPoint(sheetAt->right(), overFooter->top() - 1));
            s.desktop.input().movePointer(QPoint(1, 1));
            e2e::keepScreenshot(
                [&] { return settledScreen(s.desktop, *sheetAt); },
                QStringLiteral("details-sheet-%1-%2.png")
                    .arg(QString::number(i), code.isEmpty() ? QStringLiteral("en") : code));

            EXPECT_EQ(sheetAt->bottom() - doneAt->bottom(), 20)
                << "the footer's padding under Done";
            EXPECT_EQ(doneAt->top() - overFooter->bottom(), 20 + 1)
                << "the footer's padding over Done, under its divider";
            const QList<std::pair<AtspiNode, QRect>> actions = actionsIn(*sheet);
            QStringList shown;
            QList<AtspiNode> below;
            for (const auto& [node, at] : actions) {
                SCOPED_TRACE(node.describe().toStdString());
                EXPECT_TRUE(sheetAt->contains(at)) << "past the sheet's edge";
                if (framing.contains(node.name()))
                    continue;
                if (content.contains(at))
                    shown.append(node.name());
                else if (at.top() > content.bottom())
                    below.append(node);
                else
                    ADD_FAILURE() << "cut by the edge of the content";
            }
            for (const QString& english : sheets[i].inSightOpen) {
                EXPECT_TRUE(shown.contains(textIn(language, english)))
                    << english.toStdString() << " is not in sight";
            }
            QStringList names;
            for (const auto& [node, at] : actions)
                names.append(node.name());
            for (const QString& name : framing)
                EXPECT_TRUE(names.contains(name)) << name.toStdString() << " is not in sight";
            if (!below.isEmpty()) {
                s.desktop.input().scroll(content.center(), -10);
                for (const AtspiNode& node : below) {
                    SCOPED_TRACE(node.describe().toStdString());
                    EXPECT_TRUE(waitUntil([&] {
                        const auto at = node.screenExtents();
                        return at && content.contains(*at);
                    })) << "not brought into sight by the wheel";
                }
            }
            ASSERT_TRUE(waitUntil([&] { return sheet->has(AtspiState::active); }));
            s.desktop.input().pressChord("Escape");
            ASSERT_TRUE(waitUntil([&] { return !s.application->waitForWindow(title, 200ms); }))
                << "Escape closes the sheet";
        }
        s.end();
    }
    QDir(folder).removeRecursively();
}
