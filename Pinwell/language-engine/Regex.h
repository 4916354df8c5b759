#pragma once

#include "Pinwell/language-engine/TracedText.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unicode/regex.h>
#include <vector>

namespace pinwell {

// One match of a regular expression: the text and UTF-16 span of every group. A group that took
// no part in the match has the empty text and the span (-1, -1).
struct RegexMatch {
    QStringList groups;
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;

    QString group(int index) const { return index < groups.size() ? groups[index] : QString(); }
    qsizetype start(int index = 0) const { return index < int(starts.size()) ? starts[index] : -1; }
    qsizetype end(int index = 0) const { return index < int(ends.size()) ? ends[index] : -1; }
    bool took(int index) const { return start(index) >= 0; }
};

// A compiled ICU regular expression run directly on QString's UTF-16 buffer, so every position is
// a UTF-16 offset into the QString. A pattern that does not compile matches nothing.
class Regex {
public:
    enum Flag : uint32_t {
        noFlags = 0,
        caseInsensitive = UREGEX_CASE_INSENSITIVE,
        dotAll = UREGEX_DOTALL,
    };

    Regex() = default;

    // Compiles through the process-wide pattern cache (512 patterns, least recently used dropped).
    static Regex cached(const QString& pattern, uint32_t flags = noFlags);
    // Compiles now, outside the cache; for patterns the caller keeps for the life of the process.
    static Regex compile(const QString& pattern, uint32_t flags = noFlags);

    bool isValid() const { return m_pattern != nullptr; }
    int groupNumber(const QString& name) const; // -1 when the pattern has no such group

    // The first match in text[from, end), searched as if that were the whole text.
    std::optional<RegexMatch> firstMatch(const QString& text, qsizetype from = 0) const;
    // The first (or last) match that starts at or after `from`, in the whole text: lookbehind and
    // word boundaries see what stands before `from`, and "^" matches only at the start of the text.
    std::optional<RegexMatch> firstMatchStartingFrom(const QString& text, qsizetype from) const;
    std::optional<RegexMatch> lastMatchStartingFrom(const QString& text, qsizetype from) const;
    std::vector<RegexMatch> allMatches(const QString& text) const;
    qsizetype countMatches(const QString& text) const;
    bool contains(const QString& text) const;

    // Replaces every match (found left to right, never overlapping) by what `rule` makes of it.
    QString replace(const QString& text,
                    const std::function<QString(const RegexMatch&)>& rule) const;
    QString replace(const QString& text, const QString& fixed) const;
    // The same on a traced text: each replacement stands for the span its match stood for.
    TracedText replace(const TracedText& text,
                       const std::function<QString(const RegexMatch&)>& rule) const;
    TracedText replace(const TracedText& text, const QString& fixed) const;

private:
    std::optional<RegexMatch> search(const QString& text, qsizetype from, bool whole) const;
    explicit Regex(std::shared_ptr<const icu::RegexPattern> pattern) : m_pattern(std::move(pattern))
    {
    }
    std::shared_ptr<const icu::RegexPattern> m_pattern;
};

// Escapes every ASCII character that could act as pattern syntax, so the text matches literally.
QString escapedPattern(const QString& literal);
// The words, escaped, as alternatives of one pattern: longest first, so that "septembre" is tried
// before "sept".
QString alternativesPattern(const QStringList& words);

} // namespace pinwell
