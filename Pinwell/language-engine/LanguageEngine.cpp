#include "Pinwell/language-engine/LanguageEngine.h"

#include "Pinwell/language-engine/Regex.h"
#include "Pinwell/language-engine/ReminderProjection.h"
#include "Pinwell/language-engine/ReminderResolution.h"
#include "Pinwell/language-engine/TextTools.h"

#include <algorithm>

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

bool isJoiningMark(QChar c)
{
    return QStringView(u",;:\u3001\uFF0C\u060C").contains(c);
}

bool isClosingMark(QChar c)
{
    return isJoiningMark(c) || QStringView(u".!?\u3002\uFF01\uFF1F\u061F").contains(c);
}

QString withoutTrailingSpace(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// Phrases with nothing but white space or a linking particle between them ("tomorrow at 9",
// "明日の午後3時") go as one.
QList<TextSpan> joinedPhrases(const QString& text, QList<TextSpan> phrases)
{
    std::sort(phrases.begin(), phrases.end(),
              [](const TextSpan& a, const TextSpan& b) { return a.start < b.start; });
    QList<TextSpan> joined;
    for (TextSpan phrase : phrases) {
        phrase.start = std::clamp<qsizetype>(phrase.start, 0, text.size());
        phrase.end = std::clamp<qsizetype>(phrase.end, phrase.start, text.size());
        if (phrase.isEmpty())
            continue;
        if (!joined.isEmpty()) {
            TextSpan& last = joined.last();
            const QStringView gap =
                QStringView(text).mid(last.end, std::max<qsizetype>(0, phrase.start - last.end));
            const bool linked = std::all_of(gap.begin(), gap.end(), [](QChar c) {
                return c.isSpace() || c == u'\u306E'; // の
            });
            if (linked) {
                last.end = std::max(last.end, phrase.end);
                continue;
            }
        }
        joined.append(phrase);
    }
    return joined;
}

} // namespace

QString LanguageEngine::withoutPhrases(const QString& text, QList<TextSpan> phrases)
{
    const QList<TextSpan> joined = joinedPhrases(text, std::move(phrases));
    if (joined.isEmpty())
        return text;
    QString kept;
    qsizetype from = 0;
    for (const TextSpan& phrase : joined) {
        const bool spaced = (phrase.start > 0 && text[phrase.start - 1].isSpace()) ||
                            (phrase.end < text.size() && text[phrase.end].isSpace());
        kept += withoutTrailingSpace(text.mid(from, phrase.start - from));
        from = phrase.end;
        // The particle that makes a Japanese time phrase an adverb (10分後に) goes with it.
        if (from < text.size() && text[from] == u'\u306B') // に
            ++from;
        while (from < text.size() && text[from].isSpace())
            ++from;
        const bool closing = from == text.size() || isClosingMark(text[from]);
        // "Call Anna, in 2 minutes." leaves "Call Anna." and not "Call Anna,.".
        if (!kept.isEmpty() && isJoiningMark(kept.back()) && closing)
            kept.chop(1);
        if (kept.isEmpty()) {
            while (from < text.size() && (isJoiningMark(text[from]) || text[from].isSpace()))
                ++from;
        } else if (spaced && !closing) {
            kept += u' ';
        }
    }
    kept = text::trimmed(kept + text.mid(from));
    return kept.isEmpty() ? text : kept;
}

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

    ReminderResolution::Reading reading = ReminderResolution::read(projection, text, now, calendar);
    const Result& resolved = reading.result;
    const bool temporalCue = hasTemporalCue(text, analysis.projection);
    if (resolved.kind() != Result::Kind::plainNote) {
        analysis.result = resolved;
        analysis.hasTemporalIntent = true;
        analysis.reminderPhrases = std::move(reading.phrases);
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
