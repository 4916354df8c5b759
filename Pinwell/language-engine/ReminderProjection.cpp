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

TracedText replaceMatches(const QString& pattern, const TracedText& text, const Rule& rule)
{
    return Regex::cached(pattern).replace(text, rule);
}

TracedText replaceMatches(const QString& pattern, const TracedText& text, const QString& fixed)
{
    return Regex::cached(pattern).replace(text, fixed);
}

// A key pattern can only match where the key occurs literally, so absent keys skip the regex.
TracedText replaceKey(const QString& key, const TracedText& text, const QString& value)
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

int monthOfName(const QString& name)
{
    static const QHash<QString, int> months = [] {
        QHash<QString, int> hash;
        for (int m = 0; m < 12; ++m) {
            hash.insert(projection::englishMonths[m], m + 1);
            for (const QString& n : projection::abbreviatedMonths[m])
                hash.insert(n, m + 1);
            for (const QString& n : projection::foreignMonthNames[m])
                hash.insert(n, m + 1);
        }
        return hash;
    }();
    return months.value(name);
}

QString spelledDate(const QString& day, const QString& name, const QString& year)
{
    const QString english = projection::englishMonths[monthOfName(name) - 1];
    return " " + english + " " + day + (year.isEmpty() ? " " : " " + year + " ");
}

// An English month abbreviation before a day number is the month ("sept 5", "Dec. 25"); not
// inside a French numeral ("dix-sept 5" stays seventeen), nor before a clock time ("Jan 3pm").
TracedText abbreviatedMonthFirst(const TracedText& t)
{
    static const Regex pattern = Regex::compile(
        "(?<![\\p{L}-])(" + alternativesPattern(projection::englishAbbreviatedMonths) +
        ")\\.?(?=\\s+\\d{1,2}(?![\\d:.]|\\s*(?:[ap]\\.?m(?!\\p{L})|h(?!\\p{L})|uhr)))");
    return pattern.replace(t, [](const RegexMatch& m) {
        return projection::englishMonths[monthOfName(m.group(1)) - 1];
    });
}

// A day number before an abbreviated or English month name ("25 déc.", "25th of december"), or
// an ordinal day before a foreign month name ("1er janvier"), spelt out as the foreign month
// names are. The French article "des" is the Indonesian December only with a dot, a year, a
// clock time or nothing after it.
Regex dayFirstMonthPattern()
{
    QStringList names = projection::englishMonths;
    for (const QStringList& abbreviations : projection::abbreviatedMonths)
        names += abbreviations;
    names.removeAll(QStringLiteral("des"));
    QStringList foreign;
    for (const QStringList& written : projection::foreignMonthNames)
        foreign += written;
    foreign.removeDuplicates();
    const QString year = QStringLiteral("(?:\\s+(?:de\\s+)?(\\d{4}))?(?!\\p{L})");
    return Regex::compile(
        "(?<![\\p{L}\\d.:/])(\\d{1,2})(?:st|nd|rd|th|er|º|°|ro)?\\.?\\s*(?:de\\s+|of\\s+)?(" +
        alternativesPattern(names) +
        "|des(?=\\.|\\s+\\d{4}|\\s*$|\\s+(?:jam|pukul|pkl)(?!\\p{L})))\\.?" + year +
        "|(?<![\\p{L}\\d.:/])(\\d{1,2})(?:er|º|°|ro)\\s*(?:de\\s+)?(" +
        alternativesPattern(foreign) + ")" + year);
}

TracedText dayFirstMonths(const TracedText& t)
{
    static const Regex pattern = dayFirstMonthPattern();
    return pattern.replace(t, [](const RegexMatch& m) {
        const int first = m.took(1) ? 1 : 4; // the abbreviated or the ordinal alternative
        return spelledDate(m.group(first), m.group(first + 1), m.group(first + 2));
    });
}

TracedText numberWords(TracedText t)
{
    for (const Pair& pair : tables().numberWords)
        t = replaceKey(pair.first, t, pair.second);
    return t;
}

TracedText foreignMonths(TracedText t)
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

