#include "Pinwell/languages/LocaleTextForm.h"
#include "Pinwell/languages/IcuText.h"

#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <unicode/numsys.h>

namespace pinwell {

namespace {

const QChar leftToRightIsolate(0x2066);
const QChar popDirectionalIsolate(0x2069);

// A modifier, then "+" and a key: another modifier, a named key, a letter or digit, an arrow,
// or one punctuation key ("Ctrl+,").
const QRegularExpression& keyCombination()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![\\w+])(?:Ctrl|Super|Alt|Shift)(?:\\+(?:[A-Za-z][A-Za-z0-9]*|[0-9]+|"
                       "[\\x{2190}-\\x{21FF}]|[^\\s\\w\\x{2069}]))+"));
    return pattern;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

LocaleTextForm LocaleTextForm::of(const QString& localeIdentifier)
{
    const icu::Locale locale = icuLocale(localeIdentifier);
    LocaleTextForm form;
    form.localeIdentifier = localeIdentifier;
    form.rightToLeft = locale.isRightToLeft();
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberingSystem> numbering(
        icu::NumberingSystem::createInstance(locale, status));
    if (U_SUCCESS(status) && numbering && !numbering->isAlgorithmic() &&
        numbering->getRadix() == 10) {
        const QString digits = fromIcu(numbering->getDescription());
        if (digits.size() == 10 && digits != QLatin1String("0123456789"))
            form.digits = digits;
    }
    return form;
}

QString LocaleTextForm::applied(const QString& translation) const
{
    QString text = isolatingKeyCombinations(translation);
    if (digits.isEmpty())
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool placeholder = text[i] == QLatin1Char('{') && i + 2 < text.size() &&
                                 isAsciiDigit(text[i + 1]) && text[i + 2] == QLatin1Char('}');
        if (placeholder)
            i += 2;
        else if (isAsciiDigit(text[i]))
            text[i] = digits[text[i].digitValue()];
    }
    return text;
}

QString LocaleTextForm::number(const QString& text) const
{
    if (digits.isEmpty() || text.isEmpty() || !std::all_of(text.begin(), text.end(), isAsciiDigit))
        return text;
    QString shown = text;
    for (QChar& c : shown)
        if (isAsciiDigit(c))
            c = digits[c.digitValue()];
    return shown;
}

QString LocaleTextForm::isolatingKeyCombinations(const QString& text) const
{
    if (!rightToLeft || !text.contains(QLatin1Char('+')))
        return text;
    QString isolated;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : keyCombination().globalMatch(text)) {
        const bool alreadyIsolated =
            match.capturedStart() > 0 && text[match.capturedStart() - 1] == leftToRightIsolate;
        if (alreadyIsolated)
            continue;
        isolated += text.mid(from, match.capturedStart() - from);
        isolated += leftToRightIsolate + match.captured() + popDirectionalIsolate;
        from = match.capturedEnd();
    }
    return isolated + text.mid(from);
}

QString LocaleTextForm::leftToRightRun(const QString& text) const
{
    if (!rightToLeft || text.isEmpty())
        return text;
    return leftToRightIsolate + text + popDirectionalIsolate;
}

QString LocaleTextForm::lineOfRun(const QString& text, const QString& line)
{
    if (!text.startsWith(leftToRightIsolate) || !text.endsWith(popDirectionalIsolate))
        return line;
    QString bare = line;
    bare.remove(leftToRightIsolate).remove(popDirectionalIsolate);
    return leftToRightIsolate + bare + popDirectionalIsolate;
}

} // namespace pinwell
