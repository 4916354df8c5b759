#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell::platform {

// What a file chooser is asked to show.
struct FileChooserRequest {
    QString title;           // the chooser window's title
    QString acceptLabel;     // its confirm button; empty: the chooser's own word
    bool multiple = false;   // several items may be chosen
    bool folders = false;    // folders are chosen, not files
    QString startFolder;     // where it opens; empty: where the chooser likes
    QString parentWindow;    // the window it belongs to ("x11:<hex id>"); empty: none
    bool save = false;       // names one file to write, which need not exist yet
    QString proposedName;    // a save's file name as proposed
    QStringList nameFilters; // the kinds of file shown, as Qt writes them: "Backups (*.backup)"

    bool operator==(const FileChooserRequest&) const = default;
};

// The desktop's own file chooser, where the desktop offers one. Main thread.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // Whether the desktop offers a chooser for `request` (folders need a newer one). The first
    // call asks the desktop, within a short time; later calls answer from what it said.
    virtual QCoro::Task<bool> offers(FileChooserRequest request) = 0;
    // Shows the chooser until the person answers: the items chosen (local files only), an empty
    // list when they cancelled, none when the chooser could not be shown or went away.
    virtual QCoro::Task<std::optional<QList<QUrl>>> choose(FileChooserRequest request) = 0;
};

} // namespace pinwell::platform
