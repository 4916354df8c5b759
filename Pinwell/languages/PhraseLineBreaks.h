#pragma once

#include <QString>

namespace pinwell {

// Japanese and Chinese text may break between any two characters, which can leave the last
// syllable of a word, a particle or a lone character with its full stop on a line of its own
// ("ん。"). For a Japanese or Chinese locale this gives the text back with word joiners (U+2060)
// inside each phrase, so that a line breaks only between phrases: a dictionary word with the
// kana that follow it (particles, endings) and the punctuation that closes it, an opening
// bracket with the word after it, and a lone ideograph (a prefix such as 再) with the word after
// it. A phrase grows to `longestPhrase` characters at most, so a narrow line still has somewhere to
// break. Text of other locales comes back unchanged.
QString keepingPhrasesTogether(const QString& text, const QString& localeIdentifier);

constexpr qsizetype longestPhrase = 14;

} // namespace pinwell