// An hour said with a word for the night: twelve is the midnight that ends the evening, not noon,
// and one to four are the small hours of the night ahead, not the afternoon.
bool isNightHour(int hour)
{
    return hour == 12 || (hour >= 1 && hour <= 4);
}

// "a las 12 de la noche", "12h du soir", "12 Uhr abends", "um 2 Uhr nachts" become "am" of the
// evening; the evening's other hours are left to the parts of the day ("nachts", which names no
// part of the day there, is read as "pm" here from six to eleven). A small hour without a clock
// word before it ("1 de la noche") stays as it was written.
TracedText hoursAtNight(const TracedText& t)
{
    static const Regex clockWordBefore =
        Regex::compile(QStringLiteral("(?<!\\p{L})(?:a las|à|um|at)\\s*$"));
    return replaceMatches(
        QStringLiteral("(?<![\\d:.])((\\d{1,2})(?:[:.h]\\d{2})?(?:\\s*(?:h|uhr|heures?))?)\\s*(de "
                       "la noche|du soir|abends|nachts)(?!\\p{L})"),
        t, [&t](const RegexMatch& m) {
            const int hour = asInt(m.group(2), 0);
            const QString before = t.text().mid(std::max<qsizetype>(0, m.start() - 8),
                                                std::min<qsizetype>(m.start(), 8));
            if (isNightHour(hour) && (hour == 12 || clockWordBefore.contains(before)))
                return m.group(1) + " am evening ";
            const bool lateEvening = hour >= 6 && hour <= 11;
            return m.group(3) == "nachts" && lateEvening ? m.group(1) + " pm " : m.group(0);
        });
}

TracedText plainReplacements(TracedText t, const QList<Pair>& pairs)
{
    for (const Pair& pair : pairs)
        t = t.replaced(pair.first, pair.second);
    return t;
}

TracedText digits(const TracedText& t)
{
    static const QString arabicIndic = QStringLiteral("٠١٢٣٤٥٦٧٨٩");
    static const QString persian = QStringLiteral("۰۱۲۳۴۵۶۷۸۹");
    static const QString fullWidth = QStringLiteral("０１２３４５６７８９");
    TracedText::Builder ascii(t);
    for (qsizetype i = 0; i < t.size(); ++i) {
        qsizetype index = -1;
        for (const QString* set : {&arabicIndic, &persian, &fullWidth})
            index = std::max(index, set->indexOf(t.text()[i]));
        if (index >= 0)
            ascii.put(QString(QChar(char16_t(u'0' + index))), i, i + 1);
        else
            ascii.keep(i, i + 1);
    }
    return ascii.take();
}

// So many hours and a half: "dalam 2 setengah jam", "2 setengah jam lagi", "一个半小时后". One and
// a half Indonesian hours are left to the relative phrases, which read them as 90 minutes.
TracedText hoursAndAHalf(const TracedText& t)
{
    const TracedText out = replaceMatches(
        QStringLiteral(
            "(?<!\\p{L})(?:dalam\\s+(\\d+)\\s+setengah\\s+jam|(\\d+)\\s+setengah\\s+jam\\s+"
            "lagi)(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            const QString hours = m.group(1) + m.group(2);
            return hours == "1" ? m.group(0) : " in " + hours + ".5 hours ";
        });
    return replaceMatches(
        QStringLiteral(
            "([一二两兩三四五六七八九十]+|\\d+)\\s*(?:个|個)半(?:小时|小時|钟头|鐘頭)\\s*("
            "?:以后|以後|后|後)"),
        out, [](const RegexMatch& m) {
            const int hours =
                m.group(1)[0].isDigit() ? asInt(m.group(1), 0) : chineseNumeralValue(m.group(1));
            return " in " + QString::number(hours) + ".5 hours ";
        });
}

