#pragma once

namespace pinwell {

namespace platform {
class FileChooser;
}
class ContextApplicationIconCache;
class CueFileThumbnailCache;
class FileAvailabilityChecker;
class FilePreviewWindow;

// What the pill's views share with the rest of the program, built once where the program starts.
// Any may be null: file statuses then stay unknown, places show no application icon, the composer
// pictures files with its own reader and its shelf cannot preview.
struct NotchViewServices {
    // Reads the files of the cues the pill lists off the main thread.
    FileAvailabilityChecker* fileAvailability = nullptr;
    ContextApplicationIconCache* applicationIcons = nullptr;
    // The pictures of files every view shares, and the preview window, for the composer's files.
    CueFileThumbnailCache* thumbnails = nullptr;
    FilePreviewWindow* previewWindow = nullptr;
    // The desktop's own file chooser, for the shelf's "Locate original file…"; none: Qt's dialog.
    platform::FileChooser* fileChooser = nullptr;
};

} // namespace pinwell
