/*
 * Wraps ICU regular expressions for QString and TracedText. A Regex holds a shared compiled
 * pattern, or null when compiling failed, and a null pattern simply matches nothing. Each search
 * makes its own matcher over the caller's text without copying that text, and readMatch then
 * copies the groups out, so results outlive the matcher. Replacement collects all matches first
 * and then joins the untouched stretches with the new ones. The last two functions turn literal
 * words into pattern source.
 */
#include "Pinwell/language-engine/Regex.h"

#include "Pinwell/language-engine/BoundedCache.h"

namespace pinwell {
namespace {

using Pattern = std::shared_ptr<const icu::RegexPattern>;

// A bound on the work of one search, in ICU's units of 10,000 engine steps. Typed text rarely
// needs more than a few units; a pathological text (thousands of characters that keep a lazy
// group backtracking) stops here and counts as no match instead of freezing the caller.
constexpr int32_t searchStepLimit = 40;

// The matcher keeps a reference to the input and does not copy it, so the caller's UnicodeString,
// and the QString it aliases, must outlive the matcher. Null means that ICU could not create one.
std::unique_ptr<icu::RegexMatcher> makeMatcher(const icu::RegexPattern& pattern,
                                               const icu::UnicodeString& input)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(input, status));
    if (U_FAILURE(status))
        return nullptr;
    matcher->setTimeLimit(searchStepLimit, status);
    return matcher;
}

icu::UnicodeString alias(const QString& text)
{
    // A read-only alias of the QString's buffer: no copy, and offsets stay UTF-16 offsets.
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(text.utf16()),
                              int32_t(text.size()));
}

Pattern compilePattern(const QString& pattern, uint32_t flags)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    icu::UnicodeString source(reinterpret_cast<const char16_t*>(pattern.utf16()),
                              int32_t(pattern.size()));
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(source, flags, parseError, status));
    if (U_FAILURE(status))
        return nullptr;
    return Pattern(std::move(compiled));
}

// The flags belong to the key because the same source compiled with other flags, such as
// case-insensitive, matches differently.
struct CacheKey {
    QString pattern;
    uint32_t flags;
    bool operator==(const CacheKey&) const = default;
};

size_t qHash(const CacheKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.pattern, key.flags);
}

// Patterns that failed to compile are cached as null, so they are not compiled again and again.
BoundedCache<CacheKey, Pattern>& patternCache()
{
    static BoundedCache<CacheKey, Pattern> cache(512);
    return cache;
}

RegexMatch readMatch(const icu::RegexMatcher& matcher, const QString& text)
{
    RegexMatch match;
    UErrorCode status = U_ZERO_ERROR;
    // groupCount() leaves out the whole match, which is group 0, hence the extra one.
    const int count = matcher.groupCount() + 1;
    match.groups.reserve(count);
    match.starts.reserve(count);
    match.ends.reserve(count);
    for (int g = 0; g < count; ++g) {
        const int64_t start = matcher.start64(g, status);
        const int64_t end = matcher.end64(g, status);
        // A group that took no part has start -1. It still gets an entry in all three lists, so
        // that index g stays group g. A group that matched empty text has equal start and end and
        // keeps its position.
        if (U_FAILURE(status) || start < 0 || end < start) {
            status = U_ZERO_ERROR;
            match.groups.append(QString());
            match.starts.push_back(-1);
            match.ends.push_back(-1);
            continue;
        }
        match.groups.append(text.mid(start, end - start));
        match.starts.push_back(start);
        match.ends.push_back(end);
    }
    return match;
}

} // namespace

Regex Regex::cached(const QString& pattern, uint32_t flags)
{
    const CacheKey key{pattern, flags};
    // This tests whether the cache has an entry, not whether the pattern is valid: a remembered
    // failure returns a Regex with a null pattern straight away.
    if (auto hit = patternCache().value(key))
        return Regex(*hit);
    Pattern compiled = compilePattern(pattern, flags);
    // Must come before the return, which moves the pointer out of `compiled`.
    patternCache().insert(key, compiled);
    return Regex(std::move(compiled));
}

// Bypasses the cache, which suits callers that keep the Regex themselves, as NumericDatePatterns
// does.
Regex Regex::compile(const QString& pattern, uint32_t flags)
{
    return Regex(compilePattern(pattern, flags));
}

// Gives -1 both for a null pattern and for a name the pattern does not have.
int Regex::groupNumber(const QString& name) const
{
    if (!m_pattern)
        return -1;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t number = m_pattern->groupNumberFromName(
        icu::UnicodeString(reinterpret_cast<const char16_t*>(name.utf16()), int32_t(name.size())),
        status);
    return U_SUCCESS(status) ? number : -1;
}

