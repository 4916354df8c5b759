/*
 * Puts numbers into translated messages and takes such messages apart into plain templates, both
 * on top of ICU's message parser. For formatting, the parsed message is rewritten so that its
 * numbers carry an explicit decimal format, then compiled for the locale and kept in a per-thread
 * cache. For templates, the parsed parts are walked recursively and one plural form is copied out
 * with "{0}" in place of the number. A message that does not parse gives nothing when formatted,
 * but comes back unchanged as a template.
 */
#include "Pinwell/languages/CountMessage.h"
#include "Pinwell/languages/IcuText.h"

#include <QHash>
#include <QRegularExpression>
#include <memory>
#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>

namespace pinwell {

namespace {

using Part = icu::MessagePattern::Part;

std::optional<icu::MessagePattern> parsed(const QString& message)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError error;
    icu::MessagePattern pattern(toIcu(message), &error, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return pattern;
}

// The part right after an argument's start holds its name or number, so a named argument such as
// "{count}" does not match and is left as written.
bool isArgumentZero(const icu::MessagePattern& pattern, int32_t argStart)
{
    const Part& name = pattern.getPart(argStart + 1);
    return name.getType() == UMSGPAT_PART_TYPE_ARG_NUMBER && name.getValue() == 0;
}

// The message with every place the number is written ("{0}", and "#" inside a plural form)
// given one decimal format: the default one would group digits ("1,234") and would choose the
// plural form from the bare value, blind to shown fraction digits.
icu::UnicodeString withNumberFormat(const icu::MessagePattern& pattern, int fractionDigits)
{
    // Two fraction digits give "{0,number,0.00}", none gives "{0,number,0}". The pattern has no
    // grouping comma, and its zeros force the digits to be shown even when they are 0.
    icu::UnicodeString format(u"{0,number,0");
    if (fractionDigits > 0) {
        format.append(u'.');
        for (int i = 0; i < fractionDigits; ++i)
            format.append(u'0');
    }
    format.append(u'}');
    const icu::UnicodeString& source = pattern.getPatternString();
    icu::UnicodeString result;
    int32_t from = 0;
    // Walks the parts in order and copies the source between the replaced places, so "{0, plural,
    // one {# cue} other {# cues}}" becomes "{0, plural, one {{0,number,0} cue} other {{0,number,0}
    // cues}}". Quoting is copied untouched because the result is parsed once more.
    for (int32_t i = 0; i < pattern.countParts(); ++i) {
        const Part& part = pattern.getPart(i);
        int32_t limit = -1;
        if (part.getType() == UMSGPAT_PART_TYPE_REPLACE_NUMBER) {
            limit = part.getLimit();
        } else if (part.getType() == UMSGPAT_PART_TYPE_ARG_START &&
                   part.getArgType() == UMSGPAT_ARG_TYPE_NONE && isArgumentZero(pattern, i)) {
            // Jumps to the argument's closing part, whose limit lies just behind the brace, so
            // that the whole "{0}" is replaced.
            i = pattern.getLimitPartIndex(i);
            limit = pattern.getPart(i).getLimit();
        }
        // Plural arguments come through here as well: they are not replaced themselves, and the
        // walk goes on into their forms, where the numbers are.
        if (limit < 0)
            continue;
        result.append(source, from, part.getIndex() - from).append(format);
        from = limit;
    }
    return result.append(source, from, source.length() - from);
}

// The text of the message that starts at part `start`, each choice replaced by its form for
// `selector` ("one", "=1"), or its "other" form where it has none.
QString formOf(const icu::MessagePattern& pattern, int32_t start,
               const icu::UnicodeString& selector)
{
    const icu::UnicodeString& source = pattern.getPatternString();
    QString text;
    // Begins behind the opening brace of a nested message; the outermost message has no brace, so
    // there this is the start of the text.
    int32_t from = pattern.getPart(start).getLimit();
    const auto copyUpTo = [&](int32_t index) {
        text += fromIcu(source.tempSubStringBetween(from, index));
    };
    for (int32_t i = start + 1; i < pattern.countParts(); ++i) {
        const Part& part = pattern.getPart(i);
        switch (part.getType()) {
        // Nested arguments are jumped over as a whole, so the first message end met here belongs
        // to the message that began at `start`.
        case UMSGPAT_PART_TYPE_MSG_LIMIT:
            copyUpTo(part.getIndex());
            return text;
        // Syntax that only quotes is left out: "'{'" becomes "{".
        case UMSGPAT_PART_TYPE_SKIP_SYNTAX:
            copyUpTo(part.getIndex());
            from = part.getLimit();
            break;
        case UMSGPAT_PART_TYPE_INSERT_CHAR:
            copyUpTo(part.getIndex());
            text += QChar(char16_t(part.getValue()));
            from = part.getLimit();
            break;
        case UMSGPAT_PART_TYPE_REPLACE_NUMBER:
            copyUpTo(part.getIndex());
            text += QStringLiteral("{0}");
            from = part.getLimit();
            break;
        case UMSGPAT_PART_TYPE_ARG_START: {
            copyUpTo(part.getIndex());
            const int32_t limit = pattern.getLimitPartIndex(i);
            // Arguments without choices stay as written, braces included, so "{0}" remains a
            // placeholder in the template.
            if (part.getArgType() == UMSGPAT_ARG_TYPE_NONE ||
                part.getArgType() == UMSGPAT_ARG_TYPE_SIMPLE) {
                text += fromIcu(source.tempSubStringBetween(part.getIndex(),
                                                            pattern.getPart(limit).getLimit()));
            } else {
                int32_t chosen = -1;
                for (int32_t j = i + 1; j < limit; ++j) {
                    if (pattern.getPartType(j) != UMSGPAT_PART_TYPE_ARG_SELECTOR)
                        continue;
                    const Part& name = pattern.getPart(j);
                    // "other" is taken only while nothing is chosen, whereas a match for
                    // `selector` replaces an earlier choice. The order of the forms in the message
                    // therefore does not matter.
                    if (pattern.partSubstringMatches(name, selector) ||
                        (chosen < 0 && pattern.partSubstringMatches(name, u"other")))
                        chosen = j;
                }
                if (chosen >= 0) {
                    // An explicit value ("=1") is followed by its number, then its message.
                    int32_t message = chosen + 1;
                    while (pattern.getPartType(message) != UMSGPAT_PART_TYPE_MSG_START)
                        ++message;
                    // The same selector is handed down, so a choice inside the chosen form is
                    // resolved too.
                    text += formOf(pattern, message, selector);
                }
            }
            // Continuing from the argument's end keeps the forms that were not chosen out of the
            // text.
            i = limit;
            from = pattern.getPart(limit).getLimit();
            break;
        }
        default:
            break;
        }
    }
    copyUpTo(source.length());
    return text;
}

} // namespace

// Rewrites the digits as ASCII while counting those behind the separator; `fraction` is -1 until
// one is met. "0.50" gives 0.5 with two fraction digits. A comma is a decimal separator here, so
// "1,234" gives 1.234 with three. A separator needs a digit before it and something after it, so
// ".5" and "5." give nothing, as does a second separator.
std::optional<CountNumber> CountNumber::read(const QString& text)
{
    QString ascii;
    int digits = 0;
    int fraction = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            ascii += QChar(u'0' + c.digitValue());
            ++digits;
            if (fraction >= 0)
                ++fraction;
        } else if ((c == u'.' || c == u',') && fraction < 0 && digits > 0 && i + 1 < text.size()) {
            ascii += u'.';
            fraction = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = ascii.toDouble(&ok);
    // Fails for a number too large for a double.
    if (!ok)
        return std::nullopt;
    return CountNumber{value, std::max(fraction, 0)};
}

namespace count_message {

bool isPlural(const QString& text)
{
    // Only numbered arguments count: "{0, plural, ..." matches, "{n, plural, ..." does not. The
    // search for a brace comes first because it spares most plain texts the regular expression.
    static const QRegularExpression plural(QStringLiteral("\\{\\s*\\d+\\s*,\\s*plural\\s*,"));
    return text.contains(u'{') && text.contains(plural);
}

// With "{0, plural, one {# cue} other {# cues}}" in English, 1 without fraction digits gives "1
// cue", while 1 with two gives "1.00 cues", because English uses "one" only for a 1 shown without
// decimals.
std::optional<QString> formatted(const QString& message, CountNumber number,
                                 const QString& localeIdentifier)
{
    // More than six fraction digits are cut to six, which also limits how many formats one message
    // can add to the cache.
    const int fractionDigits = std::clamp(number.fractionDigits, 0, 6);
    // Parsing a message costs far more than using it, and counts are shown on repaints: each
    // thread keeps the formats it made (a format is not to be shared between threads).
    thread_local QHash<QString, std::shared_ptr<icu::MessageFormat>> formats;
    // The fraction digits belong in the key because they are compiled into the format. The 0x1f
    // separators keep neighbouring parts from running together.
    const QString key =
        localeIdentifier + QChar(0x1f) + QString::number(fractionDigits) + QChar(0x1f) + message;
    std::shared_ptr<icu::MessageFormat> format = formats.value(key);
    if (!format) {
        const std::optional<icu::MessagePattern> pattern = parsed(message);
        if (!pattern)
            return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        UParseError error;
        format = std::make_shared<icu::MessageFormat>(withNumberFormat(*pattern, fractionDigits),
                                                      icuLocale(localeIdentifier), error, status);
        if (U_FAILURE(status))
            return std::nullopt;
        // Checked before the insertion, and only formats that compiled get this far; a malformed
        // message is parsed anew on each call.
        if (formats.size() > 256)
            formats.clear();
        formats.insert(key, format);
    }
    const icu::Formattable argument = fractionDigits == 0 ? icu::Formattable(int64_t(number.value))
                                                          : icu::Formattable(number.value);
    icu::UnicodeString text;
    icu::FieldPosition position;
    UErrorCode status = U_ZERO_ERROR;
    format->format(&argument, 1, text, position, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return fromIcu(text);
}

QString otherForm(const QString& message)
{
    const std::optional<icu::MessagePattern> pattern = parsed(message);
    // formOf reads part 0 at once, so a pattern without parts must not reach it.
    if (!pattern || pattern->countParts() == 0)
        return message;
    return formOf(*pattern, 0, u"other");
}

QStringList forms(const QString& message)
{
    const std::optional<icu::MessagePattern> pattern = parsed(message);
    if (!pattern || pattern->countParts() == 0)
        return {message};
    QStringList selectors;
    // Collects selectors from all arguments in order of first appearance, each once. Where two
    // arguments use different selectors, formOf falls back to "other" in the one that lacks the
    // current selector.
    for (int32_t i = 0; i < pattern->countParts(); ++i) {
        if (pattern->getPartType(i) == UMSGPAT_PART_TYPE_ARG_SELECTOR) {
            const QString selector = fromIcu(pattern->getSubstring(pattern->getPart(i)));
            if (!selectors.contains(selector))
                selectors.append(selector);
        }
    }
    // A message without choices has a single form, so "付箋{0}枚" comes back as a list holding just
    // itself.
    if (selectors.isEmpty())
        return {formOf(*pattern, 0, u"other")};
    QStringList texts;
    for (const QString& selector : selectors)
        texts.append(formOf(*pattern, 0, toIcu(selector)));
    return texts;
}

} // namespace count_message

} // namespace pinwell
