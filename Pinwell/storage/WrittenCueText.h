#pragma once

#include "Pinwell/model/JsonTree.h"

#include <QByteArrayView>
#include <QList>

namespace pinwell::written_cue_text {

// The text of each cue of a cue file as the file holds it, wherever that is the very text the
// program writes for the cue (on its own line inside the file's list, indented, in the writer's
// form: see JsonTreeValue::isWrittenForm): such a cue is written back from the file's own text
// instead of being encoded again, which costs several times more than reading the parse's mark.
//
// One entry per element of `list`, the file's list of cues in `tree`, in order: the cue's text
// from the start of its line, or an empty view where the file holds the cue in another form.
QList<QByteArrayView> of(const JsonTree& tree, const JsonTreeValue& list);

} // namespace pinwell::written_cue_text
