#include "Pinwell/storage/WrittenCueText.h"

namespace pinwell::written_cue_text {

namespace {

constexpr QByteArrayView cueLineStart("\n        "); // inside the file's object and its list

} // namespace

QList<QByteArrayView> of(const JsonTree& tree, const JsonTreeValue& list)
{
    QList<QByteArrayView> texts;
    const QByteArrayView file = tree.text();
    for (const JsonTreeValue& cue : list.elements()) {
        const QByteArrayView text = cue.text();
        const qsizetype start = text.data() - file.data() - (cueLineStart.size() - 1);
        const bool written = cue.kind() == JsonTreeValue::Kind::object && cue.isWrittenForm() &&
                             start >= 1 &&
                             file.sliced(start - 1, cueLineStart.size()) == cueLineStart;
        texts.append(written ? file.sliced(start, text.data() + text.size() - file.data() - start)
                             : QByteArrayView());
    }
    return texts;
}

} // namespace pinwell::written_cue_text
