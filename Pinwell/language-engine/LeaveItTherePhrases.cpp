#include "Pinwell/language-engine/LeaveItTherePhrases.h"

#include "Pinwell/language-engine/BoundedCache.h"
#include "Pinwell/language-engine/KnownSites.h"
#include "Pinwell/language-engine/LeaveItThereTables.h"
#include "Pinwell/language-engine/Regex.h"
#include "Pinwell/language-engine/TextTools.h"

#include <unicode/uchar.h>

namespace pinwell {
namespace {

constexpr uint32_t phraseOptions = Regex::caseInsensitive | Regex::dotAll;

bool isSpaceOrPunctuationUnit(QChar c)
{
    return text::isSpaceUnit(c.unicode()) ||
           (!c.isSurrogate() && leaveitthere::placePunctuation.contains(c));
}

// The first entry that the lower-cased text begins with and that is shorter than the text.
std::optional<QString> leadingEntry(const QString& lower, const QStringList& entries)
{
    const qsizetype length = text::characterCount(lower);
    for (const QString& entry : entries) {
        if (text::startsWith(lower, entry) && text::characterCount(entry) < length)
            return entry;
    }
    return std::nullopt;
}

QString withoutLeadingWord(const QString& text)
{
    if (const auto entry = leadingEntry(text::lowercased(text), leaveitthere::leadingWords))
        return text::dropFirstCharacters(text, text::characterCount(*entry));
    return text;
}

const Regex& reminderPhrase()
{
    static const Regex regex = Regex::compile(
        QStringLiteral(
            "^(?:(?:please\\s+)?remind\\s+me(?:\\s+to|\\s+that|\\s+about)?|don'?t\\s+forget\\s+to|"
            "remember\\s+to|(?:por\\s+favor,?\\s+)?(?:recu[eé]rdame|acu[eé]rdame)(?:\\s+que|\\s+"
            "de)?|rappelle[- ]moi(?:\\s+de|\\s+d'|\\s+que)?|pense\\s+[aà]|erinner[e]?\\s+mich(?:"
            "\\s+daran)?,?|(?:ذك[ّ]?رني|نبهني|فكرني|لا\\s+تنس[ىي])(?:\\s+(?:[أإا]ن[يه]?|ب[أا]ن))?|(?"
            ":请|請)?提醒我(?:要|去)?|(?:要)?(?:记得|記得)(?:要|去)?|(?:tolong\\s+)?(?:ingatkan|"
            "ingetin|ingatin)(?:\\s+(?:saya|aku|gue|gw))?(?:\\s+(?:untuk|buat|kalau|bahwa))?|"
            "jangan\\s+lupa(?:\\s+untuk)?)(?:\\s+|$|(?=[\\p{Han}]))"),
        phraseOptions);
    return regex;
}

const Regex& japaneseReminderSuffix()
{
    static const Regex regex = Regex::compile(
        QStringLiteral(
            "(?:を|のことを|って)?(?:リマインドして(?:ください)?|リマインド|思い出させて(?"
            ":ください)?)\\s*$"),
        phraseOptions);
    return regex;
}

const Regex& domainPattern()
{
    static const Regex regex = Regex::compile(
        QStringLiteral("^(?:https?://)?(?:www\\.)?((?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z]{2,"
                       "})(?:[/?#]\\S*)?$"),
        phraseOptions);
    return regex;
}

const Regex& fileNamePattern()
{
    static const Regex regex =
        Regex::compile(QStringLiteral("^[^/\\\\\"*]{1,80}\\.([a-z0-9]{1,10})$"), phraseOptions);
    return regex;
}

QString normalizedUncached(const QString& name)
{
    QString n = text::lowercased(text::foldedForComparison(name));
    n.replace(u'أ', u'ا').replace(u'إ', u'ا').replace(u'آ', u'ا').replace(u'ٱ', u'ا');
    n.replace(u'ى', u'ي').replace(u'ة', u'ه').remove(u'ـ');
    static const Regex appSuffix = Regex::compile(QStringLiteral("\\.app$"));
    static const Regex spaces = Regex::compile(QStringLiteral("\\s+"));
    n = appSuffix.replace(n, QString());
    return text::trimmed(spaces.replace(n, QStringLiteral(" ")));
}

bool isNumericWord(const QString& word)
{
    for (const char32_t c : word.toUcs4()) {
        if (!u_isdigit(UChar32(c)) &&
            u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            return false;
    }
    return !word.isEmpty();
}

} // namespace

QList<qsizetype> LeaveItTherePhrases::wordEnds(const QString& text, qsizetype start)
{
    QList<qsizetype> ends;
    qsizetype i = std::max<qsizetype>(start, 0);
    while (true) {
        while (i < text.size() && text::isSpaceUnit(text[i].unicode()))
            ++i;
        if (i >= text.size())
            break;
        while (i < text.size() && !text::isSpaceUnit(text[i].unicode()))
            ++i;
        ends.append(i);
    }
    return ends;
}

LeaveItTherePhrases::Range LeaveItTherePhrases::nameRange(qsizetype location, qsizetype length,
                                                          const QString& text)
{
    qsizetype start = std::clamp<qsizetype>(location, 0, text.size());
    qsizetype end = std::clamp<qsizetype>(location + length, start, text.size());
    while (start < end && text::isSpaceUnit(text[start].unicode()))
        ++start;
    const QString rest = text::lowercased(text.mid(start, end - start));
    for (const QStringList* list : {&leaveitthere::websitePrefixes, &leaveitthere::leadingWords}) {
        const auto entry = std::find_if(list->begin(), list->end(), [&rest](const QString& e) {
            return rest.startsWith(e) && e.size() < rest.size();
        });
        if (entry != list->end()) {
            start += entry->size();
            break;
        }
    }
    while (end > start && isSpaceOrPunctuationUnit(text[end - 1]))
        --end;
    return {start, end - start};
}

QString LeaveItTherePhrases::cleanNote(const QString& note)
{
    QString t = text::trimmed(note);
    if (const auto m = reminderPhrase().firstMatch(t))
        t = text::trimmed(t.mid(m->end()));
    if (const auto m = japaneseReminderSuffix().firstMatch(t); m && m->start() > 0)
        t = t.left(m->start());
    return text::trimmed(text::trimmedOf(t, QStringLiteral(",:،、，：")));
}

int LeaveItTherePhrases::editDistance(const QString& a, const QString& b, int limit)
{
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    if (std::abs(x.size() - y.size()) > limit)
        return limit + 1;
    if (x.isEmpty() || y.isEmpty())
        return int(std::max(x.size(), y.size()));
    QList<int> previous(y.size() + 1);
    QList<int> current(y.size() + 1);
    for (qsizetype j = 0; j <= y.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const int substitution = previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[y.size()];
}

QString LeaveItTherePhrases::trimmedPlace(const QString& place)
{
    return text::trimmed(text::trimmedOf(text::trimmed(place), leaveitthere::placePunctuation));
}

std::optional<LeaveItTherePhrases::ItemPhrase>
LeaveItTherePhrases::itemPhrase(const QString& phrase)
{
    const QString f = withoutLeadingWord(trimmedPlace(phrase));
    const QString h = text::lowercased(f);
    for (const QString& demonstrative : leaveitthere::demonstratives) {
        if (text::startsWith(h, demonstrative))
            return std::nullopt;
    }
    const qsizetype length = text::characterCount(h);
    for (const auto& [suffix, kind] : leaveitthere::itemSuffixes) {
        const qsizetype n = text::characterCount(suffix);
        if (text::endsWith(h, suffix) && n < length)
            return cleanItemName(text::dropLastCharacters(f, n), kind, true);
    }
    for (const auto& [prefix, kind] : leaveitthere::itemPrefixes) {
        const qsizetype n = text::characterCount(prefix);
        if (!text::startsWith(h, prefix) || n >= length)
            continue;
        QString r = text::dropFirstCharacters(f, n);
        if (const auto naming = leadingEntry(text::lowercased(r), leaveitthere::namingWords))
            r = text::dropFirstCharacters(r, text::characterCount(*naming));
        return cleanItemName(r, kind, true);
    }
    if (text::words(f).size() <= 4) {
        if (const auto m = fileNamePattern().firstMatch(f)) {
            const QString extension = text::lowercased(m->group(1));
            if (leaveitthere::topLevelDomains.contains(extension))
                return std::nullopt;
            const bool hasLetter = std::any_of(extension.begin(), extension.end(),
                                               [](QChar c) { return c.isLetter(); });
            if (hasLetter)
                return cleanItemName(f, LeaveItThereItemKind::file, false);
        }
    }
    return std::nullopt;
}

std::optional<LeaveItTherePhrases::ItemPhrase>
LeaveItTherePhrases::cleanItemName(const QString& name, LeaveItThereItemKind kind,
                                   bool explicitKind)
{
    const QString t = text::trimmedOf(name, leaveitthere::itemNameQuotes, true);
    const QStringList words = text::words(t);
    if (words.isEmpty() || text::characterCount(t) > 80)
        return std::nullopt;
    if (leaveitthere::determiners.contains(text::lowercased(words.first())))
        return std::nullopt;
    for (const QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u'"'), QChar(u'*')}) {
        if (t.contains(c))
            return std::nullopt;
    }
    return ItemPhrase{t, kind, explicitKind};
}

LeaveItTherePhrases::WebsitePhrase LeaveItTherePhrases::websitePhrase(const QString& phrase)
{
    QString t = trimmedPlace(phrase);
    bool explicitWebsite = false;
    if (const auto prefix = leadingEntry(text::lowercased(t), leaveitthere::websitePrefixes)) {
        t = text::dropFirstCharacters(t, text::characterCount(*prefix));
        explicitWebsite = true;
    } else {
        t = withoutLeadingWord(t);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const QStringList* list :
             {&leaveitthere::websiteSuffixes, &leaveitthere::trailingWords}) {
            for (const QString& entry : *list) {
                const QString lower = text::lowercased(t);
                if (!text::endsWith(lower, entry) ||
                    text::characterCount(entry) >= text::characterCount(lower))
                    continue;
                t = text::trimmed(text::dropLastCharacters(t, text::characterCount(entry)));
                if (list == &leaveitthere::websiteSuffixes)
                    explicitWebsite = true;
            }
        }
    }
    return {t, explicitWebsite};
}

