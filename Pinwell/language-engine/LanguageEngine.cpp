#include "Pinwell/language-engine/LanguageEngine.h"

#include "Pinwell/language-engine/Regex.h"
#include "Pinwell/language-engine/ReminderProjection.h"
#include "Pinwell/language-engine/ReminderResolution.h"
#include "Pinwell/language-engine/TextTools.h"

namespace pinwell {
namespace {

using Result = NaturalLanguageReminderResult;

struct EnginePatterns {
    Regex nextWeekWeekday =
        Regex::compile(QStringLiteral("来週(?:の)?(?:月曜日|火曜日|水曜日|木曜日|金曜日|土曜日|"
                                      "日曜日)|下(?:周|週|星期)[一二三四五六日天]"));
    Regex unsupportedPeriod = Regex::compile(
        QStringLiteral("来週|下周|下週|下星期|رمضان|شعبان|محرم|الأسبوع|next week|nächste[nr]? "
                       "woche|semaine prochaine|próxima semana|minggu depan|pekan depan"),
        Regex::caseInsensitive);
    Regex unsupportedLanguage =
        Regex::compile(QStringLiteral("\\bherinner\\s+me\\b|\\bpaalalahanan\\s+(?:mo\\s+)?ako\\b"),
                       Regex::caseInsensitive);
    Regex remindMeLater = Regex::compile(
        QStringLiteral(
            "(?:ذكرني|ذكّرني|نبهني|فكرني)[^\\n]{0,40}(?:بعد\\s|بعدين|لاحق)|\\bremind\\s+me\\s+"
            "later\\b|rappelle[- ]moi[^\\n]{0,40}(?:plus tard|dans[^\\n]{0,20}(?:minute|heure))|(?"
            ":recuérdame|recuerdame)[^\\n]{0,40}(?:más tarde|luego|en[^\\n]{0,20}(?:minuto|hora))|"
            "erinnere[^\\n]{0,40}(?:später|in[^\\n]{0,20}(?:minute|stunde))|(?:あとで|後で)[^\\n]{"
            "0,20}(?:知らせ|通知|リマインド)|(?:稍后|稍後|以后|以後)[^\\n]{0,20}提醒|提醒我[^\\n]{"
            "0,"
            "20}(?:稍后|稍後|以后|以後)|(?:ingatkan|ingetin|ingatin)[^\\n]{0,40}(?:nanti(?!\\s+(?:"
            "malam|sore|pagi|siang))|kapan-kapan)"),
        Regex::caseInsensitive);
    std::vector<Regex> temporalWords = {
        Regex::compile(QStringLiteral("\\b(?:in|after)\\s+(?:\\d+(?:\\.\\d+)?|one|two|three|half|a|"
                                      "an)\\s+(?:minutes?|hours?|days?|weeks?)\\b"),
                       Regex::caseInsensitive),
        Regex::compile(QStringLiteral("\\bat\\s+(?:\\d|noon|midnight)"), Regex::caseInsensitive),
        Regex::compile(
            QStringLiteral("\\b(?:today|tomorrow|tonight|morning|afternoon|evening|"
                           "sunday|monday|tuesday|wednesday|thursday|friday|saturday)\\b"),
            Regex::caseInsensitive),
        Regex::compile(QStringLiteral("\\b(?:january|february|march|april|may|june|july|august|"
                                      "september|october|november|december)\\s+\\d"),
                       Regex::caseInsensitive),
        Regex::compile(QStringLiteral("\\b(?:remind|rappelle|recuerda|erinnere)\\b.*\\b(?:later|"
                                      "plus tard|más tarde|später)\\b"),
                       Regex::caseInsensitive),
        Regex::compile(
            QStringLiteral("\\b(?:ingatkan|ingetin|ingatin)\\b.*\\b(?:nanti|kapan-kapan)\\b"),
            Regex::caseInsensitive),
    };
    Regex relativeWords = Regex::compile(QStringLiteral(
        "بعد\\s+[^\\n]{0,24}(?:دقيق|ساع|يوم|اسبوع|أسبوع)|(?:ذكرني|ذكّرني|نبهني|فكرني)[^\\n]{0,40}("
        "?:لاحق|بعدين|بعد\\s)|(?:\\d|[一二三四五六七八九十])\\s*(?:分|小時|小时|時間|天|日)\\s*(?:"
        "後|"
        "后)|(?:الساعة|الساعه)\\s*\\d"));
};

const EnginePatterns& enginePatterns()
{
    static const EnginePatterns instance;
    return instance;
}

bool hasTemporalCue(const QString& text, const QString& projection)
{
    const EnginePatterns& p = enginePatterns();
    if (p.remindMeLater.contains(text))
        return true;
    for (const Regex& words : p.temporalWords) {
        if (words.contains(projection))
            return true;
    }
    return p.relativeWords.contains(text);
}

} // namespace

LanguageEngine::Analysis LanguageEngine::analyze(const QString& text, const QDateTime& now,
                                                 const ReminderCalendar& calendar)
{
    const EnginePatterns& p = enginePatterns();
    Analysis analysis;
    analysis.original = text;
    const TracedText projection = ReminderProjection::trace(text);
    analysis.projection = projection.text();

    const QString stripped = p.nextWeekWeekday.replace(text, QString());
    if (p.unsupportedPeriod.contains(stripped) || p.unsupportedLanguage.contains(text)) {
        analysis.result = Result::invalidReminderRequest();
        analysis.hasTemporalIntent = true;
        return analysis;
    }

    const Result resolved = ReminderResolution::read(projection, text, now, calendar);
    const bool temporalCue = hasTemporalCue(text, analysis.projection);
    if (resolved.kind() != Result::Kind::plainNote) {
        analysis.result = resolved;
        analysis.hasTemporalIntent = true;
    } else if (temporalCue) {
        analysis.result =
            p.remindMeLater.contains(text) ? Result::invalidReminderRequest() : Result::plainNote();
        analysis.hasTemporalIntent = true;
    }
    return analysis;
}

QString LanguageEngine::project(const QString& text)
{
    return ReminderProjection::project(text);
}

NaturalLanguageReminderResult LanguageEngine::resolveReminder(const QString& projection,
                                                              const QString& text,
                                                              const QDateTime& now,
                                                              const ReminderCalendar& calendar)
{
    return ReminderResolution::resolve(projection, text, now, calendar);
}

} // namespace pinwell