// Hours and minutes before "later": "2時間30分後", "1小时30分钟后" are one span of minutes.
TracedText cjkHoursAndMinutes(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral(
            "(\\d+)\\s*(?:時間|小时|小時|(?:个|個)(?:小时|小時|钟头|鐘頭))\\s*(\\d+)\\s*(?:分钟|"
            "分鐘|分)\\s*(?:以后|以後|后|後)"),
        t, [](const RegexMatch& m) {
            const int minutes = asInt(m.group(1), 0) * 60 + asInt(m.group(2), 0);
            return " in " + QString::number(minutes) + " minutes ";
        });
}

// A half or minutes said after a span of hours, in English words the reminder grammar joins into
// one span: "en 2 horas y media", "dans 2 heures et demie", "in 2 Stunden und 30 Minuten",
// "dalam 1 jam 30 menit", "بعد ساعتين ونص".
TracedText hoursThenMinutes(TracedText t)
{
    t = replaceMatches(
        QStringLiteral(
            "(in \\d+ hours? )\\s*(?:y media|et demie|und eine halbe|ونصف|ونص)(?!\\p{L})"),
        t, [](const RegexMatch& m) { return m.group(1) + " and a half "; });
    return replaceMatches(
        // English, left as typed, is joined by the grammar itself.
        QStringLiteral(
            "(in \\d+ hours? )\\s*(?:(?:(?:y|et|und|dan)\\s+|و\\s*)(\\d{1,2})\\s*(?:minutos?|"
            "minutes?|minuten|menit|دقيقة|دقائق|دقيقه)|(\\d{1,2})\\s*(?:minutos?|minuten|"
            "menit|دقيقة|دقائق|دقيقه))(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            return m.group(1) + " and " + m.group(2) + m.group(3) + " minutes ";
        });
}

TracedText relativePhrases(TracedText t)
{
    for (const Pair& pair : tables().relativePhrases) {
        if (containsCJKScalar(pair.first))
            t = t.replaced(pair.first, pair.second);
        else
            t = replaceKey(pair.first, t, pair.second);
    }
    return t;
}

TracedText chineseNumerals(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral(
            "[一二两兩三四五六七八九十]+(?=分|時間|小时|小時|時|点|點|月|日|天|(?:个|個)(?:小时|"
            "小時|钟头|鐘頭)|(?:个|個)?(?:周|週|星期)(?:后|後|以后|以後)|(?:个|個)月(?:后|後|以后|"
            "以後))"),
        t, [](const RegexMatch& m) { return QString::number(chineseNumeralValue(m.group(0))); });
}

// Weeks and months are read too, although the grammar has no such unit: a time named with them
// must not fall back on today. A half after the unit adds half of it (1時間半後 is 90 minutes).
TracedText cjkRelative(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral(
            "(\\d+)\\s*(分|分钟|分鐘|時間|小时|小時|(?:个|個)(?:小时|小時|钟头|鐘頭)|天|日|週間|周|"
            "週|(?:个|個)?星期|(?:个|個|ヶ|ヵ|か|カ)月)(半)?\\s*(後|后|以后|以後)"),
        t, [](const RegexMatch& m) {
            const QString u = m.group(2);
            const bool hours = u == "時間" || u.endsWith(u'时') || u.endsWith(u'時') ||
                               u.endsWith(u'头') || u.endsWith(u'頭');
            const QString unit = (u == "分" || u == "分钟" || u == "分鐘") ? "minutes"
                                 : hours                                   ? "hours"
                                 : u.endsWith(u'月')                       ? "months"
                                 : (u.contains(u'周') || u.contains(u'週') || u.contains(u'星'))
                                     ? "weeks"
                                     : "days";
            return " in " + m.group(1) + (m.took(3) ? ".5 " : " ") + unit + " ";
        });
}

TracedText arabicRelative(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral("بعد\\s+(\\d+)\\s*(دقيقة|دقائق|ساعة|ساعات|يوم|أيام|ايام|أسابيع|اسابيع|أسبوع|"
                       "اسبوع|شهور|أشهر|اشهر|شهر)"),
        t, [](const RegexMatch& m) {
            const QString u = m.group(2);
            const QString unit =
                u.contains(QStringLiteral("دق"))                                        ? "minutes"
                : u.contains(QStringLiteral("ساع"))                                     ? "hours"
                : u.contains(QStringLiteral("ش"))                                       ? "months"
                : u.contains(QStringLiteral("سب")) || u.contains(QStringLiteral("ساب")) ? "weeks"
                                                                                        : "days";
            return " in " + m.group(1) + " " + unit + " ";
        });
}