std::optional<QString> LeaveItTherePhrases::websiteDomain(const QString& text)
{
    if (const auto m = domainPattern().firstMatch(text)) {
        QString domain = text::lowercased(m->group(1));
        if (domain.startsWith(QStringLiteral("www.")))
            domain.remove(0, 4);
        return domain;
    }
    const QString n = normalizedApplicationName(text);
    if (auto domain = knownSiteDomain(n))
        return domain;
    const qsizetype length = text::characterCount(n);
    for (const QString& prefix : leaveitthere::arabicPrefixes) {
        if (!n.startsWith(prefix) || length < text::characterCount(prefix) + 3)
            continue;
        const QString rest = n.mid(prefix.size());
        if (auto domain = KnownSites::domainsByName().value(rest); !domain.isEmpty())
            return domain;
        if (auto domain = KnownSites::domainsByAlias().value(rest); !domain.isEmpty())
            return domain;
    }
    return std::nullopt;
}

std::optional<QString> LeaveItTherePhrases::knownSiteDomain(const QString& normalizedName)
{
    if (auto domain = KnownSites::domainsByName().value(normalizedName); !domain.isEmpty())
        return domain;
    if (auto domain = KnownSites::domainsByAlias().value(normalizedName); !domain.isEmpty())
        return domain;
    return std::nullopt;
}

QString LeaveItTherePhrases::normalizedApplicationName(const QString& name)
{
    // Application lists are compared on every keystroke; their names repeat, so keep the forms.
    static BoundedCache<QString, QString> cache(4096);
    if (auto hit = cache.value(name))
        return *hit;
    const QString normalized = normalizedUncached(name);
    cache.insert(name, normalized);
    return normalized;
}

std::optional<QString> LeaveItTherePhrases::coreApplicationName(const QString& name)
{
    const QStringList original = normalizedApplicationName(name).split(u' ', Qt::SkipEmptyParts);
    QStringList words = original;
    for (const QStringList& vendor : leaveitthere::vendorWords) {
        if (vendor.size() < words.size() && words.mid(0, vendor.size()) == vendor) {
            words = words.mid(vendor.size());
            break;
        }
    }
    while (words.size() >= 2 && (leaveitthere::applicationSuffixWords.contains(words.last()) ||
                                 isNumericWord(words.last())))
        words.removeLast();
    if (words == original)
        return std::nullopt;
    return words.join(u' ');
}

} // namespace pinwell
