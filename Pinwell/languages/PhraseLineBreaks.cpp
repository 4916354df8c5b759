#include "Pinwell/languages/PhraseLineBreaks.h"

#include "Pinwell/languages/IcuText.h"

#include <memory>
#include <unicode/brkiter.h>

namespace pinwell {

namespace {

constexpr QChar wordJoiner(0x2060);

bool isHiragana(char16_t unit)
{
    return unit >= 0x3041 && unit <= 0x309F;
}

// Ideographs, kana, and the full-width punctuation and forms that go with them: where lines may
// break between any two characters.
bool isBreakableAnywhere(char16_t unit)
{
    return (unit >= 0x2E80 && unit <= 0x9FFF) || (unit >= 0xF900 && unit <= 0xFAFF) ||
           (unit >= 0xFE30 && unit <= 0xFE4F) || (unit >= 0xFF00 && unit <= 0xFFEF);
}

bool isClosing(QChar character)
{
    switch (character.category()) {
    case QChar::Punctuation_Close:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

bool isOpening(QChar character)
{
    return character.category() == QChar::Punctuation_Open ||
           character.category() == QChar::Punctuation_InitialQuote;
}

// A single ideograph the word segmenter leaves on its own: most often a prefix that belongs to
// the word after it (再 of 再起動, 全 of 全画面).
bool isLoneIdeograph(QStringView word)
{
    return word.size() == 1 && word.front().script() == QChar::Script_Han;
}

// A word that belongs to the one before it: kana endings and particles, closing punctuation.
bool followsThePrevious(QStringView word)
{
    for (QChar character : word)
        if (!isHiragana(character.unicode()) && !isClosing(character))
            return false;
    return true;
}

bool usesPhrases(const QString& localeIdentifier)
{
    return localeIdentifier.startsWith(QLatin1String("ja")) ||
           localeIdentifier.startsWith(QLatin1String("zh"));
}

} // namespace

QString keepingPhrasesTogether(const QString& text, const QString& localeIdentifier)
{
    if (text.isEmpty() || !usesPhrases(localeIdentifier))
        return text;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(
        icu::BreakIterator::createWordInstance(icuLocale(localeIdentifier), status));
    if (U_FAILURE(status))
        return text;
    const icu::UnicodeString source = toIcu(text);
    words->setText(source);

    QString joined;
    joined.reserve(text.size() * 2);
    qsizetype phraseLength = 0;
    QStringView previous;
    int32_t start = words->first();
    for (int32_t end = words->next(); end != icu::BreakIterator::DONE;
         start = end, end = words->next()) {
        const QStringView word = QStringView(text).mid(start, end - start);
        if (!joined.isEmpty()) {
            const QChar before = joined.back();
            const bool prefix =
                isLoneIdeograph(previous) && word.front().script() == QChar::Script_Han;
            const bool together = (followsThePrevious(word) || isOpening(before) || prefix) &&
                                  phraseLength + word.size() <= longestPhrase &&
                                  !before.isSpace() && !word.front().isSpace();
            if (together && (isBreakableAnywhere(before.unicode()) ||
                             isBreakableAnywhere(word.front().unicode())))
                joined += wordJoiner;
            phraseLength = together ? phraseLength : 0;
        }
        const bool wholeWord = word.size() <= longestPhrase;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const QChar character = word[i];
            if (i > 0 && wholeWord && !character.isLowSurrogate() && !character.isMark() &&
                (isBreakableAnywhere(character.unicode()) ||
                 isBreakableAnywhere(word[i - 1].unicode())))
                joined += wordJoiner;
            joined += character;
        }
        phraseLength += word.size();
        previous = word;
    }
    return joined;
}

} // namespace pinwell
