#pragma once

#include "Pinwell/notch-model/CueWindowModel.h"

#include <QTimeZone>
#include <functional>

namespace pinwell {

class LanguageStore;
class CueFileThumbnailCache;
class ContextApplicationIconCache;
class PlainTextClipboard;
class FilePreviewWindow;
class CueContentAccessing;
class KeptNoteDrafts;
namespace platform {
class Clock;
class FileBookmarks;
class FileChooser;
} // namespace platform

// What the details views work with. Everything is built where the program starts and outlives
// the views.
struct DetailsServices {
    CueWindowModel model;
    LanguageStore& language;
    CueFileThumbnailCache& thumbnails;
    ContextApplicationIconCache& applicationIcons;
    PlainTextClipboard& clipboard;
    platform::Clock& clock;
    const platform::FileBookmarks& files;
    // Opens the content of a Recently Deleted cue, which the controller no longer lists.
    CueContentAccessing& recoveryAccess;
    // The preview window the Preview buttons show files in; none: no Preview buttons.
    FilePreviewWindow* previewWindow = nullptr;
    // The user's time zone now; empty: the system's.
    std::function<QTimeZone()> timeZone;
    // Where note edits wait while their inspector is gone; none: each inspector keeps its own.
    KeptNoteDrafts* keptNoteDrafts = nullptr;
    // The desktop's own file chooser, for "Locate original file…"; none: Qt's dialog.
    platform::FileChooser* fileChooser = nullptr;
    // Whether the person asks for less motion now; none: the desktop's setting.
    std::function<bool()> reducesMotion;
};

} // namespace pinwell
