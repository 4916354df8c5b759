// notch-model-probe [--data FOLDER] [--seconds N]
// Runs the notch controller as the program builds it, over the cue file in FOLDER (a fresh
// temporary folder when none is given) and the context engine on the live desktop ($DISPLAY, the
// session's accessibility bus). Prints the controller's published state as one line of JSON
// whenever it changes: the notch state and how it shows, the woken cues and the card's cue, the
// place in front, the number of cues and the tray count, the last error.
//
// Commands, one a line on standard input:
//   leave TEXT   leaves a note with TEXT at the place in front, through the composer
//   dismiss      puts the notch to rest
//   quit         ends the probe

#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/PinwellContextPreferences.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/DesktopApplications.h"
#include "Platform/LoginItem.h"
#include "Platform/OwnApplicationId.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/X11Workspace.h"
#include "Platform/linux/XdgApplications.h"
#include "tests/support/notch-model/SilentServices.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::platform;

namespace {

struct Options {
    std::optional<QString> data;
    std::optional<int> seconds;
};

std::optional<Options> parse(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == u"--data" && hasValue) {
            options.data = arguments.at(++i);
        } else if (argument == u"--seconds" && hasValue) {
            bool number = false;
            const int seconds = arguments.at(++i).toInt(&number);
            if (!number || seconds < 0 || seconds > 86400)
                return std::nullopt;
            options.seconds = seconds;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// The probe never changes whether the program starts at login.
class NoLoginItem final : public LoginItem {
public:
    bool isEnabled() const override { return false; }
    Status<LoginItemError> setEnabled(bool) override { return fail(LoginItemError::cannotWrite); }
};

QString noteText(const Continuation& cue)
{
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
        return note->text;
    return {};
}

QString stateName(NotchState::Kind kind)
{
    switch (kind) {
    case NotchState::Kind::sleeping:
        return QStringLiteral("sleeping");
    case NotchState::Kind::choosingAttachment:
        return QStringLiteral("choosingAttachment");
    case NotchState::Kind::enteringNote:
        return QStringLiteral("enteringNote");
    case NotchState::Kind::attaching:
        return QStringLiteral("attaching");
    case NotchState::Kind::attached:
        return QStringLiteral("attached");
    case NotchState::Kind::reminder:
        return QStringLiteral("reminder");
    case NotchState::Kind::waking:
        return QStringLiteral("waking");
    case NotchState::Kind::history:
        break;
    }
    return QStringLiteral("history");
}

QJsonObject publishedState(const NotchViewModel& model)
{
    const PinwellContext& place = model.currentContext();
    QJsonObject state{{"state", stateName(model.state().kind())},
                      {"display", QString(rawValue(model.displayState()))},
                      {"cues", int(model.cues().continuations().size())},
                      {"tray", model.trayCueCount()},
                      {"presented", int(model.presentedCueIDs().size())},
                      {"title", model.pillWaking().sleepingTitle()}};
    if (place.applicationId)
        state["place"] = *place.applicationId;
    if (place.windowTitle)
        state["window"] = *place.windowTitle;
    if (const auto& reminder = model.reminder())
        state["reminder"] = noteText(*reminder);
    if (const auto& error = model.cues().operationError())
        state["error"] = error->english();
    return state;
}

void printLine(const QJsonObject& object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Prints the state once per turn of the event loop, and only when it changed.
class StatePrinter : public QObject {
public:
    explicit StatePrinter(NotchViewModel& model) : m_model(model)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { print(); });
        const QMetaObject* meta = model.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.hasNotifySignal())
                connect(&model, property.notifySignal(), this,
                        metaObject()->method(metaObject()->indexOfSlot("schedule()")));
        }
    }
    void print()
    {
        const QJsonObject state = publishedState(m_model);
        if (state == m_last)
            return;
        m_last = state;
        printLine(state);
    }

private:
    Q_OBJECT
    Q_SLOT void schedule() { m_timer.start(); }

    NotchViewModel& m_model;
    QTimer m_timer;
    QJsonObject m_last;
};

void runCommand(NotchViewModel& model, const QString& line)
{
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString argument = line.section(QLatin1Char(' '), 1);
    if (command == u"leave" && !argument.isEmpty()) {
        model.openComposer(model.currentContext(), false);
        model.drafts().setNoteDraft(argument);
        model.saveNoteDraft();
    } else if (command == u"dismiss") {
        model.dismiss();
    } else if (command == u"quit") {
        QCoreApplication::quit();
    } else if (!command.isEmpty()) {
        printLine({{"unknownCommand", line}});
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const auto options = parse(application.arguments());
    if (!options) {
        std::fputs("usage: notch-model-probe [--data FOLDER] [--seconds N]\n", stderr);
        return 2;
    }
    if (platform::ownApplicationId() == std::nullopt)
        QGuiApplication::setDesktopFileName(QStringLiteral("org.pinwell.NotchModelProbe"));

    X11Workspace workspace;
    if (!workspace.isAvailable()) {
        std::fputs("notch-model-probe: no X11 display\n", stderr);
        return 1;
    }
    QTemporaryDir temporary;
    const QString folder = options->data.value_or(temporary.path());
    AtspiAccessibilitySwitch trust;
    AtspiAccessibility accessibility(trust);
    accessibility.windowTitleHint = [&workspace](qint32 process) {
        return workspace.focusedWindowTitle(process);
    };
    auto defaults = UserDefaults::inMemory();
    NoLoginItem loginItem;
    XdgApplications desktopApplications;
    LinuxFileBookmarks fileBookmarks;
    LanguageStore language(*defaults);
    PinwellPreferences preferences(*defaults, loginItem, desktopApplications, language);
    PinwellContextPreferences contextPreferences(preferences);
    Clock& clock = Clock::system();
    JSONContinuationRepository repository(folder + QStringLiteral("/continuations-v1.json"), clock);
    // Notifications are not the probe's business, nor is opening what a cue holds.
    test::SilentNotifications notifications(false);
    test::SilentContentAccess content;
    NotchViewModel::Services services = test::controllerServices(
        repository, preferences, notifications, content, clock, fileBookmarks);
    // The system's calendar and time zone.
    services.calendar = {};
    services.timeZone = {};
    NotchViewModel model(std::move(services));
    StatePrinter printer(model);

    ContextEngine engine(
        {workspace, accessibility, clock, *defaults, fileBookmarks, contextPreferences, {}}, {},
        platform::ownApplicationId());
    engine.onObservationChanged = [&model](const ContextObservation& observation) {
        model.applyContextObservation(observation);
    };
    model.cues().enqueueMutation([&model] { return model.loadCues(); });
    engine.setDeepBrowserContext(true, false);
    engine.start();
    printer.print();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[4096];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, read);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            runCommand(model, QString::fromUtf8(pending.left(end)).trimmed());
            pending.remove(0, end + 1);
        }
    });
    if (options->seconds)
        QTimer::singleShot(std::chrono::seconds(*options->seconds), &application,
                           &QCoreApplication::quit);
    return application.exec();
}

#include "NotchModelProbe.moc"
