#include "Pinwell/model/UnicodeText.h"

#include <QLocale>
#include <memory>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace pinwell::text {
namespace {

const UChar* units(QStringView s)
{
    return reinterpret_cast<const UChar*>(s.utf16());
}

// Runs an ICU transformation that writes into a buffer, growing the buffer once when the first
// guess was too small. On any ICU failure the input is returned unchanged.
template <typename F> QString transformed(QStringView s, F&& call)
{
    QString out(s.size() + 16, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = call(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n);
        status = U_ZERO_ERROR;
        n = call(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &status);
    }
    if (U_FAILURE(status))
        return s.toString();
    out.resize(n);
    return out;
}

QString normalizedWith(const UNormalizer2* form, QStringView s)
{
    if (!form)
        return s.toString();
    return transformed(s, [&](UChar* dest, int32_t cap, UErrorCode* status) {
        return unorm2_normalize(form, units(s), int32_t(s.size()), dest, cap, status);
    });
}

const UNormalizer2* nfd()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFDInstance(&status);
    return U_SUCCESS(status) ? n : nullptr;
}

const UNormalizer2* nfc()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? n : nullptr;
}

bool isAsciiOnly(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Below U+0300 every character is its own NFC form and none combines with a neighbour.
bool isTriviallyNfc(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x300)
            return false;
    return true;
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

UBreakIterator* characterIterator()
{
    thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> it;
    if (!it) {
        UErrorCode status = U_ZERO_ERROR;
        UBreakIterator* raw = ubrk_open(UBRK_CHARACTER, "en_US_POSIX", nullptr, 0, &status);
        if (U_FAILURE(status))
            return nullptr;
        it.reset(raw);
    }
    return it.get();
}

void appendCodePoint(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

template <typename Pred> QString replacedRuns(QStringView s, Pred isSeparator, bool dropEdges)
{
    QString out;
    out.reserve(s.size());
    bool pendingSpace = false;
    forEachCodePoint(s, [&](char32_t c) {
        if (isSeparator(c)) {
            pendingSpace = true;
            return;
        }
        if (pendingSpace && !(dropEdges && out.isEmpty()))
            out.append(u' ');
        pendingSpace = false;
        appendCodePoint(out, c);
    });
    if (pendingSpace && !dropEdges)
        out.append(u' ');
    return out;
}

} // namespace

bool isWhitespaceOrNewline(char32_t c)
{
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    if (c == 0x85 || c == 0x2028 || c == 0x2029)
        return true;
    return u_charType(UChar32(c)) == U_SPACE_SEPARATOR;
}

bool isRegexSpace(char32_t c)
{
    if (c < 0x80)
        return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
    int8_t type = u_charType(UChar32(c));
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

QString trimmed(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end) {
        char16_t u = s[begin].unicode();
        if (QChar::isSurrogate(u) || !isWhitespaceOrNewline(u))
            break;
        ++begin;
    }
    while (end > begin) {
        char16_t u = s[end - 1].unicode();
        if (QChar::isSurrogate(u) || !isWhitespaceOrNewline(u))
            break;
        --end;
    }
    return s.sliced(begin, end - begin).toString();
}

std::optional<QString> trimmedIfPresent(const std::optional<QString>& s)
{
    if (!s)
        return std::nullopt;
    return trimmed(QStringView(*s));
}

std::optional<QString> trimmedNonEmpty(const std::optional<QString>& s)
{
    if (!s)
        return std::nullopt;
    QString t = trimmed(QStringView(*s));
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

QString collapsedWords(QStringView s)
{
    return replacedRuns(s, isWhitespaceOrNewline, true);
}

QString collapsedRegexSpaces(QStringView s)
{
    return replacedRuns(s, isRegexSpace, false);
}

QString foldCaseAndDiacritics(QStringView s, bool turkic)
{
    if (isAsciiOnly(s) && !turkic)
        return s.toString().toLower();
    QString decomposed = normalizedWith(nfd(), s);
    const uint32_t options = turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
    QString folded = transformed(decomposed, [&](UChar* dest, int32_t cap, UErrorCode* status) {
        return u_strFoldCase(dest, cap, units(decomposed), int32_t(decomposed.size()), options,
                             status);
    });
    QString redecomposed = normalizedWith(nfd(), folded);
    QString stripped;
    stripped.reserve(redecomposed.size());
    forEachCodePoint(redecomposed, [&](char32_t c) {
        if (u_charType(UChar32(c)) != U_NON_SPACING_MARK)
            appendCodePoint(stripped, c);
    });
    return normalizedWith(nfc(), stripped);
}

QString lowercasedPosix(QStringView s)
{
    if (isAsciiOnly(s))
        return s.toString().toLower();
    QString lowered = transformed(s, [&](UChar* dest, int32_t cap, UErrorCode* status) {
        return u_strToLower(dest, cap, units(s), int32_t(s.size()), "en_US_POSIX", status);
    });
    return normalizedWith(nfc(), lowered);
}

bool currentLocaleIsTurkic()
{
    QLocale::Language language = QLocale().language();
    return language == QLocale::Turkish || language == QLocale::Azerbaijani;
}

bool localizedStandardContains(QStringView haystack, QStringView needle)
{
    if (needle.isEmpty())
        return false;
    const bool turkic = currentLocaleIsTurkic();
    return foldCaseAndDiacritics(haystack, turkic).contains(foldCaseAndDiacritics(needle, turkic));
}

bool sameText(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (isTriviallyNfc(a) && isTriviallyNfc(b))
        return false;
    return normalizedWith(nfc(), a) == normalizedWith(nfc(), b);
}

QString canonicalText(const QString& s)
{
    if (isTriviallyNfc(s))
        return s;
    return normalizedWith(nfc(), s);
}

bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || sameText(*a, *b);
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // A surrogate (U+D800..U+DFFF) stands for a code point above U+FFFF, so it sorts after
        // every other code unit of the basic plane.
        auto rank = [](char16_t u) { return QChar::isSurrogate(u) ? u + 0x10000u : uint(u); };
        return rank(x) < rank(y) ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

qsizetype graphemeCount(QStringView s, qsizetype stop)
{
    if (s.isEmpty())
        return 0;
    bool simple = true;
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u >= 0x300 || u == '\r') {
            simple = false;
            break;
        }
    }
    if (simple)
        return s.size();
    UBreakIterator* it = characterIterator();
    if (!it)
        return s.size();
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(it, units(s), int32_t(s.size()), &status);
    if (U_FAILURE(status))
        return s.size();
    qsizetype count = 0;
    ubrk_first(it);
    while (ubrk_next(it) != UBRK_DONE) {
        if (++count > stop)
            break;
    }
    // Leave no pointer to the caller's buffer behind.
    ubrk_setText(it, nullptr, 0, &status);
    return count;
}

QString graphemePrefix(const QString& s, qsizetype count)
{
    if (count <= 0)
        return {};
    if (graphemeCount(s, count) <= count)
        return s;
    UBreakIterator* it = characterIterator();
    if (!it)
        return s.left(count);
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(it, units(s), int32_t(s.size()), &status);
    if (U_FAILURE(status))
        return s.left(count);
    int32_t end = ubrk_first(it);
    for (qsizetype i = 0; i < count; ++i)
        end = ubrk_next(it);
    ubrk_setText(it, nullptr, 0, &status);
    return s.left(end);
}

qsizetype utf8Length(QStringView s)
{
    // A plain loop over the raw units: backups measure texts of hundreds of megabytes, and a call
    // per unit (the view's checked index, a callback) is what a debug build would not inline.
    const char16_t* unit = s.utf16();
    const char16_t* const end = unit + s.size();
    qsizetype bytes = 0;
    for (; unit != end; ++unit) {
        const char16_t u = *unit;
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(u) && unit + 1 != end && QChar::isLowSurrogate(unit[1])) {
            bytes += 4;
            ++unit;
        } else
            bytes += 3; // lone surrogates become U+FFFD, also three bytes
    }
    return bytes;
}

} // namespace pinwell::text
