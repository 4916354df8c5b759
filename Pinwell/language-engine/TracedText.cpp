/*
 * Rewrites typed text while keeping, beside the text, one span per UTF-16 unit that points back
 * into what was typed. A rewrite leaves its own object unchanged and, where units move, fills a
 * Builder that copies untouched pieces with their spans and gives each replacement the span it
 * stands for. New spans come from the source's spans, not from its positions, so a chain of
 * rewrites still leads back to the typed text. Text and span list must stay equally long.
 */
#include "Pinwell/language-engine/TracedText.h"

#include "Pinwell/language-engine/TextTools.h"

#include <algorithm>
#include <optional>

namespace pinwell {

TracedText::TracedText(const QString& typed) : m_text(typed)
{
    m_origins.reserve(typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i)
        m_origins.append({i, i + 1});
}

qsizetype TracedText::addedAt(qsizetype position) const
{
    // Past the last unit, the place is where that unit's span ends; an empty text has no span to
    // ask and gives 0.
    if (position < m_origins.size())
        return m_origins[position].start;
    return m_origins.isEmpty() ? 0 : m_origins.last().end;
}

TextSpan TracedText::origin(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, m_origins.size());
    to = std::clamp<qsizetype>(to, from, m_origins.size());
    std::optional<TextSpan> typed;
    for (qsizetype i = from; i < to; ++i) {
        const TextSpan& span = m_origins[i];
        // Added text has an empty span, which must not stretch the result.
        if (span.isEmpty())
            continue;
        if (!typed)
            typed = span;
        // Gaps are covered too: {0, 2} and {5, 6} give {0, 6}.
        typed->start = std::min(typed->start, span.start);
        typed->end = std::max(typed->end, span.end);
    }
    if (typed)
        return *typed;
    const qsizetype at = addedAt(from);
    return {at, at};
}

TracedText TracedText::replaced(const QString& before, const QString& after) const
{
    // An empty `before` would match without moving the search on, so the loop would not end.
    if (before.isEmpty() || !m_text.contains(before))
        return *this;
    Builder builder(*this);
    qsizetype copied = 0;
    for (qsizetype at = m_text.indexOf(before); at >= 0;
         at = m_text.indexOf(before, at + before.size())) {
        builder.keep(copied, at);
        builder.put(after, at, at + before.size());
        copied = at + before.size();
    }
    builder.keep(copied, m_text.size());
    return builder.take();
}

TracedText TracedText::lowercased() const
{
    const QString lower = text::lowercased(m_text);
    // At equal length each unit keeps its place, so the spans carry over as they are.
    if (lower.size() == m_text.size()) {
        TracedText same = *this;
        same.m_text = lower;
        return same;
    }
    // A character whose lower case is longer (U+0130 is "i" and a combining dot): each is lowered
    // on its own, so every unit knows the character it came from.
    Builder builder(*this);
    for (qsizetype i = 0; i < m_text.size();) {
        const qsizetype length =
            m_text[i].isHighSurrogate() && i + 1 < m_text.size() && m_text[i + 1].isLowSurrogate()
                ? 2
                : 1;
        builder.put(text::lowercased(m_text.mid(i, length)), i, i + length);
        i += length;
    }
    return builder.take();
}

TracedText TracedText::trimmed() const
{
    const QString inner = text::trimmed(m_text);
    if (inner.size() == m_text.size())
        return *this;
    Builder result(*this);
    if (!inner.isEmpty()) {
        // `inner` starts with a character that is not white space, so its first occurrence cannot
        // begin inside the leading white space.
        const qsizetype first = m_text.indexOf(inner);
        result.keep(first, first + inner.size());
    }
    return result.take();
}

void TracedText::Builder::keep(qsizetype from, qsizetype to)
{
    if (to <= from)
        return;
    m_text += QStringView(m_source.m_text).mid(from, to - from);
    m_origins += m_source.m_origins.mid(from, to - from);
}

void TracedText::Builder::put(const QString& replacement, qsizetype from, qsizetype to)
{
    // With `from` equal to `to` this span is empty, which marks the replacement as added text.
    const TextSpan span = m_source.origin(from, to);
    m_text += replacement;
    for (qsizetype i = 0; i < replacement.size(); ++i)
        m_origins.append(span);
}

TracedText TracedText::Builder::take()
{
    // Moves the contents out, so it has to be the builder's last call.
    TracedText result;
    result.m_text = std::move(m_text);
    result.m_origins = std::move(m_origins);
    return result;
}

} // namespace pinwell
