#include "Pinwell/language-engine/ReminderProjection.h"

#include "Pinwell/language-engine/ProjectionTables.h"
#include "Pinwell/language-engine/Regex.h"
#include "Pinwell/language-engine/TextTools.h"

#include <QHash>

namespace pinwell {
namespace {

using projection::Pair;

struct Tables {
    QList<Pair> numberWords = projection::sortedLongestFirst(projection::numberWords);
    QList<Pair> relativePhrases = projection::sortedLongestFirst(projection::relativePhrases);
    QList<Pair> dayWords = projection::sortedLongestFirst(projection::dayWords);
    QList<std::pair<int, QString>> foreignMonths = distinctForeignMonths();
    QHash<QString, QString> japaneseWeekdays = asHash(projection::japaneseWeekdays);
    QHash<QString, QString> chineseWeekdays = asHash(projection::chineseWeekdays);

    static QList<std::pair<int, QString>> distinctForeignMonths()
    {
        QList<std::pair<int, QString>> months;
        for (int m = 0; m < projection::foreignMonthNames.size(); ++m) {
            QStringList seen;
            for (const QString& name : projection::foreignMonthNames[m]) {
                if (!seen.contains(name)) {
                    seen.append(name);
                    months.append({m + 1, name});
                }
            }
        }
        return months;
    }
    static QHash<QString, QString> asHash(const QList<Pair>& pairs)
    {
        QHash<QString, QString> hash;
        for (const Pair& pair : pairs)
            hash.insert(pair.first, pair.second);
        return hash;
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

QString keyPattern(const QString& key)
{
    return QStringLiteral("(?<!\\p{L})") + escapedPattern(key) + QStringLiteral("(?!\\p{L})");
}

using Rule = std::function<QString(const RegexMatch&)>;

QString replaceMatches(const QString& pattern, const QString& text, const Rule& rule)
{
    return Regex::cached(pattern).replace(text, rule);
}

QString replaceMatches(const QString& pattern, const QString& text, const QString& fixed)
{
    return Regex::cached(pattern).replace(text, fixed);
}

// A key pattern can only match where the key occurs literally, so absent keys skip the regex.
QString replaceKey(const QString& key, const QString& text, const QString& value)
{
    if (!text.contains(key))
        return text;
    return replaceMatches(keyPattern(key), text, value);
}

bool containsCJKScalar(const QString& text)
{
    return text::containsScalarIn(text, 0x3000, 0x9FFF);
}

bool containsArabicScalar(const QString& text)
{
    return text::containsScalarIn(text, 0x0600, 0x06FF);
}

int asInt(const QString& digits, int fallback)
{
    const auto value = text::integerNumber(digits);
    return value && *value <= 1'000'000 ? int(*value) : fallback;
}

int chineseDigit(QChar c)
{
    static const QHash<QChar, int> digits = {
        {u'一', 1}, {u'二', 2}, {u'两', 2}, {u'兩', 2}, {u'三', 3}, {u'四', 4},
        {u'五', 5}, {u'六', 6}, {u'七', 7}, {u'八', 8}, {u'九', 9},
    };
    return digits.value(c, -1);
}

int chineseNumeralValue(const QString& run)
{
    const QStringList pieces = run.split(u'十');
    if (pieces.size() == 2) {
        const int left = pieces[0].isEmpty() ? -1 : chineseDigit(pieces[0][0]);
        const int right = pieces[1].isEmpty() ? -1 : chineseDigit(pieces[1][0]);
        return (left < 0 ? 1 : left) * 10 + (right < 0 ? 0 : right);
    }
    const int first = run.isEmpty() ? -1 : chineseDigit(run[0]);
    return first < 0 ? 0 : first;
}

// "sept" before a day number is the English abbreviation of September, not the French seven;
// inside a French numeral ("dix-sept", "vingt-sept") it stays seven.
QString septemberAbbreviation(const QString& t)
{
    if (!t.contains(QStringLiteral("sept")))
        return t;
    return replaceMatches(QStringLiteral("(?<![\\p{L}-])sept\\.?(?=\\s+\\d{1,2}(?!\\d))"), t,
                          QStringLiteral("september"));
}

QString numberWords(QString t)
{
    for (const Pair& pair : tables().numberWords)
        t = replaceKey(pair.first, t, pair.second);
    return t;
}

QString foreignMonths(QString t)
{
    for (const auto& [month, name] : tables().foreignMonths) {
        if (!t.contains(name))
            continue;
        const QString english = projection::englishMonths[month - 1];
        const QString pattern = QStringLiteral("(?<!\\d)(\\d{1,2})\\.?\\s*(?:de\\s+)?") +
                                escapedPattern(name) +
                                QStringLiteral("(?:\\s+(?:de\\s+)?(\\d{4}))?(?!\\p{L})");
        t = replaceMatches(pattern, t, [&english](const RegexMatch& m) {
            const QString year = m.group(2);
            return " " + english + " " + m.group(1) + (year.isEmpty() ? " " : " " + year + " ");
        });
    }
    return t;
}

QString plainReplacements(QString t, const QList<Pair>& pairs)
{
    for (const Pair& pair : pairs)
        t.replace(pair.first, pair.second);
    return t;
}

QString digits(QString t)
{
    static const QString arabicIndic = QStringLiteral("٠١٢٣٤٥٦٧٨٩");
    static const QString persian = QStringLiteral("۰۱۲۳۴۵۶۷۸۹");
    static const QString fullWidth = QStringLiteral("０１２３４５６７８９");
    for (QChar& c : t) {
        for (const QString* set : {&arabicIndic, &persian, &fullWidth}) {
            const qsizetype index = set->indexOf(c);
            if (index >= 0)
                c = QChar(char16_t(u'0' + index));
        }
    }
    return t;
}

QString relativePhrases(QString t)
{
    for (const Pair& pair : tables().relativePhrases) {
        if (containsCJKScalar(pair.first))
            t.replace(pair.first, pair.second);
        else
            t = replaceKey(pair.first, t, pair.second);
    }
    return t;
}

QString chineseNumerals(const QString& t)
{
    return replaceMatches(
        QStringLiteral("[一二两兩三四五六七八九十]+(?=分|時間|小时|小時|時|点|點|月|日|天)"), t,
        [](const RegexMatch& m) { return QString::number(chineseNumeralValue(m.group(0))); });
}

QString cjkRelative(const QString& t)
{
    return replaceMatches(
        QStringLiteral("(\\d+)\\s*(分|分钟|分鐘|時間|小时|小時|天|日)\\s*(後|后|以后|以後)"), t,
        [](const RegexMatch& m) {
            const QString u = m.group(2);
            const QString unit = (u == "分" || u == "分钟" || u == "分鐘")     ? "minutes"
                                 : (u == "時間" || u == "小时" || u == "小時") ? "hours"
                                                                               : "days";
            return " in " + m.group(1) + " " + unit + " ";
        });
}

QString arabicRelative(const QString& t)
{
    return replaceMatches(QStringLiteral("بعد\\s+(\\d+)\\s*(دقيقة|دقائق|ساعة|ساعات|يوم|أيام|ايام)"),
                          t, [](const RegexMatch& m) {
                              const QString u = m.group(2);
                              const QString unit = u.contains(QStringLiteral("دق"))    ? "minutes"
                                                   : u.contains(QStringLiteral("ساع")) ? "hours"
                                                                                       : "days";
                              return " in " + m.group(1) + " " + unit + " ";
                          });
}

QString indonesianRelative(const QString& t)
{
    return replaceMatches(
        QStringLiteral("(?<!\\p{L})(?:dalam\\s+(\\d+)\\s*(menit|jam|hari)(?:\\s+lagi)?|(\\d+)\\s*("
                       "menit|jam|hari)\\s+lagi)(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            const QString number = m.group(1).isEmpty() ? m.group(3) : m.group(1);
            const QString word = m.group(2).isEmpty() ? m.group(4) : m.group(2);
            const QString unit = word == "menit" ? "minutes" : word == "jam" ? "hours" : "days";
            return " in " + number + " " + unit + " ";
        });
}

QString indonesianClock(const QString& t)
{
    return replaceMatches(
        QStringLiteral(
            "(?<!\\p{L})(?:jam|pukul|pkl\\.?)\\s*(\\d{1,2})(?:[.:](\\d{2}))?(?:\\s*(pagi|"
            "siang|sore|petang|malam))?(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            const int h = asInt(m.group(1), 0);
            const QString period = m.group(3);
            QString meridiem;
            if (period == "pagi")
                meridiem = "am";
            else if (period == "siang")
                meridiem = h == 11 ? "am" : "pm";
            else if (period == "sore" || period == "petang")
                meridiem = "pm";
            else if (period == "malam")
                meridiem = h == 12 ? "am" : "pm";
            const QString minutes = m.group(2).isEmpty() ? QString() : ":" + m.group(2);
            return " at " + m.group(1) + minutes + " " + meridiem + " ";
        });
}

QString europeanRelative(const QString& t)
{
    return replaceMatches(
        QStringLiteral("(?:dans|en|in)\\s+(\\d+)\\s+(minutes?|minutos?|minuten|heures?|horas?|"
                       "stunden|jours?|días?|dias?|tage[n]?)"),
        t, [](const RegexMatch& m) {
            const QString u = m.group(2);
            const QString unit =
                u.startsWith("min") ? "minutes"
                : (u.startsWith("heure") || u.startsWith("hora") || u.startsWith("stund")) ? "hours"
                                                                                           : "days";
            return " in " + m.group(1) + " " + unit + " ";
        });
}

QString cjkMeridiem(const QString& word)
{
    if (word == "午前" || word == "上午" || word == "早上")
        return "am";
    if (word == "午後" || word == "下午" || word == "晚上")
        return "pm";
    return QString();
}

QString cjkClock(const QString& t)
{
    return replaceMatches(
        QStringLiteral(
            "(午前|午後|上午|下午|早上|晚上)?\\s*(\\d{1,2})(?:時|点|點)(?:(\\d{1,2})分|(半))?"),
        t, [](const RegexMatch& m) {
            QString minutes;
            if (m.group(4) == "半")
                minutes = ":30";
            else if (!m.group(3).isEmpty())
                minutes = QString::asprintf(":%02d", asInt(m.group(3), 0));
            return " at " + m.group(2) + minutes + " " + cjkMeridiem(m.group(1)) + " ";
        });
}

QString cjkColonClock(const QString& t)
{
    return replaceMatches(QStringLiteral("(午前|午後|上午|下午)?\\s*(\\d{1,2}):(\\d{2})"), t,
                          [](const RegexMatch& m) {
                              return " at " + m.group(2) + ":" + m.group(3) + " " +
                                     cjkMeridiem(m.group(1)) + " ";
                          });
}

QString arabicClock(const QString& t)
{
    return replaceMatches(
        QStringLiteral("(?:الساعة|الساعه)\\s*(\\d{1,2}(?::\\d{2})?)\\s*(صباحًا|صباحا|صباحاً|مساءً|"
                       "مساءا|مساء|صباح)?"),
        t, [](const RegexMatch& m) {
            const QString word = m.group(2);
            const QString meridiem = word.startsWith(QStringLiteral("صباح"))   ? "am"
                                     : word.startsWith(QStringLiteral("مساء")) ? "pm"
                                                                               : "";
            return " at " + m.group(1) + " " + meridiem + " ";
        });
}

QString arabicPartOfDay(const QString& t)
{
    static const QStringList mornings = {"الصبح", "الصباح", "صباحا", "صباح"};
    return replaceMatches(
        QStringLiteral("(?<![\\d:])(\\d{1,2}(?::\\d{2})?)\\s*(الصبح|الصباح|صباحا|صباح|العصر|عصرا|"
                       "بعد الظهر|الظهر|المساء|مساء|بالليل|الليل)(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            return " at " + m.group(1) + " " + (mornings.contains(m.group(2)) ? "am" : "pm") + " ";
        });
}

QString arabicColonClock(const QString& t)
{
    return replaceMatches(
        QStringLiteral("(?<![\\d:])(\\d{1,2}):(\\d{2})(?![\\d:]|\\s*(?:am|pm))"), t,
        [](const RegexMatch& m) { return " at " + m.group(1) + ":" + m.group(2) + " "; });
}

QString europeanClock(const QString& t)
{
    return replaceMatches(QStringLiteral("(?:à|a las|um)\\s*(\\d{1,2})(?:h|:)(\\d{2})?"), t,
                          [](const RegexMatch& m) {
                              const QString minutes = m.group(2).isEmpty() ? "00" : m.group(2);
                              return " at " + m.group(1) + ":" + minutes + " ";
                          });
}

// "a las ", "à " and "um " stand for "at" only as whole words: "forum 5" is no clock time.
QString clockWords(QString t)
{
    static const QList<Pair> words = {{"a las ", " at "}, {"à ", " at "}, {"um ", " at "}};
    for (const Pair& pair : words) {
        if (t.contains(pair.first))
            t = replaceMatches("(?<!\\p{L})" + escapedPattern(pair.first), t, pair.second);
    }
    return t;
}

QString hourWords(const QString& t)
{
    return replaceMatches(QStringLiteral("\\bat\\s+(\\d{1,2}(?::\\d{2})?)\\s+(?:heures?|uhr)\\b"),
                          t, [](const RegexMatch& m) { return " at " + m.group(1) + " "; });
}

QString cjkDate(const QString& t)
{
    return replaceMatches(QStringLiteral("(?:(\\d{4})年)?(\\d{1,2})月(\\d{1,2})日"), t,
                          [](const RegexMatch& m) {
                              const int month = asInt(m.group(2), 0);
                              if (month < 1 || month > 12)
                                  return QStringLiteral(" january 99 ");
                              return " " + projection::englishMonths[month - 1] + " " + m.group(3) +
                                     " " + m.group(1) + " ";
                          });
}

QString nextWeekWeekdays(QString t)
{
    t = replaceMatches(
        QStringLiteral("来週(?:の)?(月曜日|火曜日|水曜日|木曜日|金曜日|土曜日|日曜日)"), t,
        [](const RegexMatch& m) {
            return " next " + tables().japaneseWeekdays.value(m.group(1)) + " ";
        });
    return replaceMatches(QStringLiteral("下(?:周|週|星期)([一二三四五六日天])"), t,
                          [](const RegexMatch& m) {
                              return " next " + tables().chineseWeekdays.value(m.group(1)) + " ";
                          });
}

QString dayWords(QString t)
{
    for (const Pair& pair : tables().dayWords) {
        const QString value = " " + pair.second + " ";
        if (text::isLatinOnly(pair.first) || containsArabicScalar(pair.first))
            t = replaceKey(pair.first, t, value);
        else
            t.replace(pair.first, value);
    }
    return t;
}

} // namespace

QString ReminderProjection::project(const QString& text)
{
    const bool cjkInput = containsCJKScalar(text);
    const bool arabicInput = containsArabicScalar(text);

    QString t = text::lowercased(text);
    t = replaceMatches(QStringLiteral("[\\u064b-\\u065f]"), t, QString());
    t = numberWords(septemberAbbreviation(t));
    t = foreignMonths(t);
    t = plainReplacements(t, projection::partsOfDay);
    t = digits(t);
    t = relativePhrases(t);
    t = chineseNumerals(t);
    t.replace(QStringLiteral("in einer stunde"), QStringLiteral(" in 1 hour "));
    t = cjkRelative(t);
    t = arabicRelative(t);
    t = plainReplacements(t, {{"بعد ساعتين", " in 2 hours "},
                              {"بعد ساعة", " in 1 hour "},
                              {"بعد يومين", " in 2 days "}});
    t = indonesianRelative(t);
    t = indonesianClock(t);
    t = europeanRelative(t);
    t = cjkClock(t);
    if (cjkInput)
        t = cjkColonClock(t);
    t = arabicClock(t);
    t = arabicPartOfDay(t);
    if (arabicInput)
        t = arabicColonClock(t);
    t = replaceMatches(QStringLiteral("\\bat\\s+at\\s+"), t, QStringLiteral(" at "));
    t = europeanClock(t);
    t = clockWords(t);
    t = hourWords(t);
    t = cjkDate(t);
    t = nextWeekWeekdays(t);
    return dayWords(t);
}

} // namespace pinwell
