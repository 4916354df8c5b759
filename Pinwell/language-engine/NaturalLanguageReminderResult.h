#pragma once

#include <QDateTime>
#include <QString>
#include <variant>

namespace pinwell {

// What composer text asks for in terms of a reminder. Dates are instants (UTC).
struct NaturalLanguageReminderResult {
    enum class Kind {
        reminder,
        suggestion,
        needsTime,
        needsMeridiem,
        plainNote,
        invalidReminderRequest,
        pastTime,
    };

    // A confirmed reminder; the composer makes it from an accepted suggestion.
    struct Reminder {
        QString note;
        QDateTime date;
        bool operator==(const Reminder&) const = default;
    };
    // A definite future time; `note` is the text exactly as typed.
    struct Suggestion {
        QString note;
        QDateTime date;
        bool operator==(const Suggestion&) const = default;
    };
    // A day without a time: `day` is its start, `expression` the day phrase as read.
    struct NeedsTime {
        QDateTime day;
        QString expression;
        bool operator==(const NeedsTime&) const = default;
    };
    // A clock time 1:00...12:59 without AM or PM.
    struct NeedsMeridiem {
        QDateTime day;
        int hour = 0;
        int minute = 0;
        bool operator==(const NeedsMeridiem&) const = default;
    };
    struct PlainNote {
        bool operator==(const PlainNote&) const = default;
    };
    struct InvalidReminderRequest {
        bool operator==(const InvalidReminderRequest&) const = default;
    };
    struct PastTime {
        bool operator==(const PastTime&) const = default;
    };

    using Value = std::variant<Reminder, Suggestion, NeedsTime, NeedsMeridiem, PlainNote,
                               InvalidReminderRequest, PastTime>;
    Value value = PlainNote{};

    Kind kind() const { return Kind(value.index()); }
    bool operator==(const NaturalLanguageReminderResult&) const = default;

    static NaturalLanguageReminderResult plainNote() { return {PlainNote{}}; }
    static NaturalLanguageReminderResult invalidReminderRequest()
    {
        return {InvalidReminderRequest{}};
    }
    static NaturalLanguageReminderResult pastTime() { return {PastTime{}}; }
};

} // namespace pinwell
