// context-probe [--seconds N] [--shallow] [--request-trust] [--ignore-app ID]...
//               [--ignore-website HOST]...
// Runs the context engine on the live desktop ($DISPLAY, the session's accessibility bus) and
// prints every observation it publishes as one line of JSON: the application's identifier and
// name, the window title, the page address, the file-manager folder and its selection, the
// reliability and whether the place is excluded. Deep browser context is on unless --shallow is
// given; --request-trust turns the session's accessibility on, as the settings do. Stops after N
// seconds when given.

#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/OwnApplicationId.h"
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/X11Workspace.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>

using namespace pinwell;
using namespace pinwell::platform;

namespace {

struct Options {
    std::optional<int> seconds;
    bool deep = true;
    bool requestTrust = false;
    QStringList ignoredApplications;
    QStringList ignoredWebsites;
};

std::optional<Options> parse(const QStringList& arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == u"--seconds" && hasValue) {
            bool number = false;
            const int seconds = arguments.at(++i).toInt(&number);
            if (!number || seconds < 0 || seconds > 86400)
                return std::nullopt;
            options.seconds = seconds;
        } else if (argument == u"--shallow") {
            options.deep = false;
        } else if (argument == u"--request-trust") {
            options.requestTrust = true;
        } else if (argument == u"--ignore-app" && hasValue) {
            options.ignoredApplications.append(arguments.at(++i));
        } else if (argument == u"--ignore-website" && hasValue) {
            options.ignoredWebsites.append(arguments.at(++i));
        } else {
            return std::nullopt;
        }
    }
    return options;
}

QString reliabilityText(ContextObservation::Reliability reliability)
{
    switch (reliability) {
    case ContextObservation::Reliability::reliable:
        return QStringLiteral("reliable");
    case ContextObservation::Reliability::applicationOnly:
        return QStringLiteral("applicationOnly");
    case ContextObservation::Reliability::unavailable:
        break;
    }
    return QStringLiteral("unavailable");
}

QJsonObject toJson(const ContextObservation& observation)
{
    const PinwellContext& place = observation.context;
    QJsonObject json{{"reliability", reliabilityText(observation.reliability)},
                     {"excluded", observation.isExcluded},
                     {"selfInteraction", observation.isSelfInteraction},
                     {"applicationDidChange", observation.applicationDidChange}};
    const auto put = [&json](const char* key, const std::optional<QString>& value) {
        if (value)
            json[key] = *value;
    };
    put("applicationIdentifier", place.applicationId);
    put("name", place.applicationName);
    put("title", place.windowTitle);
    put("address", place.urlString);
    if (place.fileManagerFolder)
        json["folder"] = place.fileManagerFolder->normalizedURL;
    if (place.fileManagerSelectionState)
        json["selection"] = rawValue(*place.fileManagerSelectionState);
    if (place.fileManagerSelectedItem)
        json["selectedItem"] = place.fileManagerSelectedItem->normalizedURL;
    if (place.documentContext)
        json["document"] = place.documentContext->displayName;
    if (place.framerProject)
        json["project"] = place.framerProject->normalizedURL;
    return json;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const auto options = parse(application.arguments());
    if (!options) {
        std::fputs("usage: context-probe [--seconds N] [--shallow] [--request-trust] "
                   "[--ignore-app ID]... [--ignore-website HOST]...\n",
                   stderr);
        return 2;
    }
    if (platform::ownApplicationId() == std::nullopt)
        QGuiApplication::setDesktopFileName(QStringLiteral("org.pinwell.ContextProbe"));

    X11Workspace workspace;
    if (!workspace.isAvailable()) {
        std::fputs("context-probe: no X11 display\n", stderr);
        return 1;
    }
    AtspiAccessibilitySwitch trust;
    AtspiAccessibility accessibility(trust);
    accessibility.windowTitleHint = [&workspace](qint32 process) {
        return workspace.focusedWindowTitle(process);
    };
    auto defaults = UserDefaults::inMemory();
    MemoryContextPreferences preferences;
    preferences.setIgnoredApplications(options->ignoredApplications);
    preferences.setIgnoredWebsites(options->ignoredWebsites);

    // Built as the program builds it: with its own file-manager reader.
    LinuxFileBookmarks fileBookmarks;
    ContextEngine engine(
        {workspace, accessibility, Clock::system(), *defaults, fileBookmarks, preferences, {}}, {},
        platform::ownApplicationId());
    engine.onObservationChanged = [](const ContextObservation& observation) {
        const QByteArray line = QJsonDocument(toJson(observation)).toJson(QJsonDocument::Compact);
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    engine.setDeepBrowserContext(options->deep, options->requestTrust);
    engine.start();
    if (options->seconds)
        QTimer::singleShot(std::chrono::seconds(*options->seconds), &application,
                           &QCoreApplication::quit);
    return application.exec();
}
