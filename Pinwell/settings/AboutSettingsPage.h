#pragma once

#include "Pinwell/settings/SettingsPage.h"

#include <QIcon>
#include <QImage>
#include <QUrl>
#include <functional>
#include <optional>

namespace pinwell {

class SettingsValueRow;

// The program's icon in greys, its name and tagline, the credit line that names the Pinwell
// contributors (a link to the project's home page when the build has one), and the version and
// build of the running program.
class AboutSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    struct Services {
        // The program's icon (the application's window icon).
        QIcon icon;
        // Opens a web address in the default browser.
        std::function<void(const QUrl&)> openUrl;
        // The project's home page the credit links to; without one the credit is plain text.
        std::optional<QUrl> homePage = {};
    };

    AboutSettingsPage(const LanguageStore& language, Services services, QWidget* parent = nullptr);

    SettingsValueRow& versionRow() const { return *m_version; }

private:
    SettingsValueRow* m_version = nullptr;
};

// `image` in greys with its transparency kept: every pixel takes its luminance as its grey and
// keeps its alpha, so the transparent corners of an icon stay transparent.
QImage desaturated(const QImage& image);

} // namespace pinwell
