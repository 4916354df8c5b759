#include "Platform/linux/DBusSingleInstance.h"
#include "support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <limits>

using namespace pinwell::platform;
using namespace std::chrono_literals;

namespace {

constexpr int handedOverStatus = 0;
constexpr int primaryStatus = 3;
constexpr int unavailableStatus = 4;
constexpr int unansweredStatus = 5;

struct HelperRun {
    int status = -1;
    QStringList refusals; // what the instance answered, one line per URL handed over
};

// Runs the helper process with `arguments` while this process serves the bus.
HelperRun
runHelperFully(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(SINGLE_INSTANCE_HELPER), arguments);
    if (!helper.waitForStarted(10'000))
        return {};
    const bool finished =
        pinwell::test::spinUntil([&] { return helper.state() == QProcess::NotRunning; }, 30s);
    if (!finished || helper.exitStatus() != QProcess::NormalExit)
        return {};
    QStringList lines = QString::fromUtf8(helper.readAllStandardError()).split(u'\n');
    lines.removeAll(QString());
    return {helper.exitCode(), lines};
}

// Its exit status.
int runHelper(const QStringList& arguments,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    return runHelperFully(arguments, environment).status;
}

class PrimaryInstance {
public:
    PrimaryInstance()
    {
        instance.urlsReceived = [this](const QList<QUrl>& urls) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            for (const QUrl& url : urls)
                received.append(url.toString());
            ++deliveries;
        };
        instance.activationRequested = [this] { ++activations; };
        claim = instance.claim({}).outcome;
    }

    SystemClock clock;
    DBusSingleInstance instance{clock};
    InstanceClaim claim;
    QStringList received;
    int deliveries = 0;
    int activations = 0;
};

// Owns the instance's name and answers only from the call `answerFrom` on (counted from 1),
// each in time; the calls before it are never answered. It answers on a thread of its own, while
// the sender blocks the main thread.
class SlowInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pinwell.Pinwell.Instance")
public:
    explicit SlowInstance(int answerFrom) : m_answerFrom(answerFrom)
    {
        moveToThread(&m_thread);
        m_thread.start();
    }
    ~SlowInstance() override
    {
        m_thread.quit();
        m_thread.wait();
    }
    std::atomic<int> calls = 0;

public slots:
    QStringList OpenURLs(const QStringList& urls, qulonglong, const QStringList&,
                         const QDBusMessage& message)
    {
        if (++calls < m_answerFrom)
            message.setDelayedReply(true);
        return QStringList(urls.size());
    }

private:
    int m_answerFrom;
    QThread m_thread;
};

// Owns the instance's name and answers every hand-over as the bus does when the name's owner
// has just ended: as a copy that is killed each time a later start calls it, while another
// copy has already taken the name again.
class VanishingInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pinwell.Pinwell.Instance")
public:
    VanishingInstance()
    {
        moveToThread(&m_thread);
        m_thread.start();
    }
    ~VanishingInstance() override
    {
        m_thread.quit();
        m_thread.wait();
    }
    std::atomic<int> calls = 0;

public slots:
    QStringList OpenURLs(const QStringList&, qulonglong, const QStringList&,
                         const QDBusMessage& message)
    {
        ++calls;
        message.setDelayedReply(true);
        QDBusConnection::sessionBus().send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"), QStringLiteral("gone")));
        return {};
    }

private:
    QThread m_thread;
};

// Holds the instance's name on a connection of its own while it lives.
class OwnedName {
public:
    explicit OwnedName(QObject* instance)
        : m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                     QStringLiteral("pinwell-slow")))
    {
        registered = m_connection.registerObject(DBusSingleInstance::objectPath, instance,
                                                 QDBusConnection::ExportAllSlots) &&
                     m_connection.registerService(DBusSingleInstance::serviceName);
    }
    ~OwnedName()
    {
        m_connection.unregisterService(DBusSingleInstance::serviceName);
        QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-slow"));
    }
    bool registered = false;

private:
    QDBusConnection m_connection;
};

} // namespace

TEST(SingleInstanceBus, aLaterProcessHandsOverItsURLsInOrderAndEnds)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    EXPECT_EQ(runHelper({"pinwell://leave?text=One%20two", "pinwell://library"}), handedOverStatus);
    EXPECT_EQ(runHelper({"pinwell://search"}), handedOverStatus);
    EXPECT_EQ(runHelper({}), handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.received.size() == 3; }));
    EXPECT_EQ(primary.received, (QStringList{"pinwell://leave?text=One two", "pinwell://library",
                                             "pinwell://search"}));
    EXPECT_EQ(primary.deliveries, 2);
}

