#pragma once

#include "Platform/FileChooser.h"

#include <QObject>

namespace pinwell::platform {

// The file dialog of the toolkit's platform theme (GTK's or KDE's, as QT_QPA_PLATFORMTHEME or
// the desktop chooses it), where the theme has one: the dialog a QFileDialog would show in place
// of Qt's own. Main thread, after the application object is made.
class ThemeFileChooser final : public FileChooser {
public:
    QCoro::Task<bool> offers(FileChooserRequest request) override;
    QCoro::Task<std::optional<QList<QUrl>>> choose(FileChooserRequest request) override;
};

// Says once that a theme's dialog has closed, accepted or not.
class ThemeDialogClosing : public QObject {
    Q_OBJECT
public:
    bool accepted = false;
    void close(bool accept)
    {
        accepted = accept;
        emit closed();
    }

signals:
    void closed();
};

} // namespace pinwell::platform
