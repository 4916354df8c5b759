#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

namespace pinwell {

// The "pinwell:" commands a start of the program was given on its command line, read before
// anything else is done: the ones to perform, and the ones refused with the reason, so that the
// process that was given them can say why. Other arguments are ignored.
struct LaunchCommands {
    struct Refusal {
        QString title;  // English: "Note not saved" for a note sent to be saved
        QString reason; // English
        bool operator==(const Refusal&) const = default;
    };

    QList<QUrl> accepted;
    QList<Refusal> refused;

    static LaunchCommands read(const QStringList& arguments);
    // Whether the start was given any command at all (a plain start brings the program forward).
    bool hasCommands() const { return !accepted.isEmpty() || !refused.isEmpty(); }
};

} // namespace pinwell