TEST(SingleInstanceBus, aPlainLaterStartAsksTheInstanceToComeForward)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    EXPECT_EQ(runHelper({"https://example.com/x"}), handedOverStatus);
    EXPECT_EQ(runHelper({}), handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.activations == 1; }));
    EXPECT_EQ(runHelper({"pinwell://search"}), handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.deliveries == 1; }));
    EXPECT_EQ(primary.activations, 1) << "a hand-over of refused URLs is no plain start";
}

TEST(SingleInstanceBus, dropsWhatIsNotAPinwellURL)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    EXPECT_EQ(runHelper({"https://example.com/x", "pinwell://search", "file:///etc/passwd"}),
              handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return !primary.received.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(primary.received, QStringList{"pinwell://search"});
}

namespace {

// Calls the hand-over method with `arguments` from a connection of its own; the answer.
QDBusMessage answerOf(const QVariantList& arguments)
{
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                          QStringLiteral("pinwell-instance-other"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        DBusSingleInstance::serviceName, DBusSingleInstance::objectPath,
        DBusSingleInstance::interfaceName, DBusSingleInstance::methodName);
    call.setArguments(arguments);
    QDBusPendingCall pending = other.asyncCall(call, 5000);
    EXPECT_TRUE(pinwell::test::spinUntil([&] { return pending.isFinished(); }));
    const QDBusMessage answer = pending.reply();
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-instance-other"));
    return answer;
}

// The error answered.
QDBusError callInstance(const QVariantList& arguments)
{
    return QDBusError(answerOf(arguments));
}

} // namespace

TEST(SingleInstanceBus, refusesACallWithoutURLsAndADeadlineAndOneThatComesTooLate)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);
    const auto in = [&](std::chrono::nanoseconds delay) {
        return QVariant::fromValue(qulonglong((primary.clock.monotonic() + delay).count()));
    };
    const QStringList library{"pinwell://library"};
    const QString invalid = QDBusError::errorString(QDBusError::InvalidArgs);
    struct Case {
        const char* what;
        QVariantList arguments;
        QString error;
    };
    const Case cases[] = {
        {"not strings", {QVariant::fromValue(QList<int>{1, 2}), in(10s)}, invalid},
        {"more URLs than one hand-over may carry",
         {QStringList(maxHandedOverURLs + 1, library[0]), in(10s)},
         invalid},
        {"no deadline", {library}, invalid},
        {"a deadline that is no number", {library, QStringLiteral("soon")}, invalid},
        {"a deadline already passed", {library, in(-1ms)}, DBusSingleInstance::tooLateError},
    };
    for (const Case& c : cases) {
        const QDBusError error = callInstance(c.arguments);
        EXPECT_EQ(error.isValid() ? error.name() : QString(), c.error) << c.what;
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(primary.received.isEmpty());
    EXPECT_EQ(primary.activations, 0);

    EXPECT_FALSE(callInstance({library, in(10s)}).isValid());
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.deliveries == 1; }));
    EXPECT_EQ(primary.received, library);
}

TEST(SingleInstanceBus, theSenderSplitsManyURLsIntoHandOversTheInstanceAccepts)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);

    QStringList urls;
    for (int i = 0; i < maxHandedOverURLs + 3; ++i)
        urls.append(QStringLiteral("pinwell://show?id=%1").arg(i));
    EXPECT_EQ(runHelper(urls), handedOverStatus);
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.received.size() == urls.size(); }));
    EXPECT_EQ(primary.received, urls);
}

TEST(SingleInstanceBus, theNameIsFreeAgainOnceThePrimaryIsGone)
{
    {
        PrimaryInstance primary;
        ASSERT_EQ(primary.claim, InstanceClaim::primary);
    }
    EXPECT_EQ(runHelper({"pinwell://library"}), primaryStatus);
}

TEST(SingleInstanceBus, withoutABusTheProcessRunsOnItsOwn)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pinwell-no-bus");
    EXPECT_EQ(runHelper({"pinwell://library"}, environment), unavailableStatus);

    const SystemClock clock;
    DBusSingleInstance instance(clock, QDBusConnection::connectToBus(
                                           QStringLiteral("unix:path=/nonexistent/pinwell-no-bus"),
                                           QStringLiteral("pinwell-no-bus")));
    EXPECT_EQ(instance.claim({QUrl("pinwell://library")}).outcome, InstanceClaim::unavailable);
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-no-bus"));
}

