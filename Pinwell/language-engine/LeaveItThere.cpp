#include "Pinwell/language-engine/LeaveItThere.h"

#include "Pinwell/language-engine/KnownSites.h"
#include "Pinwell/language-engine/LeaveItThereApplications.h"
#include "Pinwell/language-engine/LeaveItThereSentencePatterns.h"
#include "Pinwell/language-engine/LeaveItThereTables.h"
#include "Pinwell/language-engine/TextTools.h"

#include <QSet>

namespace pinwell {
namespace {

using Parsed = LeaveItThere::Parsed;
using Patterns = LeaveItThereSentencePatterns;

std::optional<LeaveItThereTarget> website(const QString& text)
{
    if (auto domain = LeaveItTherePhrases::websiteDomain(text))
        return LeaveItThereTarget{LeaveItThereTarget::Website{*domain}};
    return std::nullopt;
}

std::optional<LeaveItThereTarget> resolvePlaceWith(const QString& place,
                                                   const LeaveItThereApplications& applications,
                                                   const LeaveItThereItemFinder& finder)
{
    const QString p = LeaveItTherePhrases::trimmedPlace(place);
    if (auto app = applications.exactMatch(p))
        return app;
    if (finder) {
        if (const auto item = LeaveItTherePhrases::itemPhrase(p)) {
            const LeaveItThereItemLookup answer = finder(item->name, item->kind);
            if (const auto* found = std::get_if<LeaveItThereItemLookup::Found>(&answer.value))
                return found->target;
            if (item->explicitKind)
                return std::nullopt;
        }
    }
    const auto [w, explicitWebsite] = LeaveItTherePhrases::websitePhrase(place);
    if (w.isEmpty())
        return std::nullopt;
    if (explicitWebsite) {
        if (auto site = website(w))
            return site;
    }
    if (auto app = applications.exactMatch(w))
        return app;
    if (auto site = website(w))
        return site;
    return applications.looseMatch(w);
}

Parsed found(LeaveItThereTarget target, qsizetype location, qsizetype length, const QString& text,
             const QString& note)
{
    return {Parsed::Found{std::move(target), LeaveItTherePhrases::nameRange(location, length, text),
                          LeaveItTherePhrases::cleanNote(note)}};
}

Parsed unknown(const QStringList& phrases, const QStringList& tried)
{
    return {Parsed::Unknown{phrases, tried}};
}

Parsed parseLead(const QString& text, qsizetype h, const LeaveItThereApplications& applications,
                 const LeaveItThereItemFinder& finder)
{
    if (const auto separator = Patterns::shared().separator.firstMatch(text, h)) {
        const qsizetype m = separator->start();
        const QString place = text.mid(h, m - h);
        if (auto target = resolvePlaceWith(place, applications, finder))
            return found(std::move(*target), h, m - h, text, text.mid(separator->end()));
        return unknown({place}, {place});
    }
    const QList<qsizetype> ends = LeaveItTherePhrases::wordEnds(text, h);
    if (ends.isEmpty())
        return unknown({}, {});
    const qsizetype n = std::min<qsizetype>(ends.size(), 5);
    auto candidate = [&](qsizetype k) { return text.mid(h, ends[k - 1] - h); };
    for (qsizetype k = n; k >= 1; --k) {
        if (auto target = resolvePlaceWith(candidate(k), applications, finder))
            return found(std::move(*target), h, ends[k - 1] - h, text, text.mid(ends[k - 1]));
    }
    QStringList phrases;
    QStringList tried;
    for (qsizetype k = 1; k <= n; ++k) {
        tried.append(candidate(k));
        if (k <= 3)
            phrases.append(candidate(k));
    }
    return unknown(phrases, tried);
}

// A sentence that ends with its place names it within this many UTF-16 units of the end: a place
// is a name, an address or a short phrase. Searching only there keeps a long note linear to read.
constexpr qsizetype placeSentenceReach = 512;

// A sentence pattern found in the text, with its place and its note.
struct Sentence {
    QString place;
    qsizetype placeStart = 0;
    qsizetype placeEnd = 0;
    QString note;
};

qsizetype firstNonSpace(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text::isSpaceUnit(text[i].unicode()))
        ++i;
    return i;
}

// The Chinese sentence holds no comma, full stop, enumeration comma or line break (blanks it may
// hold, around a Latin name), so it begins after the last of them that stands before its closing
// punctuation.
qsizetype chineseSentenceStart(const QString& text)
{
    auto closing = [](QChar c) {
        return text::isSpaceUnit(c.unicode()) || QStringView(u".。!！").contains(c);
    };
    auto inside = [](QChar c) {
        const bool lineBreak = QStringView(u"\n\r\v\f\u0085\u2028\u2029").contains(c);
        return !lineBreak && !QStringView(u"，,。、").contains(c);
    };
    qsizetype end = text.size();
    while (end > 0 && closing(text[end - 1]))
        --end;
    qsizetype start = end;
    while (start > 0 && inside(text[start - 1]))
        --start;
    // Keep the separator before it, which the pattern reads as the end of the note.
    while (start > 0 && !inside(text[start - 1]))
        --start;
    return start;
}

Sentence sentenceOf(const RegexMatch& match, const Patterns::Pattern& pattern, const QString& note)
{
    const int place = pattern.placeGroup;
    return {match.group(place), match.start(place), match.end(place), note};
}

// The sentence of pattern `index`: the five place-first patterns, the two note-first ones (the
// shortest note, then the longest) and the four note-then-place ones, in that order.
std::optional<Sentence> sentence(const QString& text, int index)
{
    const Patterns& patterns = Patterns::shared();
    if (index < 5) {
        const Patterns::Pattern& pattern = patterns.placeFirst[index];
        const auto match = pattern.regex.firstMatch(text);
        if (!match || !match->took(pattern.placeGroup))
            return std::nullopt;
        return sentenceOf(*match, pattern, match->group(pattern.noteGroup));
    }
    qsizetype from = std::max<qsizetype>(0, text.size() - placeSentenceReach);
    std::optional<RegexMatch> match;
    const Patterns::Pattern* pattern = nullptr;
    if (index < 7) {
        pattern = &patterns.noteFirst[index - 5];
        match = index == 5 ? pattern->regex.firstMatchStartingFrom(text, from)
                           : pattern->regex.lastMatchStartingFrom(text, from);
    } else {
        pattern = &patterns.noteThenPlace[index - 7];
        if (index == 10)
            from = std::max(from, chineseSentenceStart(text));
        match = pattern->regex.firstMatchStartingFrom(text, from);
    }
    if (!match || !match->took(pattern->placeGroup))
        return std::nullopt;
    const qsizetype noteStart = firstNonSpace(text);
    return sentenceOf(*match, *pattern, text.mid(noteStart, match->start() - noteStart));
}

constexpr int sentencePatternCount = 11;

Parsed parsePrepared(const QString& text, const QList<LeaveItThereApp>& list,
                     const LeaveItThereItemFinder& finder)
{
    const LeaveItThereApplications applications(list);
    if (const auto lead = Patterns::shared().leadAtStart.firstMatch(text))
        return parseLead(text, lead->end(), applications, finder);

    std::optional<Parsed> remembered;
    for (int i = 0; i < sentencePatternCount; ++i) {
        const auto candidate = sentence(text, i);
        if (!candidate)
            continue;
        if (auto target = resolvePlaceWith(candidate->place, applications, finder)) {
            return found(std::move(*target), candidate->placeStart,
                         candidate->placeEnd - candidate->placeStart, text, candidate->note);
        }
        if (!remembered)
            remembered = unknown({candidate->place}, {candidate->place});
    }
    return remembered.value_or(Parsed{});
}

// The typed text with curly apostrophes made straight; same length, so ranges carry over.
QString prepared(const QString& text)
{
    QString copy = text;
    copy.replace(QChar(0x2019), QChar(u'\''));
    return copy;
}

} // namespace

