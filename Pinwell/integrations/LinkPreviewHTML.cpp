#include "Pinwell/integrations/LinkPreviewHTML.h"

#include "Pinwell/model/UnicodeText.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBoundaryFinder>
#include <memory>
#include <unicode/regex.h>

namespace pinwell::LinkPreviewHTML {

namespace {

using Attributes = QHash<QString, QString>;

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(c) || (u >= '0' && u <= '9') || u == ':' || u == '_' || u == '-';
}

// Characters that make up a word for "\b".
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c.category() == QChar::Punctuation_Connector ||
           c.unicode() == 0x200C || c.unicode() == 0x200D;
}

bool isSpace(QChar c)
{
    return text::isRegexSpace(c.unicode());
}

// Whether `word` (lower-case ASCII) is at `at`, compared without regard to ASCII case.
bool hasWordAt(const QString& s, qsizetype at, QLatin1StringView word)
{
    if (at + word.size() > s.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t u = s[at + i].unicode();
        if (u >= 'A' && u <= 'Z')
            u = char16_t(u + ('a' - 'A'));
        if (u != char16_t(word[i].unicode()))
            return false;
    }
    return true;
}

bool endsWord(const QString& s, qsizetype at)
{
    return at >= s.size() || !isWordChar(s[at]);
}

// For every position, where the next `c` at or after it is (or the text's size).
std::vector<qsizetype> nextPositions(const QString& s, QChar c)
{
    std::vector<qsizetype> next(size_t(s.size()) + 1, s.size());
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        next[size_t(i)] = s[i] == c ? i : next[size_t(i) + 1];
    return next;
}

// Every "<meta ...>" and "<link ...>" tag, whole, with at most maxTagBody characters after the
// name and no ">" inside.
QStringList metaAndLinkTags(const QString& page)
{
    QStringList tags;
    const auto nextGt = nextPositions(page, QLatin1Char('>'));
    qsizetype i = 0;
    while (i < page.size()) {
        if (page[i] == QLatin1Char('<') &&
            (hasWordAt(page, i + 1, QLatin1StringView("meta")) ||
             hasWordAt(page, i + 1, QLatin1StringView("link"))) &&
            endsWord(page, i + 5)) {
            const qsizetype gt = nextGt[size_t(i + 5)];
            if (gt < page.size() && gt - (i + 5) <= maxTagBody) {
                tags.append(page.mid(i, gt - i + 1));
                i = gt + 1;
                continue;
            }
        }
        ++i;
    }
    return tags;
}

// Attributes written name=value, with the value in double quotes, single quotes or bare.
Attributes attributesOf(const QString& tag)
{
    Attributes attributes;
    const auto nextDouble = nextPositions(tag, QLatin1Char('"'));
    const auto nextSingle = nextPositions(tag, QLatin1Char('\''));
    const qsizetype n = tag.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isAsciiLetter(tag[i])) {
            ++i;
            continue;
        }
        qsizetype nameEnd = i + 1;
        while (nameEnd < n && isNameChar(tag[nameEnd]))
            ++nameEnd;
        qsizetype p = nameEnd;
        while (p < n && isSpace(tag[p]))
            ++p;
        if (p >= n || tag[p] != QLatin1Char('=')) {
            i = nameEnd;
            continue;
        }
        ++p;
        while (p < n && isSpace(tag[p]))
            ++p;
        QString value;
        qsizetype end = -1;
        if (p < n && tag[p] == QLatin1Char('"') && nextDouble[size_t(p + 1)] < n) {
            end = nextDouble[size_t(p + 1)] + 1;
            value = tag.mid(p + 1, end - p - 2);
        } else if (p < n && tag[p] == QLatin1Char('\'') && nextSingle[size_t(p + 1)] < n) {
            end = nextSingle[size_t(p + 1)] + 1;
            value = tag.mid(p + 1, end - p - 2);
        } else {
            qsizetype q = p;
            while (q < n && !isSpace(tag[q]) && tag[q] != QLatin1Char('>'))
                ++q;
            if (q > p) {
                end = q;
                value = tag.mid(p, q - p);
            }
        }
        if (end < 0) {
            i = nameEnd;
            continue;
        }
        attributes.insert(tag.mid(i, nameEnd - i).toLower(), decodeEntities(value));
        i = end;
    }
    return attributes;
}

// The text of the first "<title ...>...</title>" element.
std::optional<QString> titleElement(const QString& page)
{
    for (qsizetype i = page.indexOf(QLatin1StringView("<title"), 0, Qt::CaseInsensitive); i >= 0;
         i = page.indexOf(QLatin1StringView("<title"), i + 1, Qt::CaseInsensitive)) {
        if (!endsWord(page, i + 6))
            continue;
        const qsizetype gt = page.indexOf(QLatin1Char('>'), i + 6);
        if (gt < 0)
            return std::nullopt;
        const qsizetype close =
            page.indexOf(QLatin1StringView("</title>"), gt + 1, Qt::CaseInsensitive);
        if (close < 0)
            return std::nullopt;
        return decodeEntities(page.mid(gt + 1, close - gt - 1));
    }
    return std::nullopt;
}

