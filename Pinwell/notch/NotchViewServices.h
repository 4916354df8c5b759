#pragma once

namespace pinwell {

class ContextApplicationIconCache;
class FileAvailabilityChecker;

// What the pill's views share with the rest of the program, built once where the program starts.
// Either may be null: file statuses then stay unknown, and places show no application icon.
struct NotchViewServices {
    // Reads the files of the cues the pill lists off the main thread.
    FileAvailabilityChecker* fileAvailability = nullptr;
    ContextApplicationIconCache* applicationIcons = nullptr;
};

} // namespace pinwell
