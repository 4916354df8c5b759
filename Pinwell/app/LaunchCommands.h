#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

namespace pinwell {

// The arguments a start of the program was given, read before anything else is done: the
// "pinwell:" commands to perform (white space around an argument does not count), the arguments
// refused with the reason, so that the process that was given them can say why, and whether the
// usage was asked for ("--help"). Every other argument is refused.
struct LaunchCommands {
    struct Refusal {
        QString title;  // English: "Note not saved" for a note sent to be saved
        QString reason; // English
        bool operator==(const Refusal&) const = default;
    };

    QList<QUrl> accepted;
    QList<Refusal> refused;
    bool helpAsked = false;

    static LaunchCommands read(const QStringList& arguments);
    // One argument as the system gave it, as text: its bytes read as UTF-8; where they are not
    // UTF-8 (a terminal set to Latin-1, a character cut in two), with every byte beyond ASCII
    // percent-encoded instead, so that a link's text refuses them as it refuses them escaped
    // rather than holding replacement characters.
    static QString argumentText(QByteArrayView bytes);
    // Whether the start was given any command at all (a plain start brings the program forward).
    bool hasCommands() const { return !accepted.isEmpty() || !refused.isEmpty(); }

    // The one line "--help" prints, in English with the form of the commands as {0}.
    static QString usageTemplate();
    static QString usageForm();

    // The accepted commands the running program answered with a reason, each with its title.
    QList<Refusal> refusedByInstance(const QStringList& answers) const;
    // The accepted commands from `first` on, which the running program did not take (or, with
    // `reason`, which could not be carried out for that reason).
    QList<Refusal> notTaken(qsizetype first, const QString& reason = {}) const;
    // The accepted commands at `which`, which this start took but did not carry out before it
    // ended.
    QList<Refusal> endedBeforeCarriedOut(const QList<qsizetype>& which) const;
    static const QString endedText;
};

} // namespace pinwell
