#pragma once

#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Platform/Clock.h"
#include "Platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "support/e2e/PinwellHome.h"
#include "support/e2e/PrivateDesktop.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Files laid down before the program starts, and read back after, for the app shell's journeys.
namespace pinwell::e2e {

// Whether the person has seen the What's New notice yet.
enum class WhatsNewNotice { seen, unseen };

// The settings of a person who has finished getting started and, unless told otherwise, seen what
// is new.
inline void writeFinishedOnboarding(const PinwellHome& home,
                                    WhatsNewNotice whatsNew = WhatsNewNotice::seen)
{
    auto defaults = platform::UserDefaults::openFile(home.settingsFile());
    defaults->setBool("hasCompletedOnboarding", true);
    if (whatsNew == WhatsNewNotice::seen)
        defaults->setBool("sandbox.whatsNew.leaveItThere.seen", true);
}

inline std::optional<bool> storedBool(const PinwellHome& home, const QString& key)
{
    return platform::UserDefaults::openFile(home.settingsFile())->boolValue(key);
}

// A cue left `minutesAgo` minutes ago at the application `applicationId` (named `name`),
// waking anywhere in it.
inline Continuation cueAtApplication(const QString& applicationId, const QString& name,
                                     ContinuationPayload payload, int minutesAgo)
{
    Continuation cue;
    cue.context.applicationId = applicationId;
    cue.context.applicationName = name;
    cue.context.createdAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    cue.wakeScope = PinWellScope::application;
    cue.contextKey = contextKey(cue.context, PinWellScope::application);
    cue.payload = std::move(payload);
    cue.createdAt = cue.context.createdAt;
    return cue;
}

// `count` note cues left in a text editor, created a minute apart, oldest first, written as the
// program's cue file `path`.
inline void writeCues(const QString& path, int count, const QString& prefix = "Cue")
{
    QList<Continuation> cues;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60 * count);
    for (int i = 0; i < count; ++i) {
        Continuation cue;
        cue.id = QUuid::createUuid();
        cue.context.applicationId = QStringLiteral("org.gnome.TextEditor");
        cue.context.applicationName = QStringLiteral("Text Editor");
        cue.context.createdAt = start;
        cue.wakeScope = PinWellScope::application;
        cue.contextKey = contextKey(cue.context, PinWellScope::application);
        cue.payload = ContinuationPayload::note(QStringLiteral("%1 %2").arg(prefix).arg(i + 1));
        cue.createdAt = start.addSecs(60 * i);
        cues.prepend(cue);
    }
    PinwellHome::write(path, ContinuationStore::encode(cues, {}));
}

inline void writeCues(const PinwellHome& home, int count, const QString& prefix = "Cue")
{
    writeCues(home.cueFile(), count, prefix);
}

// `count` cues of every kind, left in twenty applications and on a hundred sites, one note in
// fifty about pricing, saved a minute apart (the newest first).
inline void writeManyCues(const PinwellHome& home, int count)
{
    QList<Continuation> cues;
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-60 * qint64(count));
    for (int i = 0; i < count; ++i) {
        Continuation cue;
        if (i % 3 == 0) {
            cue.context.applicationId = QStringLiteral("org.mozilla.firefox");
            cue.context.applicationName = QStringLiteral("Firefox");
            cue.context.urlString =
                QStringLiteral("https://site%1.example.com/page/%2").arg(i % 100).arg(i);
            cue.context.windowTitle = QStringLiteral("Page %1").arg(i);
            cue.wakeScope = PinWellScope::page;
        } else {
            cue.context.applicationId = QStringLiteral("org.example.App%1").arg(i % 20);
            cue.context.applicationName = QStringLiteral("App %1").arg(i % 20);
            cue.context.windowTitle = QStringLiteral("Document %1").arg(i);
            cue.wakeScope = PinWellScope::application;
        }
        cue.context.createdAt = start;
        cue.contextKey = contextKey(cue.context, *cue.wakeScope);
        if (i % 50 == 0)
            cue.payload =
                ContinuationPayload::note(QStringLiteral("Check the pricing page %1").arg(i));
        else if (i % 4 == 1)
            cue.payload =
                ContinuationPayload::link(QStringLiteral("https://docs.example.org/%1").arg(i));
        else if (i % 4 == 2)
            cue.payload = ContinuationPayload::checklist(
                {ChecklistItem{
                     QUuid::createUuid(), QStringLiteral("Draft step %1").arg(i), false, {}},
                 ChecklistItem{QUuid::createUuid(), QStringLiteral("Review"), true, {}}});
        else
            cue.payload = ContinuationPayload::note(
                QStringLiteral("Pick up note %1 where you left off").arg(i));
        cue.createdAt = start.addSecs(60 * qint64(i));
        cues.prepend(cue);
    }
    PinwellHome::write(home.cueFile(), ContinuationStore::encode(cues, {}));
}

// The cues of the cue file, as the program stored them; none when the file does not read.
inline std::optional<QJsonArray> storedCues(const PinwellHome& home)
{
    const QJsonDocument document = QJsonDocument::fromJson(PinwellHome::read(home.cueFile()));
    if (!document.isObject())
        return std::nullopt;
    return document.object().value("continuations").toArray();
}

// The text of a stored note cue; empty for a cue of another kind.
inline QString storedNoteText(const QJsonObject& cue)
{
    return cue.value("payload").toObject().value("note").toObject().value("_0").toString();
}

// The stored cue whose JSON holds `text`; none while there is none.
inline std::optional<QJsonObject> storedCueHolding(const PinwellHome& home, const QString& text)
{
    const std::optional<QJsonArray> cues = storedCues(home);
    if (!cues)
        return std::nullopt;
    for (const QJsonValue& cue : *cues)
        if (QJsonDocument(cue.toObject()).toJson().contains(text.toUtf8()))
            return cue.toObject();
    return std::nullopt;
}

// The cues of the integration snapshot; none while there is no snapshot.
inline std::optional<QJsonArray> snapshotCues(const PinwellHome& home)
{
    if (!QFile::exists(home.integrationSnapshot()))
        return std::nullopt;
    const QJsonDocument document =
        QJsonDocument::fromJson(PinwellHome::read(home.integrationSnapshot()));
    return document.object().value("cues").toArray();
}

// Hands `urls` to the running program as later starts do, many at once, without waiting for
// each; true once every hand-over has been answered.
inline bool handOverBurst(const PrivateDesktop& desktop, const QStringList& urls)
{
    using namespace std::chrono_literals;
    QDBusConnection bus = desktop.sessionBus();
    QList<QDBusPendingCall> calls;
    for (qsizetype at = 0; at < urls.size(); at += 32) {
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.pinwell.Pinwell", "/org/pinwell/Pinwell",
                                           "org.pinwell.Pinwell.Instance", "OpenURLs");
        const auto deadline = platform::SystemClock().monotonic() + 30s;
        call << urls.mid(at, 32) << qulonglong(deadline.count());
        calls.append(bus.asyncCall(call, 10'000));
    }
    return waitUntil(
        [&] {
            return std::all_of(calls.begin(), calls.end(),
                               [](const QDBusPendingCall& call) { return call.isFinished(); });
        },
        30s);
}

} // namespace pinwell::e2e
