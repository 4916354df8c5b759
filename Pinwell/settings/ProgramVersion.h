#pragma once

#include <QString>

namespace pinwell {

// The running program's version and build number as the About and Updates pages show them.
struct ProgramVersion {
    QString version; // the English "Unavailable", looked up when shown, where none was recorded
    QString build;   // empty where the build recorded no number

    static ProgramVersion current();

    // The English line for the version ({0}) and build ({1}), with or without the word
    // "Version": a missing build number is said inside the line ("Build unavailable"), so that
    // no word for "unavailable" written to stand alone lands in the middle of it.
    QString lineTemplate(bool withVersionWord) const;
};

} // namespace pinwell
