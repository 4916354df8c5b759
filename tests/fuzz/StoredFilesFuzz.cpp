// The program's smaller stored files, as whatever is on disk at start: the notification center's
// state, the settings, the file shelf and a link-preview snapshot. Each is read with undefined
// behaviour caught by the sanitizers, and what reads must write again and read back.
#include "FuzzSupport.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/storage/LinkPreviewFolder.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/NotificationStore.h"

using namespace pinwell;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    if (const auto store = platform::NotificationStore::decode(bytes)) {
        const auto reread = platform::NotificationStore::decode(store->encode());
        require(reread && *reread == *store,
                "a notification store that was read is written and read back the same");
    }
    if (const auto values = platform::UserDefaults::decode(bytes)) {
        const auto reread = platform::UserDefaults::decode(platform::UserDefaults::encode(*values));
        require(reread && *reread == *values,
                "settings that were read are written and read back the same");
    }
    if (const auto items = FileShelfStore::decode(bytes))
        require(bool(FileShelfStore::decode(FileShelfStore::encode(items.value()))),
                "a file shelf that was read can be written and read back");
    if (const auto snapshot = LinkPreviewFolder::decode(bytes))
        require(LinkPreviewFolder::decode(LinkPreviewFolder::encode(*snapshot)).has_value(),
                "a link preview that was read can be written and read back");
    return 0;
}