// The first match from `from` on: in text[from, end) as a text of its own, or, with `whole`, in
// the whole text.
std::optional<RegexMatch> Regex::search(const QString& text, qsizetype from, bool whole) const
{
    // `from` may equal the text size: a pattern such as "$" can still match the empty end.
    if (!m_pattern || from < 0 || from > text.size())
        return std::nullopt;
    const icu::UnicodeString input = alias(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher = makeMatcher(*m_pattern, input);
    if (!matcher)
        return std::nullopt;
    bool found = false;
    if (whole) {
        // Starting at an index leaves the text before it visible to lookbehinds, and "^" still
        // means the real start. In "xab" from 1, "(?<=x)a" is found this way but not with a
        // region.
        found = matcher->find(from, status);
    } else {
        // With ICU's default bounds a region hides what precedes it and lets "^" match at `from`.
        // Offsets still count from the start of the full text.
        if (from > 0)
            matcher->region(from, text.size(), status);
        found = U_SUCCESS(status) && matcher->find(status);
    }
    if (!found || U_FAILURE(status))
        return std::nullopt;
    return readMatch(*matcher, text);
}

std::optional<RegexMatch> Regex::firstMatch(const QString& text, qsizetype from) const
{
    return search(text, from, false);
}

std::optional<RegexMatch> Regex::firstMatchStartingFrom(const QString& text, qsizetype from) const
{
    return search(text, from, true);
}

std::optional<RegexMatch> Regex::lastMatchStartingFrom(const QString& text, qsizetype from) const
{
    std::optional<RegexMatch> last;
    // Going on one unit after the previous start, not after its end, also finds overlapping
    // matches: "aa" in "aaa" gives 1 here, while allMatches stops at the one at 0.
    for (auto match = firstMatchStartingFrom(text, from); match;
         match = firstMatchStartingFrom(text, match->start() + 1)) {
        last = match;
        if (match->start() >= text.size())
            break;
    }
    return last;
}

std::vector<RegexMatch> Regex::allMatches(const QString& text) const
{
    std::vector<RegexMatch> matches;
    if (!m_pattern)
        return matches;
    const icu::UnicodeString input = alias(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher = makeMatcher(*m_pattern, input);
    if (!matcher)
        return matches;
    // Matches do not overlap. If the step limit ends the walk early, those found so far are still
    // returned.
    while (matcher->find(status) && U_SUCCESS(status))
        matches.push_back(readMatch(*matcher, text));
    return matches;
}

qsizetype Regex::countMatches(const QString& text) const
{
    if (!m_pattern)
        return 0;
    const icu::UnicodeString input = alias(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher = makeMatcher(*m_pattern, input);
    if (!matcher)
        return 0;
    qsizetype count = 0;
    // The same walk as allMatches, without the cost of copying groups.
    while (matcher->find(status) && U_SUCCESS(status))
        ++count;
    return count;
}

bool Regex::contains(const QString& text) const
{
    return firstMatch(text).has_value();
}

QString Regex::replace(const QString& text,
                       const std::function<QString(const RegexMatch&)>& rule) const
{
    // All matches are taken from the unchanged text before the rule first runs, so text that the
    // rule inserts is never searched again.
    const std::vector<RegexMatch> matches = allMatches(text);
    if (matches.empty())
        return text;
    QString result;
    result.reserve(text.size() + 16);
    qsizetype copied = 0;
    for (const RegexMatch& match : matches) {
        // Copies the stretch between the previous match and this one. For "x1y2" with digits
        // replaced by "#", the pieces are "x", "#", "y", "#" and an empty tail.
        result += QStringView(text).mid(copied, match.start() - copied);
        result += rule(match);
        copied = match.end();
    }
    result += QStringView(text).mid(copied);
    return result;
}

QString Regex::replace(const QString& text, const QString& fixed) const
{
    return replace(text, [&fixed](const RegexMatch&) { return fixed; });
}

TracedText Regex::replace(const TracedText& text,
                          const std::function<QString(const RegexMatch&)>& rule) const
{
    const std::vector<RegexMatch> matches = allMatches(text.text());
    if (matches.empty())
        return text;
    TracedText::Builder result(text);
    qsizetype copied = 0;
    for (const RegexMatch& match : matches) {
        result.keep(copied, match.start());
        // Passes the source range along with the new text, so the builder knows which part of the
        // input it replaces.
        result.put(rule(match), match.start(), match.end());
        copied = match.end();
    }
    result.keep(copied, text.size());
    return result.take();
}

TracedText Regex::replace(const TracedText& text, const QString& fixed) const
{
    return replace(text, [&fixed](const RegexMatch&) { return fixed; });
}

QString escapedPattern(const QString& literal)
{
    QString escaped;
    escaped.reserve(literal.size() * 2);
    for (const QChar c : literal) {
        const char16_t u = c.unicode();
        // Only ASCII punctuation gets a backslash; before a letter or digit it would create an
        // operator such as \d or \b. "tgl." becomes "tgl\.", while spaces and non-ASCII characters
        // stay bare.
        const bool syntax =
            u > 0x20 && u < 0x7f &&
            !((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'));
        if (syntax)
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString alternativesPattern(const QStringList& words)
{
    QStringList escaped;
    for (const QString& word : words)
        escaped.append(escapedPattern(word));
    // ICU takes the first alternative that fits, not the longest, so "sep|sept" would stop at
    // "sep" in "sept". Lengths include the backslashes, yet a word still sorts after any longer
    // word that begins with it.
    std::stable_sort(escaped.begin(), escaped.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    // The result has no group around it, so a caller who adds anything before or after must supply
    // the parentheses. An empty word list gives an empty pattern, which matches at every position.
    return escaped.join(u'|');
}

} // namespace pinwell
