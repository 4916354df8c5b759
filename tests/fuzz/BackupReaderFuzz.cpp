// The backup reader: a file the person chooses, from anywhere. What it accepts must be writable
// as a backup again and, once restored, storable in the cue file and readable from it.
#include "FuzzSupport.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/CueBackupArchive.h"

using namespace pinwell;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto cues = CueBackupArchive::decode(fuzz::bytesOf(data, size));
    if (!cues)
        return 0;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'740'823'200, Qt::UTC);
    const auto encoded = CueBackupArchive::encodedData(cues.value(), now);
    require(bool(encoded), "a backup that was read can be written again");
    const auto again = CueBackupArchive::decode(encoded.value());
    require(again && again.value() == cues.value(), "a backup written again reads the same");

    const auto preview = CueBackupArchive::restorePreview(cues.value(), {}, {}, now);
    require(bool(preview), "a backup that was read can be previewed");
    const auto stored =
        ContinuationStore::decode(ContinuationStore::encode(preview.value().candidates, {}));
    require(bool(stored), "restored cues can be read back from the cue file");
    (void)CueBackupArchive::markdownExport(cues.value());
    return 0;
}