// A loaded machine: the running instance owns the name but does not answer the first hand-over in
// time. It is asked again, with a longer deadline, and takes the URLs.
TEST(SingleInstanceBus, aSlowInstanceIsAskedAgainWhileItOwnsTheName)
{
    SlowInstance slow(2);
    const OwnedName name(&slow);
    ASSERT_TRUE(name.registered);

    const SystemClock clock;
    DBusSingleInstance instance(clock, QDBusConnection::sessionBus(), 100ms);
    EXPECT_EQ(instance.claim({QUrl("pinwell://leave?text=Hi")}),
              (Claim{InstanceClaim::handedOver, {QString()}}));
    EXPECT_EQ(slow.calls, 2);
}

// An instance that owns the name and never answers: after every attempt, this process ends without
// running beside it, as one whose URLs were not taken.
TEST(SingleInstanceBus, anInstanceThatNeverAnswersLeavesTheURLsUntaken)
{
    SlowInstance silent(std::numeric_limits<int>::max());
    const OwnedName name(&silent);
    ASSERT_TRUE(name.registered);

    const SystemClock clock;
    DBusSingleInstance instance(clock, QDBusConnection::sessionBus(), 100ms);
    EXPECT_EQ(instance.claim({QUrl("pinwell://library")}).outcome, InstanceClaim::unanswered);
    EXPECT_EQ(silent.calls, DBusSingleInstance::handOverAttempts);
}

// Each copy that owns the name ends as it is called, and another has taken the name by then (a
// copy killed again and again while starts race): the start keeps asking, and when it never
// reaches one it ends as one whose commands were not taken. It never runs on its own beside the
// copy that owns the name, where later starts could not reach it.
TEST(SingleInstanceBus, aStartThatNeverReachesACopyOwningTheNameDoesNotRunBesideIt)
{
    VanishingInstance vanishing;
    const OwnedName name(&vanishing);
    ASSERT_TRUE(name.registered);

    const SystemClock clock;
    DBusSingleInstance instance(clock, QDBusConnection::sessionBus(), 100ms);
    EXPECT_EQ(instance.claim({QUrl("pinwell://leave?text=Hi")}).outcome, InstanceClaim::unanswered);
    EXPECT_GT(vanishing.calls, 2);
}

// The primary is busy past a hand-over's deadline: the hand-over is answered as too late and not
// performed, so that the sender, which has stopped waiting, is never contradicted.
TEST(SingleInstanceBus, aHandOverReachingABusyPrimaryAfterItsDeadlineIsNotPerformed)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                          QStringLiteral("pinwell-instance-late"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        DBusSingleInstance::serviceName, DBusSingleInstance::objectPath,
        DBusSingleInstance::interfaceName, DBusSingleInstance::methodName);
    call.setArguments(
        {QStringList{"pinwell://library"},
         QVariant::fromValue(qulonglong((primary.clock.monotonic() + 200ms).count()))});
    QDBusPendingCall pending = other.asyncCall(call, 5000);
    QThread::msleep(500); // the primary's main thread is busy
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return pending.isFinished(); }));
    EXPECT_EQ(pending.error().name(), DBusSingleInstance::tooLateError);
    QCoreApplication::processEvents();
    EXPECT_EQ(primary.deliveries, 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("pinwell-instance-late"));
}

// The primary says which URLs it cannot carry out (a cue it does not hold); the sender learns it,
// in order, and the URLs are performed all the same.
TEST(SingleInstanceBus, theSenderLearnsWhatThePrimaryRefuses)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);
    primary.instance.refusalsOf = [](const QList<QUrl>& urls) {
        QStringList refusals;
        for (const QUrl& url : urls)
            refusals.append(url.host() == "show" ? "no such cue" : QString());
        return refusals;
    };
    QStringList urls;
    for (int i = 0; i < maxHandedOverURLs + 2; ++i)
        urls.append(i % 17 == 1 ? QStringLiteral("pinwell://show?id=%1").arg(i)
                                : QStringLiteral("pinwell://search"));
    const HelperRun run = runHelperFully(urls);
    EXPECT_EQ(run.status, handedOverStatus);
    EXPECT_EQ(run.refusals, (QStringList{"no such cue", "no such cue"}));
    ASSERT_TRUE(pinwell::test::spinUntil([&] { return primary.received.size() == urls.size(); }));
}