// The text cut to its first maxPageBytes UTF-8 bytes, at a character boundary.
QString boundedPage(const QString& page)
{
    if (page.size() * 3 <= maxPageBytes)
        return page;
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < page.size()) {
        const char16_t u = page[i].unicode();
        const bool pair = QChar::isHighSurrogate(u) && i + 1 < page.size() &&
                          QChar::isLowSurrogate(page[i + 1].unicode());
        const qsizetype width = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        if (bytes + width > maxPageBytes)
            break;
        bytes += width;
        i += pair ? 2 : 1;
    }
    return page.left(i);
}

std::optional<QString> recorded(const QHash<QString, QString>& meta, const char* key)
{
    const auto it = meta.find(QString::fromLatin1(key));
    if (it == meta.end())
        return std::nullopt;
    return *it;
}

} // namespace

std::optional<QString> decodeText(const QByteArray& bytes)
{
    for (qsizetype drop = 0; drop <= 3 && drop <= bytes.size(); ++drop) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(QByteArrayView(bytes).first(bytes.size() - drop));
        if (!decoder.hasError())
            return text;
    }
    return std::nullopt;
}

Fields fields(const QString& pageText)
{
    const QString page = boundedPage(pageText);
    QHash<QString, QString> meta;
    std::optional<QString> icon;
    for (const QString& tag : metaAndLinkTags(page)) {
        const Attributes attributes = attributesOf(tag);
        const auto key = attributes.contains(QStringLiteral("property"))
                             ? attributes.find(QStringLiteral("property"))
                             : attributes.find(QStringLiteral("name"));
        const auto content = attributes.find(QStringLiteral("content"));
        if (hasWordAt(tag, 0, QLatin1StringView("<meta")) && key != attributes.end() &&
            content != attributes.end()) {
            const QString name = key->toLower();
            if (!meta.contains(name))
                meta.insert(name, *content);
            continue;
        }
        const auto rel = attributes.find(QStringLiteral("rel"));
        const auto href = attributes.find(QStringLiteral("href"));
        if (!icon && rel != attributes.end() && href != attributes.end() &&
            rel->toLower()
                .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                .contains(QLatin1StringView("icon")))
            icon = *href;
    }

    Fields result;
    std::optional<QString> title = recorded(meta, "og:title");
    if (!title)
        title = recorded(meta, "twitter:title");
    if (!title && !meta.contains(QStringLiteral("og:title")) &&
        !meta.contains(QStringLiteral("twitter:title")))
        title = titleElement(page);
    result.title = cleanedText(title, 512);
    result.image = recorded(meta, "og:image");
    if (!result.image)
        result.image = recorded(meta, "twitter:image");
    result.siteName = cleanedText(recorded(meta, "og:site_name"), 128);
    std::optional<QString> description = recorded(meta, "og:description");
    if (!description)
        description = recorded(meta, "twitter:description");
    if (!description)
        description = recorded(meta, "description");
    result.pageDescription = cleanedText(description, 1024);
    result.icon = icon;
    return result;
}

QString decodeEntities(const QString& text)
{
    QString s = text;
    s.replace(QLatin1StringView("&quot;"), QLatin1StringView("\""));
    s.replace(QLatin1StringView("&#39;"), QLatin1StringView("'"));
    s.replace(QLatin1StringView("&apos;"), QLatin1StringView("'"));
    s.replace(QLatin1StringView("&lt;"), QLatin1StringView("<"));
    s.replace(QLatin1StringView("&gt;"), QLatin1StringView(">"));
    s.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
    return s;
}

std::vector<QStringList> matches(const QString& pattern, const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source(reinterpret_cast<const UChar*>(pattern.utf16()),
                                    int32_t(pattern.size()));
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(source, UREGEX_CASE_INSENSITIVE | UREGEX_DOTALL, status));
    if (U_FAILURE(status) || !compiled)
        return {};
    const icu::UnicodeString input(false, reinterpret_cast<const UChar*>(text.utf16()),
                                   int32_t(text.size()));
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    if (U_FAILURE(status) || !matcher)
        return {};
    // A pattern that backtracks without end on hostile text stops after about a second.
    matcher->setTimeLimit(1000, status);
    std::vector<QStringList> found;
    while (matcher->find(status) && U_SUCCESS(status)) {
        QStringList groups;
        for (int32_t g = 0; g <= matcher->groupCount(); ++g) {
            const int32_t start = matcher->start(g, status);
            const int32_t end = matcher->end(g, status);
            groups.append(start < 0 ? QString() : text.mid(start, end - start));
        }
        found.push_back(groups);
    }
    if (U_FAILURE(status))
        return {};
    return found;
}

std::optional<QString> cleanedText(const std::optional<QString>& text, qsizetype limit)
{
    if (!text)
        return std::nullopt;
    QString words = text::collapsedWords(*text);
    if (words.size() > limit) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, words);
        qsizetype count = 0;
        while (count < limit && finder.toNextBoundary() >= 0)
            ++count;
        if (finder.position() >= 0)
            words.truncate(finder.position());
    }
    if (words.isEmpty())
        return std::nullopt;
    return words;
}

} // namespace pinwell::LinkPreviewHTML
