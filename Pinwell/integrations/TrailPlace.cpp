#include "Pinwell/integrations/TrailPlace.h"

#include "Pinwell/context/ContextObservation.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"

#include <QUrl>

namespace pinwell {
namespace {

QString withoutLeadingWww(const QString& host)
{
    return host.startsWith(QLatin1String("www.")) ? host.mid(4) : host;
}

struct PageAddress {
    QString address; // without the fragment
    QString host;
};

std::optional<PageAddress> pageAddress(const QString& urlString)
{
    std::optional<UrlComponents> url = UrlComponents::parse(urlString);
    if (!url || !url->scheme || !url->host || url->host->isEmpty())
        return std::nullopt;
    const QString scheme = url->scheme->toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    url->fragment.reset();
    const QString rebuilt = url->string();
    return PageAddress{rebuilt.isEmpty() ? urlString : rebuilt, *url->host};
}

TrailPlace kindOf(const PinwellContext& context, const QString& bundleId,
                  const std::optional<QString>& appName)
{
    if (std::optional<FramerProjectContext> project = validFramerProject(context))
        return {"project:" + project->normalizedURL,
                "project",
                project->displayName,
                {},
                {},
                project->normalizedURL};
    if (context.documentContext) {
        const DocumentContext& document = *context.documentContext;
        const QString identity =
            DocumentContext::identityKey(document.identity).value_or(document.displayName);
        std::optional<QString> url;
        if (context.documentPath)
            url = QUrl::fromLocalFile(*context.documentPath).toString(QUrl::FullyEncoded);
        return {
            "document:" + bundleId + ":" + identity, "document", document.displayName, {}, {}, url};
    }
    if (isFileManagerFolder(context)) {
        const FileManagerFolderContext& folder = *context.fileManagerFolder;
        if (auto valid =
                FileManagerFolderContext::validated(folder.normalizedURL, folder.displayName))
            return {"folder:" + valid->normalizedURL,
                    "folder",
                    valid->displayName,
                    {},
                    {},
                    valid->normalizedURL};
    }
    if (context.urlString) {
        if (std::optional<PageAddress> page = pageAddress(*context.urlString)) {
            std::optional<QString> title = text::trimmedNonEmpty(context.windowTitle);
            return {"page:" + page->address,
                    "page",
                    title.value_or(withoutLeadingWww(page->host)),
                    {},
                    {},
                    page->address};
        }
    }
    return {"app:" + bundleId, "app", appName.value_or(bundleId), {}, {}, {}};
}

} // namespace

std::optional<TrailPlace> TrailPlace::fromObservation(const ContextObservation& observation)
{
    if (observation.reliability == ContextObservation::Reliability::unavailable ||
        observation.isExcluded || observation.isSelfInteraction)
        return std::nullopt;
    const PinwellContext& context = observation.context;
    if (!context.applicationBundleIdentifier || context.applicationBundleIdentifier->isEmpty())
        return std::nullopt;
    const QString bundleId = *context.applicationBundleIdentifier;
    const std::optional<QString> appName = text::trimmedIfPresent(context.applicationName);
    TrailPlace place = kindOf(context, bundleId, appName);
    place.appName = appName;
    place.bundleId = bundleId;
    return place;
}

bool TrailPlace::isChat() const
{
    if (bundleId && chatApplicationIdentifiers().contains(*bundleId))
        return true;
    if (kind != QLatin1String("page") || !url)
        return false;
    std::optional<UrlComponents> components = UrlComponents::parse(*url);
    if (!components || !components->host || components->host->isEmpty())
        return false;
    return chatWebHosts().contains(withoutLeadingWww(components->host->toLower()));
}

const QSet<QString>& chatApplicationIdentifiers()
{
    static const QSet<QString> identifiers{
        "com.tinyspeck.slackmacgap",      // Slack
        "com.apple.mail",                 // Mail
        "com.apple.MobileSMS",            // Messages
        "com.apple.FaceTime",             // FaceTime
        "com.apple.iCal",                 // Calendar
        "us.zoom.xos",                    // Zoom
        "com.microsoft.teams",            // Microsoft Teams (classic)
        "com.microsoft.teams2",           // Microsoft Teams
        "com.microsoft.Outlook",          // Outlook
        "net.whatsapp.WhatsApp",          // WhatsApp
        "desktop.WhatsApp",               // WhatsApp (desktop edition)
        "com.hnc.Discord",                // Discord
        "ru.keepcoder.Telegram",          // Telegram
        "org.telegram.desktop",           // Telegram Desktop
        "com.readdle.smartemail-Mac",     // Spark mail
        "com.superhuman.electron",        // Superhuman mail
        "com.flexibits.fantastical2.mac", // Fantastical calendar
        // Google Meet installed as a Chrome web application.
        "com.google.Chrome.app.kjgfgldnnfoeklkmfkjfagphfepbbdan",
    };
    return identifiers;
}

const QSet<QString>& chatWebHosts()
{
    static const QSet<QString> hosts{
        "mail.google.com",     "outlook.live.com", "outlook.office.com",  "app.slack.com",
        "teams.microsoft.com", "web.whatsapp.com", "web.telegram.org",    "discord.com",
        "meet.google.com",     "app.zoom.us",      "calendar.google.com",
    };
    return hosts;
}

const QSet<QString>& untrackedApplicationIdentifiers()
{
    static const QSet<QString> identifiers{
        "com.zivorav.app",               // Zivorav launcher
        "com.runningwithcrayons.Alfred", // Alfred launcher
        "com.apple.Spotlight",
        "com.apple.notificationcenterui",
        "com.apple.loginwindow",
        "pinwell", // the program's own identifier
        "pinwell.sandbox",
    };
    return identifiers;
}

} // namespace pinwell
