#pragma once

#include "Pinwell/model/FileAttachment.h"
#include "Platform/Result.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace pinwell {

namespace platform {
class FileBookmarks;
class FileChooser;
} // namespace platform

class LanguageStore;

// Pointing a file reference that lost its file at the file or folder again, for the file shelf
// and for a saved cue's details alike: the person picks one file or one folder ("Locate original
// file…", prompt "Choose file"; in the desktop's own chooser where it has one, which then offers
// folders for a reference that was a folder and files otherwise), confirms "Use this file
// instead?", and a replacement reference is made of the chosen item's standardised path with a
// fresh bookmark and proven by a verified preview lease. Whoever started it hears the outcome
// exactly once: the replacement, nothing when the person cancelled, or the failure. It removes
// itself when done.
class FileReferenceRelink : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        std::optional<FileAttachment> replacement;
        // Why no replacement could be made, in English.
        std::optional<QString> failure;
    };
    using Done = std::function<void(const Outcome&)>;

    // `chooser` is the desktop's own file chooser; null: Qt's dialog.
    FileReferenceRelink(const LanguageStore& language, const platform::FileBookmarks& files,
                        platform::FileChooser* chooser, FileAttachment current, QWidget* window,
                        Done done);

    // Opens the picker.
    void start();
    // The picker's answer (none: cancelled) goes to the confirmation.
    void chosen(const std::optional<QString>& path);
    // The confirmed path becomes the replacement, or the failure.
    void confirmed(const QString& path);

    // The reference for the file or folder at `path`: a new id, its name and standardised path,
    // a fresh bookmark, verified; or why there is none, in English.
    static platform::Result<FileAttachment, QString>
    replacement(const QString& path, const platform::FileBookmarks& files);

private:
    void finish(const Outcome& outcome);
    // Whether the reference was made for a folder, as its bookmark recorded it.
    bool wasFolder() const;

    const LanguageStore& m_language;
    const platform::FileBookmarks& m_files;
    platform::FileChooser* m_chooser;
    FileAttachment m_current;
    QPointer<QWidget> m_window;
    Done m_done;
};

} // namespace pinwell
