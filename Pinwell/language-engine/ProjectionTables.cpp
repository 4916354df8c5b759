/*
 * Holds the words of several languages for months, numbers, parts of the day, relative times and
 * weekdays, each paired with the English or digit form that replaces it. The month lists are found
 * by position, the other tables by key. Many keys contain shorter keys of the same table or of
 * another one, so the order of replacement decides the reading. Within a table sortedLongestFirst
 * settles that order; between tables it is up to the caller. The tables are built during static
 * initialisation, so static initialisers in other source files must not read them.
 */
#include "Pinwell/language-engine/ProjectionTables.h"

#include "Pinwell/language-engine/TextTools.h"

#include <algorithm>

namespace pinwell::projection {
namespace {

// Expands (value, keys...) groups into (key, value) pairs, keys in the order written.
QList<Pair> grouped(std::initializer_list<std::pair<QString, QStringList>> groups)
{
    // A key listed under two values gives two pairs; nothing is merged, and the earlier one stays
    // in front even after the stable sort.
    QList<Pair> pairs;
    for (const auto& [value, keys] : groups) {
        for (const QString& key : keys)
            pairs.append({key, value});
    }
    return pairs;
}

} // namespace

// The position is the month number less one, and NumericDates.cpp indexes this list directly, so
// neither order nor length may change.
const QStringList englishMonths = {"january",   "february", "march",    "april",
                                   "may",       "june",     "july",     "august",
                                   "september", "october",  "november", "december"};

// After the names of the tables, the spellings people type without accents or hamza, the Spanish
// "setiembre", the Indonesian spellings with P and the Arabic names of the Levant and Iraq.
const QList<QStringList> foreignMonthNames = {
    {"janvier", "enero", "januar", "يناير", "januari", "كانون الثاني"},
    {"février", "febrero", "februar", "فبراير", "februari", "fevrier", "pebruari", "شباط"},
    {"mars", "marzo", "märz", "مارس", "maret", "marz", "maerz", "آذار", "اذار"},
    {"avril", "abril", "april", "أبريل", "ابريل", "إبريل", "نيسان"},
    {"mai", "mayo", "mai", "مايو", "mei", "أيار", "ايار"},
    {"juin", "junio", "juni", "يونيو", "يونيه", "حزيران"},
    {"juillet", "julio", "juli", "يوليو", "يوليه", "تموز"},
    {"août", "agosto", "august", "أغسطس", "agustus", "aout", "اغسطس", "آب"},
    {"septembre", "septiembre", "september", "سبتمبر", "setiembre", "أيلول", "ايلول"},
    {"octobre", "octubre", "oktober", "أكتوبر", "اكتوبر", "تشرين الأول", "تشرين الاول"},
    {"novembre", "noviembre", "november", "نوفمبر", "nopember", "تشرين الثاني"},
    {"décembre", "diciembre", "dezember", "ديسمبر", "desember", "decembre", "كانون الأول",
     "كانون الاول"},
};

// The empty fifth list holds the place of May. Without it "jun" would move to index 4 and every
// later month would be read one too early.
const QList<QStringList> abbreviatedMonths = {
    {"jan", "janv", "ene"},
    {"feb", "fév", "févr", "fev", "fevr", "peb"},
    {"mar", "mär", "mrz"},
    {"apr", "avr", "abr"},
    {},
    {"jun"},
    {"jul", "juil"},
    {"aug", "ago", "agu", "agt", "ags"},
    {"sep", "sept"},
    {"oct", "okt"},
    {"nov", "nop"},
    {"dec", "déc", "dic", "dez", "des"},
};

// A flat list for matching, not for lookup: May is left out and September has two entries, so
// index 4 is "jun". The month number of an abbreviation has to come from abbreviatedMonths, which
// holds all of these too.
const QStringList englishAbbreviatedMonths = {"jan", "feb", "mar",  "apr", "jun", "jul",
                                              "aug", "sep", "sept", "oct", "nov", "dec"};

// Short number words are often part of longer ones, which is why the table needs sorting before
// use. With "dua" replaced first, "dua puluh" (20) would turn into "2 puluh"; with "dix" first,
// "dix-sept" (17) would turn into "10-sept". The French "sept" is also an abbreviation of
// September in the month lists, so the two tables read the same word differently.
const QList<Pair> numberWords = grouped({
    {"1", {"واحد", "واحدة", "الأولى", "un", "une", "uno", "una", "eins", "eine", "satu"}},
    {"2", {"اثنين", "اثنتين", "الثانية", "deux", "dos", "zwei", "dua"}},
    {"3", {"ثلاثة", "ثلاث", "الثالثة", "trois", "tres", "drei", "tiga"}},
    {"4", {"أربعة", "اربعة", "الرابعة", "quatre", "cuatro", "vier", "empat"}},
    {"5", {"خمسة", "الخامسة", "cinq", "cinco", "fünf", "lima"}},
    {"6", {"ستة", "السادسة", "six", "seis", "sechs", "enam"}},
    {"7", {"سبعة", "السابعة", "sept", "siete", "sieben", "tujuh"}},
    {"8", {"ثمانية", "الثامنة", "huit", "ocho", "acht", "delapan"}},
    {"9", {"تسعة", "التاسعة", "neuf", "nueve", "neun", "sembilan"}},
    {"10", {"عشرة", "العاشرة", "dix", "diez", "zehn", "sepuluh"}},
    {"11", {"أحد عشر", "احد عشر", "الحادية عشرة", "onze", "sebelas"}},
    {"12", {"اثنا عشر", "اثنتا عشرة", "الثانية عشرة", "douze", "dua belas"}},
    {"13", {"ثلاثة عشر", "treize", "trece", "dreizehn"}},
    {"14", {"أربعة عشر", "quatorze", "catorce", "vierzehn"}},
    {"15", {"خمسة عشر", "quinze", "quince", "fünfzehn", "lima belas"}},
    {"16", {"ستة عشر", "seize", "dieciséis", "sechzehn"}},
    {"17", {"سبعة عشر", "dix-sept", "diecisiete", "siebzehn"}},
    {"18", {"ثمانية عشر", "dix-huit", "dieciocho", "achtzehn"}},
    {"19", {"تسعة عشر", "dix-neuf", "diecinueve", "neunzehn"}},
    {"20", {"عشرون", "vingt", "veinte", "zwanzig", "dua puluh"}},
    {"21", {"واحد وعشرون", "vingt et un", "veintiuno", "einundzwanzig"}},
    {"22", {"اثنان وعشرون", "vingt-deux", "veintidós", "zweiundzwanzig"}},
    {"23", {"ثلاثة وعشرون", "vingt-trois", "veintitrés", "dreiundzwanzig"}},
    {"30", {"tiga puluh"}},
    {"45", {"empat puluh lima"}},
});

// These phrases must be replaced before dayWords is applied, since that table reads a bare
// "mañana" as tomorrow: "8 de la mañana" would become "8 de la tomorrow" instead of 8 am. The
// spaces in the values keep the new words apart from whatever stands next to them. The half-hour
// phrases here end in ة; the spelling with ه is in relativePhrases.
const QList<Pair> partsOfDay = {
    {"de la tarde", " pm "},
    {"de la noche", " pm "},
    {"de la mañana", " am "},
    {"du soir", " pm "},
    {"du matin", " am "},
    {"abends", " pm "},
    {"morgens", " am "},
    {"بعد نصف ساعة", " in 30 minutes "},
    {"بعد نص ساعة", " in 30 minutes "},
};

// One-character forms of "tomorrow morning" and "tomorrow evening", written out so that the day
// and the part of the day are both read.
const QList<Pair> tomorrowContractions = {
    {"明早上", "明天早上"}, {"明晚上", "明天晚上"}, {"明早", "明天早上"}, {"明晚", "明天晚上"},
    {"明晨", "明天早上"},   {"明朝", "明日の朝"},   {"明晩", "明日の晩"},
};

// Keys such as "dans 1 quart d'heure" and "en 1 cuarto de hora" contain a digit, so they fit text
// in which numberWords has already turned "un" into "1". Longest first matters here too: if
// "setengah jam lagi" went before "1 setengah jam lagi", an hour and a half would become "1 in 30
// minutes". The keys for three days ahead contain dayWords keys, as "大后天" contains "后天", so this
// table has to be applied before that one.
const QList<Pair> relativePhrases = grouped({
    {" in 1 minute ", {"بعد دقيقة", "بعد دقيقه"}},
    {" in 2 minutes ", {"بعد دقيقتين", "بعد دقيقتان"}},
    {" in 2.5 minutes ", {"بعد دقيقتين ونص"}},
    {" in 15 minutes ",
     {"بعد ربع ساعة", "بعد ربع ساعه", "in a quarter of an hour", "dans 1 quart d'heure",
      "en 1 cuarto de hora", "in einer viertelstunde", "seperempat jam lagi",
      "dalam seperempat jam"}},
    {" in 30 minutes ",
     {"بعد نص ساعه", "in half an hour", "dans 1 demi-heure", "en media hora",
      "in einer halben stunde", "半時間後", "半小时后", "半小時後", "setengah jam lagi",
      "dalam setengah jam"}},
    {" in 75 minutes ", {"بعد ساعة وربع", "بعد ساعه وربع"}},
    {" in 90 minutes ",
     {"بعد ساعة ونص", "بعد ساعة ونصف", "1 setengah jam lagi", "dalam 1 setengah jam"}},
    {" in 1 hour ", {"بعد ساعه", "sejam lagi", "dalam sejam"}},
    {" in 1 day ", {"sehari lagi"}},
    // The day after the day after tomorrow: read as three days ahead, not as "day after tomorrow".
    {" in 3 days ",
     {"大后天", "大後天", "しあさって", "明々後日", "明明後日", "überübermorgen",
      "ueberuebermorgen"}},
});

// The same seven names with the same values are also in dayWords; a change to one table belongs in
// the other.
const QList<Pair> japaneseWeekdays = {
    {"月曜日", "monday"}, {"火曜日", "tuesday"},  {"水曜日", "wednesday"}, {"木曜日", "thursday"},
    {"金曜日", "friday"}, {"土曜日", "saturday"}, {"日曜日", "sunday"},
};

// Single characters that mean a weekday only after a word for "week". Replaced anywhere else they
// would do damage: "明天" (tomorrow) would become "明sunday". Sunday has two forms, 日 and 天.
const QList<Pair> chineseWeekdays = {
    {"一", "monday"}, {"二", "tuesday"},  {"三", "wednesday"}, {"四", "thursday"},
    {"五", "friday"}, {"六", "saturday"}, {"日", "sunday"},    {"天", "sunday"},
};

// The values have no spaces of their own, so text written without gaps needs them added: "明天下午"
// would otherwise become "tomorrowafternoon". Sorting puts "pasado mañana" ahead of "mañana" and
// "morgen früh" ahead of "morgen"; the other way round the shorter key would break up the longer
// one. Latin keys such as "fri" need word boundaries, or "friday" would become "fridayday".
const QList<Pair> dayWords = grouped({
    {"day after tomorrow",
     {"明後日",
      "后天",
      "後天",
      "あさって",
      "lusa",
      "besok lusa",
      "pasado mañana",
      "pasado manana",
      "después de mañana",
      "despues de mañana",
      "despues de manana",
      "surlendemain",
      "après-demain",
      "après demain",
      "apres-demain",
      "apres demain",
      "übermorgen",
      "uebermorgen",
      "ubermorgen",
      "بعد بكرة",
      "بعد بكره",
      "بعد بكرا",
      "بعد غد",
      "بعد غدا",
      "بعد الغد"}},
    {"tomorrow",
     {"明日", "明天", "あした", "بكرة", "بكره", "بكرا", "غداً", "غدًا", "غدا", "demain", "mañana",
      "manana", "morgen", "besok", "tmrw", "tmr"}},
    {"today", {"今日", "今天", "きょう", "اليوم", "aujourd'hui", "hoy", "heute", "hari ini"}},
    {"tonight",
     {"こんや", "今夜", "今晚", "الليلة", "ce soir", "heute abend", "nanti malam", "malam ini"}},
    {"morning", {"朝", "上午", "الصباح", "الصبح", "por la mañana", "en la mañana", "pagi ini"}},
    {"afternoon", {"下午", "العصر", "por la tarde", "en la tarde", "sore ini", "nanti sore"}},
    {"evening", {"المساء", "بالليل", "por la noche", "en la noche"}},
    {"tomorrow morning", {"morgen früh", "besok pagi"}},
    {"sunday",
     {"日曜日", "星期日", "星期天", "الأحد", "الاحد", "dimanche", "domingo", "sonntag",
      "hari minggu"}},
    {"monday", {"月曜日", "星期一", "الاثنين", "الإثنين", "lundi", "lunes", "montag", "senin"}},
    {"tuesday",
     {"火曜日", "星期二", "الثلاثاء", "mardi", "martes", "dienstag", "selasa", "tue", "tues"}},
    {"wednesday",
     {"水曜日", "星期三", "الأربعاء", "الاربعاء", "mercredi", "miércoles", "miercoles", "mittwoch",
      "rabu"}},
    {"thursday",
     {"木曜日", "星期四", "الخميس", "jeudi", "jueves", "donnerstag", "kamis", "thu", "thur",
      "thurs"}},
    {"friday",
     {"金曜日", "星期五", "الجمعة", "vendredi", "viernes", "freitag", "jumat", "jum'at", "fri"}},
    {"saturday", {"土曜日", "星期六", "السبت", "samedi", "sábado", "sabado", "samstag", "sabtu"}},
});

QList<Pair> sortedLongestFirst(const QList<Pair>& pairs)
{
    // Each length is measured once here and not again in every comparison of the sort.
    QList<std::pair<qsizetype, Pair>> measured;
    measured.reserve(pairs.size());
    for (const Pair& pair : pairs)
        measured.append({text::characterCount(pair.first), pair});
    // Stability is what keeps equal lengths in table order. From "demain" (6), "mañana" (6) and
    // "après-demain" (12) the result is "après-demain", "demain", "mañana".
    std::stable_sort(measured.begin(), measured.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<Pair> sorted;
    sorted.reserve(pairs.size());
    for (const auto& entry : measured)
        sorted.append(entry.second);
    return sorted;
}

} // namespace pinwell::projection
