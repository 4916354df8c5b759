// One cue in its JSON form, as the cue file (ISO-8601 dates) and the backup archive (seconds
// since 2001) write it.
#include "FuzzSupport.h"
#include "Pinwell/model/Continuation.h"

#include <QJsonDocument>

using namespace pinwell;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytesOf(data, size));
    // Malformed input gives a null document, which is no object either, so it ends here along with
    // arrays.
    if (!document.isObject())
        return 0;
    // A cue refused under one date form is still tried under the other.
    for (JsonDateForm dates :
         {JsonDateForm::iso8601Seconds, JsonDateForm::secondsSinceReferenceDate}) {
        const JsonOptions options{dates};
        const Decoded<Continuation> cue = fromJson<Continuation>(document.object(), options);
        if (!cue)
            continue;
        const QJsonObject written = toJson(cue.value(), options);
        const Decoded<Continuation> again = fromJson<Continuation>(written, options);
        require(bool(again), "a cue that was read can be written and read back");
        // The first written form is the reference, not the input: the first reading may normalise
        // what it was given, but a second pass must change nothing.
        require(toJson(again.value(), options) == written, "a cue read back writes the same");
        require(cue.value().payload.kind() == again.value().payload.kind(), "the kind stays");
    }
    return 0;
}
