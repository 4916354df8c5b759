#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <variant>

namespace pinwell {

// One "pinwell:" URL command, as other programs, scripts and launchers send it: leave a note
// where the person is, open the composer with a text, open the dashboard or its search, show one
// cue, mark a cue done or set it aside until a time. The format is fixed; other programs rely on
// it.
struct PinwellLink {
    struct Leave {
        QString text; // never empty
        bool operator==(const Leave&) const = default;
    };
    struct Compose {
        QString text; // may be empty
        bool operator==(const Compose&) const = default;
    };
    struct Done {
        QUuid id;
        bool operator==(const Done&) const = default;
    };
    struct Later {
        QUuid id;
        QDateTime until;
        bool operator==(const Later&) const = default;
    };
    struct Show {
        QUuid id;
        bool operator==(const Show&) const = default;
    };
    struct Library {
        bool operator==(const Library&) const = default;
    };
    struct Search {
        bool operator==(const Search&) const = default;
    };
    enum class Kind { leave, compose, done, later, show, library, search };

    std::variant<Leave, Compose, Done, Later, Show, Library, Search> value;

    Kind kind() const { return Kind(value.index()); }
    bool operator==(const PinwellLink&) const = default;

    // The longest "text", in user-perceived characters after trimming.
    static constexpr qsizetype maximumTextLength = 2000;
    // The latest moment "until" may name: the end of the year 9999, the last a stored date holds.
    static constexpr double latestUntilSeconds = 253402300799.0;

    // Why a URL is not a command: the English sentence said to the person, and whether it was
    // a note sent to be saved ("leave").
    struct Refusal {
        QString reason;
        bool leave = false;
        bool operator==(const Refusal&) const = default;
    };

    // The schemes the program answers: "pinwell" alone, in any letter case.
    static const QSet<QString>& acceptedURLSchemes();

    // The command a URL names, or none when it is not one of the seven commands with its exact
    // arguments. Never fails otherwise.
    static std::optional<PinwellLink> parse(const QUrl& url,
                                            const QSet<QString>& schemes = acceptedURLSchemes());

    // The reason given for a link that names no command (or is not a link at all).
    static QString notACommandText();
    // Why `parse` refuses `url`; none when it takes it.
    static std::optional<Refusal> refusal(const QUrl& url,
                                          const QSet<QString>& schemes = acceptedURLSchemes());

    // The percent-decoded value of the last query item named exactly `name` (names are compared
    // after decoding, case matters); none when there is no such item or the last one has no
    // value. A plus sign stays a plus sign.
    static std::optional<QString> queryValue(const QUrl& url, const QString& name);
};

} // namespace pinwell
