// The composer in the pill: a person opens it by hovering the pill or with the capture hot key,
// leaves a note with Return, and dismisses it with Escape; with the pill switched off the hot key
// still brings the composer, and paused the program shows no pill at all.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QString noteField = QStringLiteral("What should be here when you come back?");

std::optional<QJsonObject> storedNote(const pinwell::e2e::PinwellHome& home, const QString& text)
{
    const std::optional<QJsonArray> cues = storedCues(home);
    if (!cues)
        return std::nullopt;
    for (const QJsonValue& cue : *cues)
        if (cue.toObject().value("payload").toObject().value("note").toObject().value("text") ==
            text)
            return cue.toObject();
    for (const QJsonValue& cue : *cues)
        if (QJsonDocument(cue.toObject()).toJson().contains(text.toUtf8()))
            return cue.toObject();
    return std::nullopt;
}

// A desktop with the program started after getting started, one cue stored, and a terminal in
// front.
struct PillSession {
    explicit PillSession(std::function<void(pinwell::platform::UserDefaults&)> settings = {})
    {
        started = desktop.start({.compositor = Compositor::xcompmgr});
        if (!started)
            return;
        writeFinishedOnboarding(desktop.home());
        if (settings)
            settings(*pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile()));
        writeCues(desktop.home(), 1);
        paintDesktop(desktop.x());
        pinwell = &desktop.launchPinwell();
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        started = application &&
                  waitUntil([&] { return snapshotCues(desktop.home()).has_value(); }) &&
                  desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes") != 0;
    }

    QList<QRect> pills() { return pillsOf(desktop.x(), pinwell->pid()); }

    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    bool started = false;
};

} // namespace

TEST(PillComposerJourney, hoveringThePillOpensTheComposerAndReturnLeavesTheNote)
{
    PillSession s;
    ASSERT_TRUE(s.started) << (s.pinwell ? s.pinwell->logTail().toStdString() : "");
    QList<QRect> pills;
    ASSERT_TRUE(waitUntil([&] { return (pills = s.pills()).size() == 1; }, 15s));
    const QRect pill = pills.first();
    ASSERT_TRUE(waitUntil([&] { return showsDetail(s.desktop.capture(), pill); }, 5s));

    s.desktop.input().movePointer(QPoint(pill.center().x(), 12));
    const auto field = s.application->waitFor("text", noteField);
    ASSERT_TRUE(field) << "hovering the pill did not open the composer\n" << s.pinwell->logTail();
    // The pill grows to its full size before the field sits where it will stay.
    std::optional<QRect> extents;
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QRect> previous = extents;
        extents = field->screenExtents();
        return extents && !extents->isEmpty() && extents == previous;
    }));
    s.desktop.input().click(extents->center());
    ASSERT_TRUE(s.desktop.input().type("Buy milk"));
    ASSERT_TRUE(waitUntil([&] { return field->text() == "Buy milk"; }));
    const QRect around(pill.center().x() - 420, 0, 840, 260);
    QImage still;
    ASSERT_TRUE(waitUntil([&] {
        const QImage previous = still;
        still = s.desktop.capture().copy(around);
        return still == previous;
    }));
    keepScreenshot(still, "pill-composer.png");
    ASSERT_TRUE(s.desktop.input().pressChord("Return"));

    std::optional<QJsonObject> note;
    ASSERT_TRUE(waitUntil([&] {
        return (note = storedNote(s.desktop.home(), "Buy milk")).has_value();
    })) << "the note was not saved\n"
        << s.pinwell->logTail();
    EXPECT_TRUE(
        QJsonDocument(note->value("context").toObject()).toJson().toLower().contains("xterm"));
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("text", noteField); }))
        << "the composer stayed open after the save";
}

TEST(PillComposerJourney, theCaptureHotKeyOpensTheComposerAndEscapeDismissesIt)
{
    PillSession s;
    ASSERT_TRUE(s.started) << (s.pinwell ? s.pinwell->logTail().toStdString() : "");
    ASSERT_TRUE(waitUntil([&] { return s.pills().size() == 1; }, 15s));

    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
    ASSERT_TRUE(s.application->waitFor("text", noteField))
        << "the hot key did not open the composer\n"
        << s.pinwell->logTail();
    ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return !s.application->find("text", noteField); }))
        << "Escape left the composer open";
    EXPECT_EQ(s.pills().size(), 1);
}

// Journey 5: the pill switched off shows no pill; the hot key still opens the composer, on a
// surface that floats a little below the top edge, and once it is dismissed nothing shows again.
TEST(PillComposerJourney, withThePillOffOnlyTheHotKeyBringsTheComposer)
{
    PillSession s([](pinwell::platform::UserDefaults& settings) {
        settings.setBool("preferences.showNotch", false);
    });
    ASSERT_TRUE(s.started) << (s.pinwell ? s.pinwell->logTail().toStdString() : "");
    EXPECT_FALSE(waitUntil([&] { return !s.pills().isEmpty(); }, 2s)) << "a pill shows while off";

    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
    ASSERT_TRUE(s.application->waitFor("text", noteField))
        << "the hot key did not open the composer\n"
        << s.pinwell->logTail();
    QList<QRect> shown;
    EXPECT_TRUE(waitUntil([&] {
        shown = windowsOf(s.desktop.x(), s.pinwell->pid());
        return shown.size() == 1;
    }));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LE(std::abs(shown.first().center().x() - s.desktop.x().screenSize().width() / 2), 2);
    EXPECT_GT(shown.first().top(), 0) << "the composer floats below the top edge";
    ASSERT_TRUE(s.desktop.input().pressChord("Escape"));
    EXPECT_TRUE(waitUntil([&] { return windowsOf(s.desktop.x(), s.pinwell->pid()).isEmpty(); }))
        << "the pill stayed after the composer was dismissed";
}

// Paused, no pill shows, and the capture hot key brings none.
TEST(PillComposerJourney, pausedEveryPillGoes)
{
    PillSession s;
    ASSERT_TRUE(s.started) << (s.pinwell ? s.pinwell->logTail().toStdString() : "");
    ASSERT_TRUE(waitUntil([&] { return s.pills().size() == 1; }, 15s));
    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+P"));
    EXPECT_TRUE(waitUntil([&] { return s.pills().isEmpty(); })) << s.pinwell->logTail();
    ASSERT_TRUE(s.desktop.input().pressChord("Super+Shift+K"));
    EXPECT_FALSE(waitUntil([&] { return !s.pills().isEmpty(); }, 2s))
        << "the hot key brought a pill while paused";
}
