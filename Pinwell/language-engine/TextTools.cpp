#include "Pinwell/language-engine/TextTools.h"
#include "Pinwell/languages/IcuText.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace pinwell::text {
namespace {

const char16_t* units(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// Text below U+0300 without carriage returns has one character per UTF-16 unit.
bool simpleUnits(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x300 || c.unicode() == '\r')
            return false;
    }
    return true;
}

icu::BreakIterator* characterBreaks()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return iterator.get();
}

// The UTF-16 offsets of every character boundary after the start.
template <typename Visit> void forEachBoundary(QStringView text, Visit visit)
{
    if (simpleUnits(text)) {
        for (qsizetype i = 1; i <= text.size(); ++i) {
            if (!visit(i))
                return;
        }
        return;
    }
    icu::BreakIterator* breaks = characterBreaks();
    if (!breaks) {
        for (qsizetype i = 1; i <= text.size(); ++i) {
            if (!visit(i))
                return;
        }
        return;
    }
    const icu::UnicodeString input(false, reinterpret_cast<const char16_t*>(text.utf16()),
                                   int32_t(text.size()));
    breaks->setText(input);
    for (int32_t b = breaks->next(); b != icu::BreakIterator::DONE; b = breaks->next()) {
        if (!visit(b))
            break;
    }
    breaks->setText(icu::UnicodeString());
}

const icu::Normalizer2* nfc()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

const icu::Normalizer2* nfd()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
    return U_SUCCESS(status) ? n : nullptr;
}

bool isAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

QString normalizedWith(const icu::Normalizer2* normalizer, const QString& text)
{
    if (!normalizer || isAscii(text))
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString input(false, units(text), int32_t(text.size()));
    if (normalizer->isNormalized(input, status) && U_SUCCESS(status))
        return text;
    status = U_ZERO_ERROR;
    const icu::UnicodeString output = normalizer->normalize(input, status);
    return U_SUCCESS(status) ? fromIcu(output) : text;
}

// Full-width ASCII, half-width katakana and the other forms of the half- and full-width block
// become their ordinary forms; everything else is left as it is.
QString widthFolded(const QString& text)
{
    if (!containsScalarIn(text, 0x3000, 0x3000) && !containsScalarIn(text, 0xFF00, 0xFFEF))
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    QString folded;
    folded.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const QString scalar = QString::fromUcs4(&c, 1);
        const bool wide = c == 0x3000 || (c >= 0xFF00 && c <= 0xFFEF);
        folded += wide && U_SUCCESS(status) ? normalizedWith(nfkc, scalar) : scalar;
    }
    return folded;
}

} // namespace

QString lowercased(const QString& text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text.toLower();
    icu::UnicodeString copy(units(text), int32_t(text.size()));
    copy.toLower(icu::Locale::getRoot());
    return fromIcu(copy);
}

