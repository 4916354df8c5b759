// The cue file: whatever is on disk at start. A file the program can read, it must be able to
// write again and read back: a cue file must never become unreadable through a save.
#include "FuzzSupport.h"
#include "Pinwell/storage/ContinuationStore.h"

using namespace pinwell;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto contents = ContinuationStore::decode(fuzz::bytesOf(data, size));
    if (!contents)
        return 0;
    const QByteArray written =
        ContinuationStore::encode(contents.value().cues, contents.value().deleted);
    const auto reread = ContinuationStore::decode(written);
    require(bool(reread), "a cue file that was read can be written and read back");
    // The file keeps whole seconds, so the second writing is the one that must not change.
    require(ContinuationStore::encode(reread.value().cues, reread.value().deleted) == written,
            "a cue file written from what was read back is the same file");
    return 0;
}
