// The projection of composer text into the English reminder grammar, and the reading that
// follows it: any text a person types or pastes. A reminder read from it must be a date the cue
// file can hold.
#include "FuzzSupport.h"
#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/language-engine/ReminderProjection.h"
#include "Pinwell/model/JsonCoding.h"

using namespace pinwell;
using fuzz::require;
using Result = NaturalLanguageReminderResult;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    (void)ReminderProjection::project(text);
    // West of Greenwich, where the last evening of the year 9999 is already the year 10000.
    static const ReminderCalendar calendar{"America/Los_Angeles", "en_US", 1};
    const QDateTime now = QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
    const Result result = LanguageEngine::analyze(text, now, calendar).result;
    if (const auto* suggestion = std::get_if<Result::Suggestion>(&result.value))
        require(isStorableDate(suggestion->date), "a suggested reminder can be stored");
    if (const auto* reminder = std::get_if<Result::Reminder>(&result.value))
        require(isStorableDate(reminder->date), "a reminder can be stored");
    return 0;
}
