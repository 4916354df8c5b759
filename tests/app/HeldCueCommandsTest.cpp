#include "AppFixture.h"

#include "Pinwell/app/DashboardWindowController.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/notch-model/NotchViewModel.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace std::chrono_literals;
using test::AppFixture;

namespace {

const QString gone = QStringLiteral("This cue is no longer available.");

QUuid storedCueID(AppFixture& f)
{
    f.writeCues(1);
    QFile file(f.dataFolder() + QStringLiteral("/continuations-v1.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return ContinuationStore::decode(file.readAll()).value().cues.constFirst().id;
}

const Continuation* cueOf(AppCoordinator& app, const QUuid& id)
{
    return app.model().cues().findCue(id);
}

} // namespace

// A command naming a cue that reaches the program while its cue file is still being read is
// carried out once the cues are there, never taken for a cue that is gone.
TEST(HeldCueCommands, aCommandThatComesDuringTheLoadIsCarriedOutAfterIt)
{
    const QDateTime until = QDateTime::fromSecsSinceEpoch(4102444800, Qt::UTC);
    const struct {
        const char* command;
        std::function<bool(AppCoordinator&, const QUuid&)> carriedOut;
    } cases[] = {
        {"show",
         [](AppCoordinator& app, const QUuid& id) {
             return app.dashboard().window().isVisible() &&
                    app.dashboard().router().selectedContinuationID() == id;
         }},
        {"done",
         [](AppCoordinator& app, const QUuid& id) {
             const Continuation* cue = cueOf(app, id);
             return cue && cue->completedAt &&
                    !app.model().cues().busyContinuationIDs().contains(id);
         }},
        {"later",
         [until](AppCoordinator& app, const QUuid& id) {
             const Continuation* cue = cueOf(app, id);
             return cue && cue->snoozedUntil == until &&
                    !app.model().cues().busyContinuationIDs().contains(id);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        AppFixture f;
        f.completeOnboarding();
        const QUuid id = storedCueID(f);
        AppCoordinator& app = f.make();
        app.start();
        ASSERT_FALSE(app.model().cues().cuesLoaded()) << "the cue file is read on a worker";
        app.handleURL(QUrl(QStringLiteral("pinwell://%1?id=%2&until=%3")
                               .arg(c.command, uuidText(id))
                               .arg(until.toSecsSinceEpoch())));
        ASSERT_TRUE(test::spinUntil([&] { return c.carriedOut(app, id); }, 5s));
        EXPECT_NE(app.model().cues().operationError(), gone);
    }
}

// Before getting started is finished the cues are not read at all: the command waits for them.
TEST(HeldCueCommands, aCommandThatComesBeforeGettingStartedWaitsForTheCues)
{
    AppFixture f;
    const QUuid id = storedCueID(f);
    AppCoordinator& app = f.started();
    ASSERT_TRUE(app.onboarding().isPresented());
    app.handleURL(QUrl(QStringLiteral("pinwell://done?id=") + uuidText(id)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(app.model().cues().cuesLoaded());

    app.onboarding().window().close();
    ASSERT_TRUE(test::spinUntil(
        [&] {
            const Continuation* cue = cueOf(app, id);
            return cue && cue->completedAt &&
                   !app.model().cues().busyContinuationIDs().contains(id);
        },
        5s));
    EXPECT_NE(app.model().cues().operationError(), gone);
}

// When the cue file cannot be read, a command naming a cue is never carried out: the command held
// during the read and one that comes after it are told as not carried out, to the person and to
// the command's sender, with the reason the file could not be read.
TEST(HeldCueCommands, aCommandThatFindsTheCueFileUnreadableIsToldNotCarriedOut)
{
    AppFixture f;
    f.completeOnboarding();
    const QUuid id = storedCueID(f);
    QFile file(f.dataFolder() + QStringLiteral("/continuations-v1.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype key = bytes.indexOf("\"schemaVersion\"");
    ASSERT_GE(key, 0);
    bytes.insert(key, "\"schemaVersion\": 1, "); // a key given twice: a damaged file
    ASSERT_TRUE(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
    file.close();

    AppCoordinator& app = f.make();
    app.start();
    const QUrl done(QStringLiteral("pinwell://done?id=") + uuidText(id));
    app.handleURL(done);
    ASSERT_TRUE(test::spinUntil([&] { return !f.notificationTexts().isEmpty(); }, 5s));
    ASSERT_FALSE(app.model().cues().cuesLoaded());
    const QString failure = app.model().cues().operationError().value_or(QString()).english();
    ASSERT_FALSE(failure.isEmpty());
    EXPECT_EQ(f.notificationTexts(), QStringList{"Command not carried out: " + failure});
    EXPECT_EQ(app.refusalOf(done), failure);
    EXPECT_EQ(app.refusalOf(QUrl(QStringLiteral("pinwell://library"))), QString());

    app.handleURL(QUrl(QStringLiteral("pinwell://show?id=") + uuidText(id)));
    EXPECT_EQ(f.notificationTexts().size(), 2);
    EXPECT_FALSE(app.dashboard().window().isVisible());
}
