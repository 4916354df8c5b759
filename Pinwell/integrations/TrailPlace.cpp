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

TrailPlace kindOf(const PinwellContext& context, const QString& applicationId,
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
        return {"document:" + applicationId + ":" + identity,
                "document",
                document.displayName,
                {},
                {},
                url};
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
    return {"app:" + applicationId, "app", appName.value_or(applicationId), {}, {}, {}};
}

} // namespace

std::optional<TrailPlace> TrailPlace::fromObservation(const ContextObservation& observation)
{
    if (observation.reliability == ContextObservation::Reliability::unavailable ||
        observation.isExcluded || observation.isSelfInteraction)
        return std::nullopt;
    const PinwellContext& context = observation.context;
    if (!context.applicationId || context.applicationId->isEmpty())
        return std::nullopt;
    const QString applicationId = *context.applicationId;
    const std::optional<QString> appName = text::trimmedIfPresent(context.applicationName);
    TrailPlace place = kindOf(context, applicationId, appName);
    place.appName = appName;
    place.applicationId = applicationId;
    return place;
}

bool TrailPlace::isChat() const
{
    if (applicationId && isChatApplication(*applicationId))
        return true;
    if (kind != QLatin1String("page") || !url)
        return false;
    std::optional<UrlComponents> components = UrlComponents::parse(*url);
    if (!components || !components->host || components->host->isEmpty())
        return false;
    return chatWebHosts().contains(withoutLeadingWww(components->host->toLower()));
}

namespace {

// Application ids are compared without regard to letter case: one application reports its
// desktop-file id ("org.telegram.desktop"), its Flatpak id or, without a desktop entry, its
// WM_CLASS ("TelegramDesktop"), and stored trails keep whichever form was seen.
QSet<QString> lowerCased(std::initializer_list<std::initializer_list<const char*>> groups)
{
    QSet<QString> set;
    for (const auto& group : groups) {
        for (const char* id : group)
            set.insert(QString::fromLatin1(id).toLower());
    }
    return set;
}

bool containsIgnoringCase(const QSet<QString>& set, const QString& id)
{
    return set.contains(id.trimmed().toLower());
}

// Chat, mail, messaging, video calls and calendars, each by every name it goes by on Linux: the
// Debian desktop-file id, the Flatpak id and the window class of a window without a desktop entry.
const QSet<QString>& chatApplications()
{
    static const QSet<QString> ids = lowerCased({
        {"slack", "com.slack.Slack"},
        {"thunderbird", "thunderbird-default", "org.mozilla.Thunderbird",
         "net.thunderbird.Thunderbird"},
        {"org.gnome.Evolution", "evolution"},
        {"org.gnome.Geary", "geary"},
        {"org.kde.kmail2", "kmail", "org.kde.kontact", "kontact"},
        {"claws-mail", "sylpheed", "org.desktop.Balsa", "balsa"},
        {"org.gnome.Calendar", "gnome-calendar", "org.kde.korganizer", "korganizer"},
        {"org.telegram.desktop", "telegramdesktop", "telegram-desktop"},
        {"com.discordapp.Discord", "discord"},
        {"us.zoom.Zoom", "zoom"},
        {"teams-for-linux", "com.github.IsmaelMartinez.teams_for_linux"},
        {"com.github.eneshecan.WhatsAppForLinux", "whatsapp-for-linux",
         "io.github.mimbrero.WhatsAppDesktop", "whatsapp-desktop-linux"},
        {"org.signal.Signal", "signal-desktop", "signal"},
        {"im.riot.Riot", "element-desktop", "element"},
        {"pidgin", "org.gajim.Gajim", "gajim", "im.dino.Dino", "dino"},
        {"io.github.Hexchat", "hexchat", "org.gnome.Polari", "polari", "org.kde.konversation",
         "konversation"},
        {"net.jami.Jami", "jami"},
        // Google Meet installed as a Chromium or Chrome web application.
        {"crx_kjgfgldnnfoeklkmfkjfagphfepbbdan", "chrome-kjgfgldnnfoeklkmfkjfagphfepbbdan-Default"},
    });
    return ids;
}

// Launchers, shell surfaces, screen lockers and this program: switching to one of them is not
// leaving the place in front.
const QSet<QString>& untrackedApplications()
{
    static const QSet<QString> ids = lowerCased({
        {"rofi", "dmenu", "ulauncher", "io.ulauncher.Ulauncher", "albert",
         "org.albertlauncher.Albert", "kupfer", "synapse"},
        {"org.kde.krunner", "krunner", "xfce4-appfinder", "org.xfce.appfinder"},
        {"org.gnome.Shell", "gnome-shell", "org.kde.plasmashell", "plasmashell"},
        {"xscreensaver", "light-locker", "i3lock", "xsecurelock", "slock", "gnome-screensaver",
         "mate-screensaver", "cinnamon-screensaver", "xfce4-screensaver"},
        {"pinwell", "pinwell.sandbox"},
    });
    return ids;
}

} // namespace

bool isChatApplication(const QString& applicationId)
{
    return containsIgnoringCase(chatApplications(), applicationId);
}

bool isUntrackedApplication(const QString& applicationId)
{
    return containsIgnoringCase(untrackedApplications(), applicationId);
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

} // namespace pinwell