TracedText indonesianRelative(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral(
            "(?<!\\p{L})(?:dalam\\s+(\\d+)\\s*(menit|jam|hari|minggu|bulan)(?:\\s+lagi)?|("
            "\\d+)\\s*(menit|jam|hari|minggu|bulan)\\s+lagi)(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            const QString number = m.group(1).isEmpty() ? m.group(3) : m.group(1);
            const QString word = m.group(2).isEmpty() ? m.group(4) : m.group(2);
            const QString unit = word == "menit"    ? "minutes"
                                 : word == "jam"    ? "hours"
                                 : word == "minggu" ? "weeks"
                                 : word == "bulan"  ? "months"
                                                    : "days";
            return " in " + number + " " + unit + " ";
        });
}

// "minggu" is Sunday before a clock time ("minggu jam 10"), a week after a number.
TracedText indonesianSunday(const TracedText& t)
{
    if (!t.contains(QStringLiteral("minggu")))
        return t;
    return replaceMatches(
        QStringLiteral("(?<![\\p{L}\\d])(?<!\\d\\s)minggu(?=\\s+(?:jam|pukul|pkl)(?!\\p{L}))"), t,
        QStringLiteral(" sunday "));
}

// "h:mm" for so many minutes past an hour, or before it ("a quarter to six" is 5:45).
QString clockText(const QString& hourDigits, int minutes, bool before, QChar separator = u':')
{
    int hour = asInt(hourDigits, 0);
    if (before) {
        hour = hour <= 1 ? hour + 11 : hour - 1;
        minutes = 60 - minutes;
    }
    return QString::number(hour) + separator + QString::asprintf("%02d", minutes);
}

// Minutes said in words after the hour: "jam 5 lewat 15", "jam 6 kurang seperempat" (5:45).
TracedText indonesianMinuteWords(const TracedText& t)
{
    if (!t.contains(QStringLiteral("lewat")) && !t.contains(QStringLiteral("lebih")) &&
        !t.contains(QStringLiteral("kurang")))
        return t;
    return replaceMatches(
        QStringLiteral("(?<!\\p{L})(jam|pukul|pkl\\.?)\\s*(\\d{1,2})\\s+(lewat|lebih|kurang)\\s+("
                       "seperempat|\\d{1,2})(?:\\s+menit)?(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            const int minutes = m.group(4) == "seperempat" ? 15 : asInt(m.group(4), 0);
            if (minutes < 1 || minutes > 59)
                return m.group(0);
            return m.group(1) + " " + clockText(m.group(2), minutes, m.group(3) == "kurang", u'.');
        });
}

TracedText indonesianClock(const TracedText& t)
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
            else if (period == "malam" && h == 12)
                meridiem = "am"; // the form the tables give, kept as it is
            else if (period == "malam")
                meridiem = isNightHour(h) ? "am evening" : "pm";
            const QString minutes = m.group(2).isEmpty() ? QString() : ":" + m.group(2);
            return " at " + m.group(1) + minutes + " " + meridiem + " ";
        });
}

