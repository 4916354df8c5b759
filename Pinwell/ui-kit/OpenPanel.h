#pragma once

#include "Platform/FileChooser.h"

#include <QList>
#include <QUrl>
#include <functional>

class QFileDialog;
class QWidget;

namespace pinwell {

class LanguageStore;

// Asks the person for files or folders in the desktop's own chooser where the desktop has one,
// and in Qt's own dialog only where it has none. Qt's own dialog is read in the
// language: in Arabic its buttons show their words whole and paths keep their left-to-right
// order. A dialog is window-modal and never runs a nested event loop.
class OpenPanel {
public:
    // Qt's own dialog, made when it is needed, and what the person chose in it once accepted.
    struct OwnDialog {
        std::function<QFileDialog*()> make;
        std::function<QList<QUrl>(QFileDialog&)> chosen;
    };
    // The items chosen; empty when the person cancelled.
    using Done = std::function<void(const QList<QUrl>&)>;

    // Shows the panel for `parent`'s window (may be null). `chooser` is the desktop's chooser
    // (null: none). `done` is called exactly once, when the panel has closed. Answers Qt's own
    // dialog when that was opened at once, else null.
    static QFileDialog* present(platform::FileChooser* chooser,
                                platform::FileChooserRequest request, OwnDialog own,
                                const LanguageStore& language, QWidget* parent, Done done);

    // The window `widget` lies in, as the desktop names it ("x11:<hex id>"); empty without one.
    static QString parentWindow(const QWidget* widget);

    // Fits Qt's own dialog to the language: its buttons without pictures, so that their words
    // show whole (Qt's style pushes the words of a button with a picture off its edge when the
    // layout runs right to left), and the folder shown and the name typed written left to
    // right.
    static void fitToLanguage(QFileDialog& dialog, const LanguageStore& language);
};

} // namespace pinwell
