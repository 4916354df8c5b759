#pragma once

#include "Pinwell/language-engine/Regex.h"

#include <array>

namespace pinwell {

// The compiled sentence patterns of leave-it-there phrases, built once for the process.
// All are case-insensitive with "." matching line ends too.
struct LeaveItThereSentencePatterns {
    struct Pattern {
        Regex regex;
        int placeGroup = -1;
        int noteGroup = -1;
    };

    Regex leadAtStart;
    Regex separator;
    std::array<Pattern, 5> placeFirst; // German 1, 2, 3, Japanese, Chinese
    // The sentences whose note comes first, without the note: a match starts right after it, so
    // the note is the text before the match. Note-first: a lead, then the place to the end of the
    // text; its two entries are searched for the shortest and for the longest note.
    std::array<Pattern, 2> noteFirst;
    std::array<Pattern, 4> noteThenPlace; // German 1, 2, 3, Chinese

    static const LeaveItThereSentencePatterns& shared();

private:
    LeaveItThereSentencePatterns();
};

} // namespace pinwell