TracedText europeanRelative(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral(
            "(?:dans|dentro de|en|in)\\s+(\\d+)\\s+(minutes?|minutos?|minuten|heures?|horas?|"
            "stunden|jours?|días?|dias?|tage[n]?|semaines?|semanas?|wochen|woche|mois|"
            "meses|mes|monaten?|monat)"),
        t, [](const RegexMatch& m) {
            const QString u = m.group(2);
            const QString unit =
                u.startsWith("min") ? "minutes"
                : (u.startsWith("heure") || u.startsWith("hora") || u.startsWith("stund")) ? "hours"
                : (u.startsWith("sem") || u.startsWith("woch"))                            ? "weeks"
                : (u.startsWith("mo") || u.startsWith("mes")) ? "months"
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

// With a period word, hour 0 is written as twelve (午前0時 is 12 am, 午後0時 12 pm), and twelve and
// the small hours in the evening (晚上12点, 晚上1点) are the night that follows it.
QString cjkHour(const QString& period, const QString& hour, QString* meridiem)
{
    *meridiem = cjkMeridiem(period);
    const int h = asInt(hour, -1);
    if (!meridiem->isEmpty() && h == 0)
        return QStringLiteral("12");
    if (period == "晚上" && isNightHour(h))
        *meridiem = QStringLiteral("am evening");
    return hour;
}

TracedText cjkClock(const TracedText& t)
{
    // 第3点 is the third point of a list, not three o'clock.
    return replaceMatches(
        QStringLiteral("(午前|午後|上午|下午|早上|晚上)?\\s*(?<![第\\d])(\\d{1,2})(?:時(?!間)"
                       "|点|點)(?:(\\d{1,2})分|(半)|(一刻|"
                       "三刻)|(\\d{2})(?!\\d))?"),
        t, [](const RegexMatch& m) {
            // Quarters (5点一刻 is 5:15) and minutes without 分 (下午5点15) are
            // minutes too.
            QString minutes;
            if (m.group(4) == "半")
                minutes = ":30";
            else if (!m.group(5).isEmpty())
                minutes = m.group(5) == "一刻" ? ":15" : ":45";
            else if (!m.group(3).isEmpty() || !m.group(6).isEmpty())
                minutes = QString::asprintf(":%02d", asInt(m.group(3) + m.group(6), 0));
            QString meridiem;
            const QString hour = cjkHour(m.group(1), m.group(2), &meridiem);
            return " at " + hour + minutes + " " + meridiem + " ";
        });
}

TracedText cjkColonClock(const TracedText& t)
{
    return replaceMatches(QStringLiteral("(午前|午後|上午|下午)?\\s*(\\d{1,2}):(\\d{2})"), t,
                          [](const RegexMatch& m) {
                              QString meridiem;
                              const QString hour = cjkHour(m.group(1), m.group(2), &meridiem);
                              return " at " + hour + ":" + m.group(3) + " " + meridiem + " ";
                          });
}

// Minutes said in words after the hour: "الساعة 5 والنص" (5:30), "وربع", "وثلث", "إلا ربع" (a
// quarter to), or counted: "الساعة 5 و10 دقائق", "الساعة 6 إلا 10 دقائق" (5:50).
TracedText arabicMinuteWords(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral(
            "(الساعة|الساعه)\\s*(\\d{1,2})\\s*(?:و\\s*(?:(?:ال)?(نصف|نص|ربع|ثلث)|(\\d{1,"
            "2})\\s*(?:دقائق|دقيقة|دقيقه))|(?:إلا|الا)\\s*(?:(?:ال)?(ربع|ثلث)|(\\d{1,2})\\s*("
            "?:دقائق|دقيقة|دقيقه)))(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            static const QHash<QString, int> parts = {
                {"نصف", 30}, {"نص", 30}, {"ربع", 15}, {"ثلث", 20}};
            const bool before = m.took(5) || m.took(6);
            const int minutes = m.took(3)   ? parts.value(m.group(3))
                                : m.took(5) ? parts.value(m.group(5))
                                            : asInt(m.group(4) + m.group(6), 0);
            if (minutes < 1 || minutes > 59)
                return m.group(0);
            return m.group(1) + " " + clockText(m.group(2), minutes, before);
        });
}

TracedText arabicClock(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral("(?:الساعة|الساعه)\\s*(\\d{1,2}(?:[:.]\\d{2})?)\\s*(صباحًا|صباحا|صباحاً|مساءً|"
                       "مساءا|مساء|صباح)?"),
        t, [](const RegexMatch& m) {
            const QString word = m.group(2);
            const QString meridiem = word.startsWith(QStringLiteral("صباح"))   ? "am"
                                     : word.startsWith(QStringLiteral("مساء")) ? "pm"
                                                                               : "";
            return " at " + m.group(1) + " " + meridiem + " ";
        });
}

