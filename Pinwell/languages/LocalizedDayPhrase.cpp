#include "Pinwell/languages/LocalizedDayPhrase.h"

#include "Pinwell/languages/IcuText.h"

#include <QRegularExpression>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace pinwell {
namespace {

const QString dayPlaceholder = QStringLiteral("{0}");

// `day` in `zone` with the fields of an ICU skeleton, as the language's locale writes them.
QString skeletonText(const QDateTime& day, const char16_t* skeleton, const QTimeZone& zone,
                     const LanguageStore& store)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icuLocale(store.localeIdentifier());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return {};
    const icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return {};
    const QByteArray zoneId = zone.isValid() ? zone.id() : QByteArray("UTC");
    format.adoptTimeZone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(zoneId.constData(), int(zoneId.size())))));
    icu::UnicodeString text;
    format.format(static_cast<UDate>(day.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

QString filled(const LanguageStore& store, const QString& englishTemplate, const QString& value)
{
    return store.lookup(englishTemplate).replace(dayPlaceholder, value);
}

struct Reading {
    QString base; // the day, without a part of it
    QString part; // "morning", "afternoon", "evening" or empty
};

Reading split(const QString& expression)
{
    static const QRegularExpression parts(
        QStringLiteral("^(.*?)\\s*\\b(morning|afternoon|evening)$"));
    const QRegularExpressionMatch match = parts.match(expression.trimmed().toLower());
    if (!match.hasMatch())
        return {expression.trimmed().toLower(), {}};
    return {match.captured(1), match.captured(2)};
}

bool isDate(const QString& base)
{
    return base.contains(QRegularExpression(QStringLiteral("\\d")));
}

QString withPart(const QString& phrase, const QString& part, const LanguageStore& store)
{
    return part.isEmpty() ? phrase : filled(store, QStringLiteral("{0} ") + part, phrase);
}

} // namespace

QString localizedDayPhrase(const QString& expression, const QDateTime& day, const QTimeZone& zone,
                           const LanguageStore& store)
{
    const auto [base, part] = split(expression);
    if (base.isEmpty())
        return store.lookup(QStringLiteral("this ") + part);
    // A phrase of its own in every catalog.
    if (base == QLatin1String("tomorrow") && part == QLatin1String("morning"))
        return store.lookup(QStringLiteral("tomorrow morning"));
    if (base == QLatin1String("day after tomorrow"))
        return withPart(store.lookup(QStringLiteral("the day after tomorrow")), part, store);
    if (base == QLatin1String("today") || base == QLatin1String("tomorrow") ||
        base == QLatin1String("tonight"))
        return withPart(store.lookup(base), part, store);
    if (isDate(base)) {
        const bool withYear = base.contains(QRegularExpression(QStringLiteral("\\d{4}$")));
        return withPart(skeletonText(day, withYear ? u"yMMMMd" : u"MMMMd", zone, store), part,
                        store);
    }
    // "this" and "next" take the weekday with its part of the day: "this Friday afternoon".
    const QString weekday = withPart(skeletonText(day, u"EEEE", zone, store), part, store);
    return filled(store,
                  base.startsWith(QLatin1String("next ")) ? QStringLiteral("next {0}")
                                                          : QStringLiteral("this {0}"),
                  weekday);
}

QString chooseATimeTitle(const QString& expression, const QDateTime& day, const QTimeZone& zone,
                         const LanguageStore& store)
{
    const QString phrase = localizedDayPhrase(expression, day, zone, store);
    const QString title = isDate(split(expression).base)
                              ? QStringLiteral("Reminder · Choose a time on {0}")
                              : QStringLiteral("Reminder · Choose a time for {0}");
    return filled(store, title, phrase);
}

} // namespace pinwell