qsizetype characterCount(QStringView text)
{
    if (simpleUnits(text))
        return text.size();
    qsizetype count = 0;
    forEachBoundary(text, [&count](qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QString dropFirstCharacters(const QString& text, qsizetype count)
{
    if (count <= 0)
        return text;
    qsizetype cut = text.size();
    qsizetype seen = 0;
    forEachBoundary(text, [&](qsizetype offset) {
        if (++seen < count)
            return true;
        cut = offset;
        return false;
    });
    return text.mid(cut);
}

QString dropLastCharacters(const QString& text, qsizetype count)
{
    if (count <= 0)
        return text;
    std::vector<qsizetype> boundaries{0};
    forEachBoundary(text, [&](qsizetype offset) {
        boundaries.push_back(offset);
        return true;
    });
    const qsizetype keep = qsizetype(boundaries.size()) - 1 - count;
    return keep <= 0 ? QString() : text.left(boundaries[keep]);
}

bool isSpaceOrNewline(char32_t scalar)
{
    return u_isUWhiteSpace(UChar32(scalar));
}

bool isSpaceUnit(char16_t unit)
{
    if (QChar::isSurrogate(unit))
        return false;
    return u_isUWhiteSpace(unit);
}

QString trimmedOf(const QString& text, QStringView characters, bool andWhiteSpace)
{
    const QList<uint> set = characters.toUcs4();
    auto inSet = [&set, andWhiteSpace](char32_t c) {
        return set.contains(uint(c)) || (andWhiteSpace && isSpaceOrNewline(c));
    };
    const QList<uint> scalars = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = scalars.size();
    while (first < last && inSet(scalars[first]))
        ++first;
    while (last > first && inSet(scalars[last - 1]))
        --last;
    if (first == 0 && last == scalars.size())
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()) + first,
                             last - first);
}

QString trimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    auto scalarAt = [&text](qsizetype i) -> char32_t {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return QChar::surrogateToUcs4(c, text[i + 1]);
        return c.unicode();
    };
    while (first < last && !text[first].isSurrogate() && isSpaceOrNewline(scalarAt(first)))
        ++first;
    while (last > first && !text[last - 1].isSurrogate() && isSpaceOrNewline(scalarAt(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QStringList words(const QString& text)
{
    QStringList result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || isSpaceUnit(text[i].unicode());
        if (space && start >= 0) {
            result.append(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return result;
}

bool startsWith(const QString& text, const QString& entry)
{
    if (text.startsWith(entry))
        return true;
    if (simpleUnits(text) && simpleUnits(entry))
        return false;
    return normalizedWith(nfc(), text).startsWith(normalizedWith(nfc(), entry));
}

bool endsWith(const QString& text, const QString& entry)
{
    if (text.endsWith(entry))
        return true;
    if (simpleUnits(text) && simpleUnits(entry))
        return false;
    return normalizedWith(nfc(), text).endsWith(normalizedWith(nfc(), entry));
}

bool containsScalarIn(QStringView text, char32_t first, char32_t last)
{
    for (const char32_t c : text.toUcs4()) {
        if (c >= first && c <= last)
            return true;
    }
    return false;
}

bool isLatinOnly(QStringView text)
{
    for (const char32_t c : text.toUcs4()) {
        if (c > 0x2FF)
            return false;
    }
    return true;
}

std::optional<double> decimalNumber(QStringView text)
{
    double value = 0;
    double scale = 0; // 0 before the decimal point, then 0.1, 0.01, ...
    qsizetype digits = 0;
    bool point = false;
    for (const char32_t c : text.toUcs4()) {
        if (c == '.' && !point && digits > 0) {
            point = true;
            scale = 0.1;
            continue;
        }
        const int32_t digit = u_charDigitValue(UChar32(c));
        if (digit < 0 || u_charType(UChar32(c)) != U_DECIMAL_DIGIT_NUMBER)
            return std::nullopt;
        if (point) {
            value += digit * scale;
            scale /= 10;
        } else {
            value = value * 10 + digit;
        }
        ++digits;
    }
    if (digits == 0 || (point && scale == 0.1))
        return std::nullopt;
    return value;
}

int dateNumber(QStringView text)
{
    const auto value = integerNumber(text);
    return value && *value <= 9999 ? int(*value) : -1;
}

std::optional<qint64> integerNumber(QStringView text)
{
    qint64 value = 0;
    bool any = false;
    for (const char32_t c : text.toUcs4()) {
        const int32_t digit = u_charDigitValue(UChar32(c));
        if (digit < 0 || u_charType(UChar32(c)) != U_DECIMAL_DIGIT_NUMBER)
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
        any = true;
    }
    return any ? std::optional<qint64>(value) : std::nullopt;
}

QString foldedForComparison(const QString& text)
{
    // Decompose, drop the combining marks (diacritics), compose again, fold case and width.
    const QString decomposed = normalizedWith(nfd(), widthFolded(text));
    QList<uint> scalars;
    scalars.reserve(decomposed.size());
    for (const char32_t c : decomposed.toUcs4()) {
        if (u_charType(UChar32(c)) != U_NON_SPACING_MARK)
            scalars.append(uint(c));
    }
    QString stripped =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData()), scalars.size());
    stripped = normalizedWith(nfc(), stripped);
    icu::UnicodeString folded(units(stripped), int32_t(stripped.size()));
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    return fromIcu(folded);
}

} // namespace pinwell::text
