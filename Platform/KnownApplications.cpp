#include "Platform/KnownApplications.h"

#include <QHash>

namespace pinwell::platform {

namespace {

// Every file manager implements this freedesktop interface, so folder places work whichever one
// is in front.
const QString fileManagerIdentifier = QStringLiteral("org.freedesktop.FileManager1");

// Every name a known application goes by on Linux (lower case), with the identifier the rest of
// the program uses for it: a browser's Flatpak application id. Release channels of the
// Chromium-family browsers map onto the browser's identifier followed by "." and the channel, as
// those browsers name them elsewhere.
const QHash<QString, QString>& knownApplications()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char*> names, const QString& id) {
            for (const char* name : names)
                t.insert(QString::fromLatin1(name), id);
        };
        add({"firefox", "firefox-esr", "org.mozilla.firefox"},
            QStringLiteral("org.mozilla.firefox"));
        add({"firefox-developer-edition", "firefoxdeveloperedition", "firefox-aurora",
             "org.mozilla.firefoxdeveloperedition"},
            QStringLiteral("org.mozilla.firefoxdeveloperedition"));
        add({"google-chrome", "google-chrome-stable", "com.google.chrome"},
            QStringLiteral("com.google.Chrome"));
        add({"google-chrome-beta"}, QStringLiteral("com.google.Chrome.beta"));
        add({"google-chrome-unstable"}, QStringLiteral("com.google.Chrome.dev"));
        add({"chromium", "chromium-browser", "org.chromium.chromium"},
            QStringLiteral("org.chromium.Chromium"));
        add({"brave-browser", "brave", "com.brave.browser"}, QStringLiteral("com.brave.Browser"));
        add({"brave-browser-beta"}, QStringLiteral("com.brave.Browser.beta"));
        add({"brave-browser-nightly"}, QStringLiteral("com.brave.Browser.nightly"));
        add({"microsoft-edge", "microsoft-edge-stable", "com.microsoft.edge"},
            QStringLiteral("com.microsoft.Edge"));
        add({"microsoft-edge-beta"}, QStringLiteral("com.microsoft.Edge.beta"));
        add({"microsoft-edge-dev"}, QStringLiteral("com.microsoft.Edge.dev"));
        add({"vivaldi", "vivaldi-stable", "com.vivaldi.vivaldi"},
            QStringLiteral("com.vivaldi.Vivaldi"));
        add({"vivaldi-snapshot"}, QStringLiteral("com.vivaldi.Vivaldi.snapshot"));
        add({"opera", "com.opera.opera"}, QStringLiteral("com.opera.Opera"));
        add({"org.gnome.nautilus", "nautilus", "org.kde.dolphin", "dolphin", "thunar",
             "org.xfce.thunar", "nemo", "caja", "pcmanfm", "pcmanfm-qt",
             "org.freedesktop.filemanager1"},
            fileManagerIdentifier);
        return t;
    }();
    return table;
}

} // namespace

std::optional<QString> knownApplicationIdentifier(const QString& name)
{
    const auto it = knownApplications().constFind(name.trimmed().toLower());
    if (it == knownApplications().constEnd())
        return std::nullopt;
    return *it;
}

} // namespace pinwell::platform