LeaveItThere::Parsed LeaveItThere::parse(const QString& text,
                                         const QList<LeaveItThereApp>& applications,
                                         const LeaveItThereItemFinder& finder)
{
    return parsePrepared(prepared(text), applications, finder);
}

LeaveItThereResult LeaveItThere::resolve(const QString& text,
                                         const QList<LeaveItThereApp>& applications,
                                         const LeaveItThereItemFinder& finder)
{
    using R = LeaveItThereResult;
    const Parsed parsed = parse(text, applications, finder);
    if (const auto* f = std::get_if<Parsed::Found>(&parsed.value)) {
        if (f->note.isEmpty())
            return R{R::MissingNote{f->target}};
        return R{R::Destination{f->target, f->note}};
    }
    const auto* u = std::get_if<Parsed::Unknown>(&parsed.value);
    if (!u)
        return R{R::None{}};
    if (!finder)
        return R{R::UnknownPlace{}};
    for (const QString& phrase : u->tried) {
        const auto item = LeaveItTherePhrases::itemPhrase(phrase);
        if (!item || !item->explicitKind)
            continue;
        const LeaveItThereItemLookup answer = finder(item->name, item->kind);
        return R{R::UnknownItem{answer.kind() == LeaveItThereItemLookup::Kind::several}};
    }
    return R{R::UnknownPlace{}};
}