TracedText arabicPartOfDay(const TracedText& t)
{
    static const QStringList mornings = {"الصبح", "الصباح", "صباحا", "صباح"};
    static const QStringList nights = {"بالليل", "الليل", "ليلا"};
    return replaceMatches(
        QStringLiteral("(?<![\\d:.])((\\d{1,2})(?:[:.]\\d{2})?)\\s*(الصبح|الصباح|صباحا|صباح|العصر|"
                       "عصرا|بعد الظهر|الظهر|المساء|مساء|بالليل|الليل|ليلا)(?!\\p{L})"),
        t, [](const RegexMatch& m) {
            // Twelve and the small hours at night are the night ahead, not noon or the afternoon.
            if (nights.contains(m.group(3)) && isNightHour(asInt(m.group(2), 0)))
                return " at " + m.group(1) + " am evening ";
            return " at " + m.group(1) + " " + (mornings.contains(m.group(3)) ? "am" : "pm") + " ";
        });
}

TracedText arabicColonClock(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral("(?<![\\d:])(\\d{1,2}):(\\d{2})(?![\\d:]|\\s*(?:am|pm))"), t,
        [](const RegexMatch& m) { return " at " + m.group(1) + ":" + m.group(2) + " "; });
}

// Minutes said after the hour in Spanish ("a las 5 y media", "las 6 menos cuarto", "las 5 y
// 20"), French ("17h et demie", "18h moins le quart") and German and French with the hour word
// ("um 17 Uhr 30", "à 17 heures 30").
TracedText europeanMinuteWords(TracedText t)
{
    static const QHash<QString, int> parts = {
        {"media", 30}, {"cuarto", 15}, {"demie", 30}, {"quart", 15}, {"le quart", 15}};
    auto minutesOf = [](const QString& word) {
        return parts.contains(word) ? parts.value(word) : asInt(word, 0);
    };
    t = replaceMatches(QStringLiteral("(?<!\\p{L})(las?)\\s+(\\d{1,2})\\s+(y|menos)\\s+(media|"
                                      "cuarto|\\d{1,2})(?![\\d\\p{L}])"),
                       t, [&minutesOf](const RegexMatch& m) {
                           const int minutes = minutesOf(m.group(4));
                           if (minutes < 1 || minutes > 59)
                               return m.group(0);
                           return m.group(1) + " " +
                                  clockText(m.group(2), minutes, m.group(3) == "menos");
                       });
    t = replaceMatches(QStringLiteral("(?<!\\d)(\\d{1,2})\\s*h(?:eures?)?\\s+(et|moins)\\s+(demie|"
                                      "quart|le quart|\\d{1,2})(?![\\d\\p{L}])"),
                       t, [&minutesOf](const RegexMatch& m) {
                           const int minutes = minutesOf(m.group(3));
                           if (minutes < 1 || minutes > 59)
                               return m.group(0);
                           return clockText(m.group(1), minutes, m.group(2) == "moins", u'h');
                       });
    return replaceMatches(
        QStringLiteral("(?<!\\d)(\\d{1,2})\\s*(?:uhr|heures?|h)\\s+(\\d{2})(?![\\d:.])"), t,
        [](const RegexMatch& m) { return m.group(1) + ":" + m.group(2); });
}