// The primary carries a hand-over out before it answers: the sender learns what became of each
// URL, a note that could not be saved included. One whose outcome takes longer than the sender's
// first wait is answered as not yet carried out, and the sender asks again until it learns the
// outcome; the hand-over is performed once.
TEST(SingleInstanceBus, theSenderLearnsHowItsURLsEndedWhileItWaits)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);
    std::chrono::milliseconds settleAfter{0};
    int settlings = 0;
    primary.instance.urlsReceivedToSettle = [&](const QList<QUrl>& urls, const QList<QUuid>&,
                                                SingleInstance::Settled settled) {
        ++settlings;
        QStringList outcomes;
        for (const QUrl& url : urls)
            outcomes.append(url.host() == "leave" ? "The note was not saved." : QString());
        QTimer::singleShot(settleAfter, [settled, outcomes] { settled(outcomes); });
    };
    const QStringList urls = {"pinwell://search", "https://example.com", "pinwell://leave?text=x"};

    settleAfter = 300ms;
    HelperRun run = runHelperFully(urls);
    EXPECT_EQ(run.status, handedOverStatus);
    EXPECT_EQ(run.refusals, QStringList{"The note was not saved."});

    settleAfter = 5s;
    run = runHelperFully(urls);
    EXPECT_EQ(run.status, handedOverStatus);
    EXPECT_EQ(run.refusals, QStringList{"The note was not saved."});
    EXPECT_EQ(settlings, 2) << "a hand-over was performed twice";
}

// The running copy takes a note and then stops answering for longer than its sender waits (a
// loaded machine; here its main thread sleeps): the sender asks again under the same identities
// and learns what became of the note the first time. The note is carried out once, and its
// sender is never told that it duplicates itself.
TEST(SingleInstanceBus, aHandOverSentAgainIsAnsweredWithItsFirstAnswerAndCarriedOutOnce)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);
    int settlings = 0;
    QList<QList<QUuid>> identities;
    primary.instance.urlsReceivedToSettle = [&](const QList<QUrl>& urls,
                                                const QList<QUuid>& received,
                                                SingleInstance::Settled settled) {
        identities.append(received);
        // What a second save of the same note would answer.
        const QString outcome =
            ++settlings == 1 ? QString() : QStringLiteral("That cue is already waiting here.");
        QThread::msleep(2500);
        settled(QStringList(urls.size(), outcome));
    };
    const HelperRun run = runHelperFully({"pinwell://leave?text=Water", "pinwell://library"});
    EXPECT_EQ(run.status, handedOverStatus);
    EXPECT_TRUE(run.refusals.isEmpty()) << run.refusals.join('\n').toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(settlings, 1);
    ASSERT_EQ(identities.size(), 1);
    EXPECT_EQ(identities[0].size(), 2);
    EXPECT_FALSE(identities[0].contains(QUuid()));
    EXPECT_NE(identities[0].value(0), identities[0].value(1));
}

// The running copy takes a note and then stops (SIGSTOP, or a main thread held longer than its
// sender asks): the sender learned at once that the note was taken, so it ends as one whose note
// was handed over, never as one whose note "was not carried out", since the copy saves it once it
// runs again.
TEST(SingleInstanceBus, aSenderWhoseNoteWasTakenIsNotToldItWasNotWhenTheRunningCopyStops)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);
    int settlings = 0;
    primary.instance.urlsReceivedToSettle = [&](const QList<QUrl>& urls, const QList<QUuid>&,
                                                SingleInstance::Settled settled) {
        ++settlings;
        // Longer than every attempt of the sender together.
        QThread::sleep(12);
        settled(QStringList(urls.size()));
    };
    const HelperRun run = runHelperFully({"pinwell://leave?text=Water"});
    EXPECT_EQ(run.status, handedOverStatus);
    EXPECT_TRUE(run.refusals.isEmpty()) << run.refusals.join('\n').toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(settlings, 1);
}

// Calls of an earlier version of the program carry no identities: they are taken as before and
// answered by their deadline with what was known then.
TEST(SingleInstanceBus, aHandOverWithoutIdentitiesIsTakenAndAnsweredByItsDeadline)
{
    PrimaryInstance primary;
    ASSERT_EQ(primary.claim, InstanceClaim::primary);
    primary.instance.urlsReceivedToSettle = [&](const QList<QUrl>& urls, const QList<QUuid>& ids,
                                                SingleInstance::Settled settled) {
        EXPECT_EQ(ids, QList<QUuid>(urls.size()));
        QTimer::singleShot(5s, [settled, urls] { settled(QStringList(urls.size(), "late")); });
    };
    const QDBusMessage answer =
        answerOf({QStringList{"pinwell://leave?text=Old"},
                  QVariant::fromValue(qulonglong((primary.clock.monotonic() + 300ms).count()))});
    EXPECT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorName().toStdString();
    EXPECT_EQ(answer.arguments().value(0).toStringList(), QStringList{QString()});
}

#include "SingleInstanceBusTest.moc"