bool LeaveItThere::isNearMissPlace(const QString& text, const QList<LeaveItThereApp>& applications)
{
    const Parsed parsed = parse(text, applications);
    const auto* u = std::get_if<Parsed::Unknown>(&parsed.value);
    if (!u)
        return false;
    QSet<QString> known;
    for (const LeaveItThereApp& app : applications)
        known.insert(normalizedApplicationName(app.name));
    for (auto it = KnownSites::domainsByName().keyBegin();
         it != KnownSites::domainsByName().keyEnd(); ++it)
        known.insert(*it);
    for (auto it = KnownSites::domainsByAlias().keyBegin();
         it != KnownSites::domainsByAlias().keyEnd(); ++it)
        known.insert(*it);

    for (const QString& phrase : u->phrases) {
        const QString lower = text::lowercased(text::trimmed(phrase));
        const bool leading =
            std::any_of(leaveitthere::leadingWords.begin(), leaveitthere::leadingWords.end(),
                        [&lower](const QString& w) { return text::startsWith(lower, w); });
        if (leading)
            continue;
        const QString n = normalizedApplicationName(websitePhrase(phrase).text);
        const qsizetype length = text::characterCount(n);
        if (length < 4)
            continue;
        const int limit = length <= 7 ? 1 : 2;
        for (const QString& k : known) {
            if (k == n || std::abs(text::characterCount(k) - length) > limit)
                continue;
            if (editDistance(k, n, limit) <= limit)
                return true;
        }
    }
    return false;
}

bool LeaveItThere::matchesSentencePattern(const QString& text)
{
    const QString t = prepared(text);
    if (Patterns::shared().leadAtStart.contains(t))
        return true;
    for (int i = 0; i < sentencePatternCount; ++i) {
        if (sentence(t, i))
            return true;
    }
    return false;
}

std::optional<LeaveItThereTarget>
LeaveItThere::resolvePlace(const QString& place, const QList<LeaveItThereApp>& applications,
                           const LeaveItThereItemFinder& finder)
{
    return resolvePlaceWith(place, LeaveItThereApplications(applications), finder);
}

std::optional<LeaveItThereTarget> LeaveItThere::websiteTarget(const QString& text)
{
    return website(text);
}

std::optional<LeaveItThereTarget>
LeaveItThere::exactApplicationMatch(const QString& phrase,
                                    const QList<LeaveItThereApp>& applications)
{
    return LeaveItThereApplications(applications).exactMatch(phrase);
}

std::optional<LeaveItThereTarget>
LeaveItThere::looseApplicationMatch(const QString& phrase,
                                    const QList<LeaveItThereApp>& applications)
{
    return LeaveItThereApplications(applications).looseMatch(phrase);
}

} // namespace pinwell
