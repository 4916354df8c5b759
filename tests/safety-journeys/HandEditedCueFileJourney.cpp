#include "e2e/AppShellFixtures.h"
#include "support/e2e/PrivateDesktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

// A person's cue file was edited by hand, with escapes as JSON allows: a note that begins with a
// byte order mark written "\ufeff", a cue with a member of that name before "id", and a member of
// the file that a later version wrote. They leave notes from a script, before and after a
// restart: every note is saved, every cue stays readable with its first character, and the
// members this version does not know are still in the file.
TEST(HandEditedCueFileJourney, aCueFileWithEscapesStaysReadableAcrossSavesAndRestarts)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    const QString mark(QChar(0xFEFF));
    const JsonOptions fileJson{JsonDateForm::iso8601Seconds};
    QJsonObject marked =
        toJson(cueAtApplication("org.gnome.TextEditor", "Text Editor",
                                ContinuationPayload::note(mark + "Bring the keys"), 30),
               fileJson);
    marked.insert(mark + "id", "kept by hand");
    const QJsonObject later{{"order", QJsonArray{"a", 2}}};
    const QByteArray file = QJsonDocument(QJsonObject{{"schemaVersion", 1},
                                                      {"continuations", QJsonArray{marked}},
                                                      {"laterVersion", later}})
                                .toJson()
                                .replace("\xef\xbb\xbf", "\\ufeff");
    ASSERT_TRUE(PinwellHome::write(home.cueFile(), file));

    for (const QString& note : {QStringLiteral("Call Anna"), QStringLiteral("Water the plants")}) {
        ServiceProcess& pinwell = desktop.launchPinwell();
        ASSERT_TRUE(waitUntil([&] { return snapshotCues(home).has_value(); })) << pinwell.logTail();
        ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);
        const ProgramRun leave = desktop.runPinwell(
            {"pinwell://leave?text=" + QString::fromLatin1(QUrl::toPercentEncoding(note))}, 30s);
        EXPECT_EQ(leave.end, ProcessEnd::exited(0)) << leave.output;
        EXPECT_TRUE(waitUntil([&] { return storedCueHolding(home, note).has_value(); }))
            << pinwell.logTail();
        pinwell.sendSignal(SIGTERM);
        ASSERT_EQ(pinwell.waitForEnd(10s), ProcessEnd::exited(0)) << pinwell.logTail();
        QFile::remove(home.integrationSnapshot());
    }

    const QByteArray saved = PinwellHome::read(home.cueFile());
    const auto read = ContinuationStore::decode(saved);
    ASSERT_TRUE(read) << saved.toStdString();
    ASSERT_EQ(read.value().cues.size(), 3);
    EXPECT_EQ(read.value().cues[0].payload, ContinuationPayload::note(mark + "Bring the keys"));
    const QJsonObject object = QJsonDocument::fromJson(saved).object();
    EXPECT_EQ(object["continuations"][0][mark + "id"], "kept by hand");
    EXPECT_EQ(object["laterVersion"].toObject(), later);
}

// A later version of the program wrote a cue with members this version does not know, on the
// cue and in its place. The person comes back to that place: the cue wakes (which the program
// records in the cue), and a script marks it done. The cue's members from the later version are
// still in the file, beside what changed.
TEST(HandEditedCueFileJourney, aCueALaterVersionWroteKeepsWhatItHeldWhenItWakesAndIsDone)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    const JsonOptions fileJson{JsonDateForm::iso8601Seconds};
    const Continuation cue = cueAtApplication("debian-xterm", "XTerm",
                                              ContinuationPayload::note("Finish the report"), 30);
    QJsonObject object = toJson(cue, fileJson);
    const QJsonObject priority{{"level", 3}};
    object.insert("laterPriority", priority);
    QJsonObject context = object["context"].toObject();
    context.insert("laterTabGroup", "Work");
    object.insert("context", context);
    ASSERT_TRUE(PinwellHome::write(home.cueFile(),
                                   QJsonDocument(QJsonObject{{"schemaVersion", 1},
                                                             {"continuations", QJsonArray{object}},
                                                             {"recentlyDeleted", QJsonArray{}}})
                                       .toJson()));
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return snapshotCues(home).has_value(); })) << pinwell.logTail();

    ASSERT_NE(desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0U);
    const auto stored = [&] { return storedCueHolding(home, "Finish the report"); };
    EXPECT_TRUE(waitUntil([&] {
        const auto now = stored();
        return now && now->contains("returnedAt");
    })) << "the cue did not wake\n"
        << pinwell.logTail();
    const ProgramRun done =
        desktop.runPinwell({"pinwell://done?id=" + cue.id.toString(QUuid::WithoutBraces)}, 30s);
    EXPECT_EQ(done.end, ProcessEnd::exited(0)) << done.output;
    ASSERT_TRUE(waitUntil([&] {
        const auto now = stored();
        return now && now->contains("completedAt");
    })) << pinwell.logTail();

    const QJsonObject written = *stored();
    EXPECT_EQ(written["laterPriority"].toObject(), priority);
    EXPECT_EQ(written["context"]["laterTabGroup"], "Work");
}
