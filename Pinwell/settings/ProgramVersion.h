#pragma once

#include <QString>

namespace pinwell {

// The running program's version and build number as the About and Updates pages show them;
// the English "Unavailable", looked up when shown, where the build did not record one.
struct ProgramVersion {
    QString version;
    QString build;

    static ProgramVersion current();
};

} // namespace pinwell
