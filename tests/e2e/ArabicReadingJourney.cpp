// A person who reads Arabic meets a link whose address has hyphenated words: in the pill's card,
// on the dashboard and in the details beside it the address reads left to right and whole, and
// the dashboard counts its cues in Arabic words and digits. The screens are kept as pictures
// for a reader when the screenshot tools ask for them (tests/tools/program-screenshots).
#include "AppShellFixtures.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "PinwellPills.h"
#include "ShownNodes.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "tests/support/EnglishLanguage.h"

#include <unistd.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QString address = QStringLiteral("https://example.com/guides/time-zones-and-daylight-saving");
const QRect pillArea(960 - 420, 0, 840, 620);

QString arabic(const QString& english)
{
    return test::lookupIn(AppLanguage::ar, english);
}

// The text a person reads, without the marks that only steer its layout (isolates, joiners).
QString readText(QString text)
{
    for (const char16_t mark : {u'\u2060', u'\u2066', u'\u2069'})
        text.remove(QChar(mark));
    return text;
}

// Whether a label that reads `text` is on screen under `root`.
bool showsLabel(const AtspiNode& root, const QString& text)
{
    for (const AtspiNode& label : root.findAll("label"))
        if (label.has(AtspiState::showing) && readText(label.name()) == text)
            return true;
    return false;
}

// Eleven note cues in a text editor, and the link at the task application, newest.
QList<Continuation> cues()
{
    QList<Continuation> cues;
    for (int i = 0; i < 11; ++i)
        cues.append(cueAtApplication("org.gnome.TextEditor", "Text Editor",
                                     ContinuationPayload::note(QStringLiteral("Note %1").arg(i)),
                                     60 + i));
    cues.append(cueAtApplication("Tasks", "Tasks", ContinuationPayload::link(address), 2));
    for (Continuation& cue : cues)
        cue.id = QUuid::createUuid();
    return cues;
}

TEST(ArabicReadingJourney, aLinkReadsWholeAndTheDashboardCountsInArabic)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.compositor = Compositor::xcompmgr}));
    writeFinishedOnboarding(desktop.home());
    PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode(cues(), {}));
    platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setString("sandbox.language", "ar");
    paintDesktop(desktop.x());
    ServiceProcess& pinwell = desktop.launchPinwell();
    const auto application = desktop.accessibility().waitForApplication(pinwell.pid());
    ASSERT_TRUE(application) << pinwell.logTail();

    // The pill's card for the link, once the task application comes back to the front.
    const quint32 tasks =
        desktop.showApplicationWindow(qint32(getpid()), "tasks", "Tasks", "~/tasks");
    ASSERT_TRUE(tasks);
    ASSERT_TRUE(desktop.showApplicationWindow(qint32(getpid()), "gedit", "Gedit", "todo.txt"));
    ASSERT_TRUE(desktop.activateWindow(tasks));
    const auto face = waitShowing(*application, {}, arabic("Pinwell is ready"), 20s);
    ASSERT_TRUE(face) << pinwell.logTail();
    const auto faceArea = settledExtents(*face);
    ASSERT_TRUE(faceArea);
    desktop.input().movePointer(faceArea->center());
    desktop.input().click(faceArea->center());
    ASSERT_TRUE(waitShowing(*application, "push button", arabic("Done"))) << pinwell.logTail();
    EXPECT_TRUE(waitUntil([&] { return showsLabel(*application, address); }))
        << "the card does not show the address";
    keepScreenshot([&] { return stillScreen(desktop, pillArea); },
                   QStringLiteral("arabic-link-card-pill.png"));
    ASSERT_TRUE(desktop.input().pressChord("Escape"));
    desktop.input().movePointer(QPoint(960, 800));

    // The dashboard: twelve cues, counted with the word that agrees with twelve.
    ASSERT_EQ(desktop.runPinwell({"pinwell://library"}, 60s).end, ProcessEnd::exited(0));
    const auto dashboard = application->waitForWindow(arabic("Pinwell Dashboard"), 30s);
    ASSERT_TRUE(dashboard) << pinwell.logTail();
    test::EnglishLanguage shown;
    shown.store.setSelection(AppLanguage::ar);
    const QString twelve = localizedCueCount(12, shown.store);
    EXPECT_EQ(twelve, QString::fromUtf8("١٢ مذكّرةً"));
    EXPECT_TRUE(waitUntil([&] { return showsLabel(*dashboard, twelve); })) << pinwell.logTail();
    const auto frame = settledExtents(*dashboard);
    ASSERT_TRUE(frame);
    keepScreenshot([&] { return stillScreen(desktop, *frame); },
                   QStringLiteral("arabic-dashboard.png"));

    // The link chosen in the grid: the panel beside it shows the link. The card is clicked where
    // it rests; a click that a busy window let pass is made again, as a person would.
    const auto grid = dashboard->find("list");
    const auto card = grid ? grid->find("list item") : std::nullopt;
    const auto cardArea = card ? settledExtents(*card) : std::nullopt;
    ASSERT_TRUE(cardArea) << pinwell.logTail();
    const auto panelShowsAddress = [&] {
        for (const AtspiNode& label : dashboard->findAll("label"))
            if (label.has(AtspiState::showing) && readText(label.name()) == address &&
                label.screenExtents() && label.screenExtents()->left() < cardArea->left())
                return true;
        return false;
    };
    bool shows = false;
    for (const auto wait : {5s, 10s, 20s}) {
        desktop.input().click(cardArea->center());
        if ((shows = waitUntil(panelShowsAddress, wait)))
            break;
    }
    EXPECT_TRUE(shows) << "the panel does not show the address";
    keepScreenshot([&] { return stillScreen(desktop, *frame); },
                   QStringLiteral("arabic-link-panel.png"));
}

} // namespace
