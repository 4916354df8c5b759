#include "e2e/AppShellFixtures.h"
#include "support/e2e/FileReplacements.h"
#include "support/e2e/PrivateDesktop.h"

#include <QJsonDocument>
#include <csignal>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// The terminal window these journeys keep in front.
quint32 showTerminal(PrivateDesktop& desktop)
{
    return desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
}

// The place the program reads for the terminal in front, as it stores it: learnt from a note
// left there by a first run.
std::optional<PinwellContext> terminalPlace(PrivateDesktop& desktop)
{
    ServiceProcess& pinwell = desktop.launchPinwell();
    if (!waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }) ||
        showTerminal(desktop) == 0 ||
        desktop.runPinwell({"pinwell://leave?text=probe"}).end != ProcessEnd::exited(0))
        return std::nullopt;
    std::optional<QJsonObject> probe;
    if (!waitUntil([&] { return (probe = storedCueHolding(desktop.home(), "probe")).has_value(); }))
        return std::nullopt;
    pinwell.sendSignal(SIGTERM);
    pinwell.waitForEnd(5s);
    auto place = fromJson<PinwellContext>(probe->value("context"), JsonOptions{});
    return place ? std::optional(place.value()) : std::nullopt;
}

Continuation noteAt(const PinwellContext& place, const QString& text, const QDateTime& created)
{
    Continuation cue;
    cue.context = place;
    cue.context.createdAt = created;
    cue.wakeScope = PinWellScope::application;
    cue.contextKey = contextKey(cue.context, PinWellScope::application);
    cue.payload = ContinuationPayload::note(text);
    cue.createdAt = created;
    return cue;
}

int returnedCount(const PinwellHome& home)
{
    int returned = 0;
    for (const QJsonValue& cue : storedCues(home).value_or(QJsonArray()))
        returned += cue.toObject().contains("returnedAt") ? 1 : 0;
    return returned;
}

} // namespace

// A person with many cues starts Pinwell in front of the window where hundreds of them wait.
// They all wake together, and their return is recorded in one write of the cue file, not in one
// rewrite of the whole file per cue while the program hardly answers.
TEST(CrowdedFileJourney, cuesWakingTogetherAtStartAreRecordedInOneWrite)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    const std::optional<PinwellContext> terminal = terminalPlace(desktop);
    ASSERT_TRUE(terminal) << "the terminal's place could not be learnt";

    PinwellContext elsewhere;
    elsewhere.applicationId = QStringLiteral("org.example.Elsewhere");
    elsewhere.applicationName = QStringLiteral("Elsewhere");
    QList<Continuation> cues;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-2);
    for (int i = 0; i < 2000; ++i)
        cues.prepend(noteAt(i % 5 == 0 ? *terminal : elsewhere, QStringLiteral("Cue %1").arg(i),
                            start.addSecs(60 * i)));
    ASSERT_TRUE(PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode(cues, {})));
    ReplacementCounter writes(desktop.home().cueFile());

    ASSERT_NE(showTerminal(desktop), 0U);
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return returnedCount(desktop.home()) == 400; }, 60s))
        << returnedCount(desktop.home()) << " of 400 returns recorded\n"
        << pinwell.logTail();
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(storedCues(desktop.home())->size(), 2000);
    EXPECT_TRUE(pinwell.isRunning());
}

// Five hundred reminders came due while the computer was off: they wake together at the start,
// and their return is recorded in one write.
TEST(CrowdedFileJourney, remindersDueTogetherAreRecordedInOneWrite)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    PinwellContext editor;
    editor.applicationId = QStringLiteral("org.gnome.TextEditor");
    editor.applicationName = QStringLiteral("Text Editor");
    QList<Continuation> cues;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < 500; ++i) {
        Continuation cue = noteAt(editor, QStringLiteral("Call %1").arg(i), now.addDays(-2));
        cue.noteReminderAt = now.addSecs(-3600 - 60 * i);
        cue.reminderTimeZoneID = QStringLiteral("UTC");
        cues.append(cue);
    }
    ASSERT_TRUE(PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode(cues, {})));
    ReplacementCounter writes(desktop.home().cueFile());

    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return returnedCount(desktop.home()) == 500; }, 60s))
        << returnedCount(desktop.home()) << " of 500 returns recorded\n"
        << pinwell.logTail();
    EXPECT_EQ(writes.count(), 1);

    // A note left afterwards does not wait behind a queue of rewrites.
    ASSERT_NE(showTerminal(desktop), 0U);
    ASSERT_EQ(desktop.runPinwell({"pinwell://leave?text=After%20the%20storm"}, 30s).end,
              ProcessEnd::exited(0));
    EXPECT_TRUE(waitUntil([&] {
        return storedCueHolding(desktop.home(), "After the storm").has_value();
    })) << pinwell.logTail();
    EXPECT_EQ(writes.count(), 2);
}

// A cue file merged by hand holds a note and a link with one identifier, both waiting at the
// window in front. Both wake and both stay: recording the return of one never replaces the
// other, and the person is told what was done.
TEST(CrowdedFileJourney, twoCuesWithOneIdentifierBothStay)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    writeFinishedOnboarding(desktop.home());
    const std::optional<PinwellContext> terminal = terminalPlace(desktop);
    ASSERT_TRUE(terminal);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-1);
    Continuation note = noteAt(*terminal, "Answer the landlord", start);
    Continuation link = noteAt(*terminal, "", start.addSecs(60));
    link.payload = ContinuationPayload::link("https://example.com/lease");
    link.id = note.id;
    ASSERT_TRUE(
        PinwellHome::write(desktop.home().cueFile(), ContinuationStore::encode({link, note}, {})));

    ASSERT_NE(showTerminal(desktop), 0U);
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return returnedCount(desktop.home()) == 2; }, 20s))
        << returnedCount(desktop.home()) << " of 2 returns recorded\n"
        << pinwell.logTail();
    const QJsonArray stored = storedCues(desktop.home()).value_or(QJsonArray());
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(storedCueHolding(desktop.home(), "Answer the landlord"));
    EXPECT_TRUE(storedCueHolding(desktop.home(), "https://example.com/lease"));
    EXPECT_NE(stored[0].toObject().value("id"), stored[1].toObject().value("id"));
    EXPECT_TRUE(pinwell.isRunning());
}
