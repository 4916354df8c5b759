#pragma once

#include <QByteArrayView>
#include <QList>
#include <optional>

namespace pinwell::written_cue_text {

// The text of each cue of a cue file as the file holds it, wherever that is the very text the
// program writes for the cue (indented inside the file's list, keys sorted and each once, strings
// and numbers as the encoder writes them): such a cue is written back from the file's own text
// instead of being encoded again, which costs several times more than this one pass.
//
// One entry per cue of the file's list, in order: the cue's text, or an empty view where the file
// holds the cue in another form. None where the list is not where the program puts it (first in
// the file's object, the only one of its name). `file` must be JSON that was read without error.
std::optional<QList<QByteArrayView>> split(QByteArrayView file);

} // namespace pinwell::written_cue_text
