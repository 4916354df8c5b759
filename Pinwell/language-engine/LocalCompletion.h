#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pinwell {

// Completion of notes from notes left before. The history is an opaque blob (JSON) that the
// caller stores; this type decodes it, counts submitted texts and proposes the rest of the best
// remembered text for a typed beginning. Only single-line sentences without a time or a date are
// remembered.
class LocalCompletion {
public:
    struct Entry {
        QString text;
        qint64 uses = 1;    // 1...10000
        QDateTime lastUsed; // UTC
        bool operator==(const Entry&) const = default;
    };

    static constexpr qsizetype maximumEntries = 100;
    static constexpr qsizetype maximumTextLength = 400;
    static constexpr qint64 maximumUses = 10000;

    static bool isEligible(const QString& text);
    // The history with `text` counted; unchanged when the text is not worth remembering.
    static std::optional<QByteArray>
    recordUse(const QString& text, const std::optional<QByteArray>& history, const QDateTime& now);
    // The characters to append to `prefix`, when one remembered text clearly fits.
    static std::optional<QString> suggestion(const QString& prefix,
                                             const std::optional<QByteArray>& history);
    static bool containsCJK(const QString& text);

    // An absent or undecodable blob is an empty history.
    static QList<Entry> decodeHistory(const std::optional<QByteArray>& history);
    static std::optional<QByteArray> encodeHistory(const QList<Entry>& entries);
};

} // namespace pinwell