// "à", "um" and "a las" before a number that is no clock time stay out of the reading: a range
// ("pages 12 à 20", "2 à 3 kilos"), an amount with its unit ("um 5 Prozent", "à 5 euros") and
// the amount a value changes by ("Umsatz um 3 steigern"). A range that ends with an hour word
// ("de 9h à 17h") and a date before it ("le 12 à 15") keep their clock time.
TracedText numbersThatAreNoClockTime(TracedText t)
{
    static const QString units = QStringLiteral(
        "%|prozent|pour ?cent|por ?ciento|kilos?|kilogrammes?|kilogramm|kg|grammes?|gramm|g|"
        "litres?|liter|l|ml|cl|mètres?|meter|m|km|cm|mm|euros?|€|dollars?|\\$|cents?|punkte?|"
        "points?|pages?|seiten?|stück|pièces?|personnes?|personen|fois|mal|grad|degrés?|°");
    static const QString changes = QStringLiteral(
        "steigern|erhöhen|senken|reduzieren|verringern|kürzen|anheben|verbessern|steigen|sinken|"
        "wachsen|fallen|zunehmen|abnehmen|verlängern|verkürzen|gestiegen|gesunken|erhöht|gesenkt|"
        "reduziert|verringert|gewachsen|gefallen|gekürzt");
    t = replaceMatches(QStringLiteral("(?<!\\p{L})(?:à|um|a las)\\s*(\\d+(?:[.,]\\d+)?\\s*(?:") +
                           units + QStringLiteral(")(?![\\p{L}\\d]))"),
                       t, [](const RegexMatch& m) { return " " + m.group(1); });
    t = replaceMatches(QStringLiteral("(?<!\\p{L})um\\s+(\\d+(?:[.,]\\d+)?\\s+(?:") + changes +
                           QStringLiteral(")(?!\\p{L}))"),
                       t, [](const RegexMatch& m) { return " " + m.group(1); });
    return replaceMatches(
        QStringLiteral(
            "(?<!\\ble\\s)(?<![\\d:.])(\\d+)\\s+à\\s+(\\d+)(?![\\d:.]|\\s*(?:h(?!\\p{L})|"
            "heures?))"),
        t, [](const RegexMatch& m) { return " " + m.group(1) + " - " + m.group(2) + " "; });
}

TracedText europeanClock(const TracedText& t)
{
    return replaceMatches(QStringLiteral("(?:à|a las|um)\\s*(\\d{1,2})(?:h|:)(\\d{2})?"), t,
                          [](const RegexMatch& m) {
                              const QString minutes = m.group(2).isEmpty() ? "00" : m.group(2);
                              return " at " + m.group(1) + ":" + minutes + " ";
                          });
}

// "a las ", "à " and "um " stand for "at" only as whole words: "forum 5" is no clock time.
TracedText clockWords(TracedText t)
{
    static const QList<Pair> words = {{"a las ", " at "}, {"à ", " at "}, {"um ", " at "}};
    for (const Pair& pair : words) {
        if (t.contains(pair.first))
            t = replaceMatches("(?<!\\p{L})" + escapedPattern(pair.first), t, pair.second);
    }
    return t;
}

TracedText hourWords(const TracedText& t)
{
    return replaceMatches(
        QStringLiteral("\\bat\\s+(\\d{1,2}(?:[:.]\\d{2})?)\\s+(?:heures?|uhr)\\b"), t,
        [](const RegexMatch& m) { return " at " + m.group(1) + " "; });
}

// Chinese writes the day with 号 (號) as often as with 日.
TracedText cjkDate(const TracedText& t)
{
    return replaceMatches(QStringLiteral("(?:(\\d{4})年)?(\\d{1,2})月(\\d{1,2})(?:日|号|號)"), t,
                          [](const RegexMatch& m) {
                              const int month = asInt(m.group(2), 0);
                              if (month < 1 || month > 12)
                                  return QStringLiteral(" january 99 ");
                              return " " + projection::englishMonths[month - 1] + " " + m.group(3) +
                                     " " + m.group(1) + " ";
                          });
}

TracedText nextWeekWeekdays(TracedText t)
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

// Chinese and Japanese short weekday names: 周五, 週五, 礼拜五, 金曜. Last week's (上周五,
// 先週の金曜) are left alone.
TracedText cjkShortWeekdays(TracedText t)
{
    static const QHash<QString, QString> japanese = {
        {"月", "monday"}, {"火", "tuesday"},  {"水", "wednesday"}, {"木", "thursday"},
        {"金", "friday"}, {"土", "saturday"}, {"日", "sunday"},
    };
    t = replaceMatches(
        QStringLiteral("(?<!上)(?<!上个)(?<!上個)(?:周|週|礼拜|禮拜)([一二三四五六日天])"), t,
        [](const RegexMatch& m) { return " " + tables().chineseWeekdays.value(m.group(1)) + " "; });
    return replaceMatches(
        QStringLiteral("(?<!先週)(?<!先週の)([月火水木金土日])曜(?!日)"), t,
        [](const RegexMatch& m) { return " " + japanese.value(m.group(1)) + " "; });
}

