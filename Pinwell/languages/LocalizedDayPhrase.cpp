#include "Pinwell/languages/LocalizedDayPhrase.h"

#include "Pinwell/languages/LocalizedDates.h"

#include <QRegularExpression>

namespace pinwell {
namespace {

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
    return part.isEmpty() ? phrase : store.lookupFilled(QStringLiteral("{0} ") + part, {phrase});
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
        return withPart(
            localizedDateText(day, withYear ? QStringLiteral("yMMMMd") : QStringLiteral("MMMMd"),
                              zone, store),
            part, store);
    }
    // A weekday with its part of the day is one phrase with a template of its own ("this {0}
    // afternoon"), which a language may write as one word ("diesen Freitagnachmittag").
    const QString weekday = localizedDateText(day, QStringLiteral("EEEE"), zone, store);
    const QString which = base.startsWith(QLatin1String("next ")) ? QStringLiteral("next {0}")
                                                                  : QStringLiteral("this {0}");
    return store.lookupFilled(part.isEmpty() ? which : which + u' ' + part, {weekday});
}

QString chooseATimeTitle(const QString& expression, const QDateTime& day, const QTimeZone& zone,
                         const LanguageStore& store)
{
    const QString phrase = localizedDayPhrase(expression, day, zone, store);
    const QString title = isDate(split(expression).base)
                              ? QStringLiteral("Reminder · Choose a time on {0}")
                              : QStringLiteral("Reminder · Choose a time for {0}");
    return store.lookupFilled(title, {phrase});
}

} // namespace pinwell