// German joins a weekday and a part of the day into one word: "Freitagabend", "Montagmorgen".
TracedText germanWeekdayParts(const TracedText& t)
{
    static const QHash<QString, QString> parts = {
        {"früh", "morning"},         {"morgen", "morning"}, {"vormittag", "morning"},
        {"nachmittag", "afternoon"}, {"abend", "evening"},  {"nacht", "evening"},
        {"mittag", "mittag"}};
    if (!t.contains(QStringLiteral("tag")))
        return t;
    return replaceMatches(
        QStringLiteral("(?<!\\p{L})(montag|dienstag|mittwoch|donnerstag|freitag|samstag|sonntag)("
                       "früh|morgen|vormittag|nachmittag|mittag|abend|nacht)(?!\\p{L})"),
        t, [](const RegexMatch& m) { return m.group(1) + " " + parts.value(m.group(2)); });
}

TracedText dayWords(TracedText t)
{
    for (const Pair& pair : tables().dayWords) {
        const QString value = " " + pair.second + " ";
        if (text::isLatinOnly(pair.first) || containsArabicScalar(pair.first))
            t = replaceKey(pair.first, t, value);
        else
            t = t.replaced(pair.first, value);
    }
    return t;
}

} // namespace

QString ReminderProjection::project(const QString& text)
{
    return trace(text).text();
}

TracedText ReminderProjection::trace(const QString& text)
{
    const bool cjkInput = containsCJKScalar(text);
    const bool arabicInput = containsArabicScalar(text);

    TracedText t = TracedText(text).lowercased();
    t = replaceMatches(QStringLiteral("[\\u064b-\\u065f]"), t, QString());
    // Before the number words, which would read "sept" as seven.
    t = numberWords(dayFirstMonths(abbreviatedMonthFirst(t)));
    t = foreignMonths(t);
    t = plainReplacements(hoursAtNight(t), projection::partsOfDay);
    t = digits(t);
    t = relativePhrases(hoursAndAHalf(t));
    t = plainReplacements(t, projection::tomorrowContractions);
    t = chineseNumerals(t);
    t = t.replaced(QStringLiteral("in einer stunde"), QStringLiteral(" in 1 hour "));
    t = cjkRelative(cjkHoursAndMinutes(t));
    t = arabicRelative(t);
    t = plainReplacements(t, {{"بعد ساعتين", " in 2 hours "},
                              {"بعد ساعة", " in 1 hour "},
                              {"بعد يومين", " in 2 days "},
                              {"بعد أسبوعين", " in 2 weeks "},
                              {"بعد اسبوعين", " in 2 weeks "},
                              {"بعد أسبوع", " in 1 week "},
                              {"بعد اسبوع", " in 1 week "},
                              {"بعد شهرين", " in 2 months "},
                              {"بعد شهر", " in 1 month "}});
    t = indonesianRelative(indonesianSunday(t));
    t = indonesianClock(indonesianMinuteWords(t));
    t = hoursThenMinutes(europeanRelative(t));
    t = cjkClock(t);
    if (cjkInput)
        t = cjkColonClock(t);
    t = arabicClock(arabicMinuteWords(t));
    t = arabicPartOfDay(t);
    if (arabicInput)
        t = arabicColonClock(t);
    // Not inside a word: "jum'at" before a clock time stays Friday.
    t = replaceMatches(QStringLiteral("(?<![\\p{L}'])at\\s+at\\s+"), t, QStringLiteral(" at "));
    t = europeanClock(europeanMinuteWords(numbersThatAreNoClockTime(t)));
    t = clockWords(t);
    t = hourWords(t);
    t = cjkDate(t);
    t = nextWeekWeekdays(t);
    return dayWords(germanWeekdayParts(cjkShortWeekdays(t)));
}

} // namespace pinwell
