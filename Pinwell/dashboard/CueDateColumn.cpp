/*
 * Finds the width for a table's date texts by measuring samples instead of the dates of its rows.
 * Sample texts are built for deletion dates or for ages, the widest one is picked by its drawn
 * width, and that width is cached in the object. The final step fits it to the table's form, wide
 * or compact.
 */
#include "Pinwell/dashboard/CueDateColumn.h"

#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/dashboard/CueRowDelegate.h"
#include "Pinwell/dashboard/CueTableColumns.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/Continuation.h"

#include <algorithm>

namespace pinwell {

namespace {

QList<QString> dateSamples(bool deleted, const LanguageStore& language, const QDateTime& now)
{
    QList<QString> samples;
    Continuation cue;
    if (deleted) {
        const int year = now.toLocalTime().date().year();
        // Day 30 does not exist in February and is skipped, which leaves 23 samples. Noon UTC,
        // written in the UTC zone, keeps each sample on its intended day.
        for (int month = 1; month <= 12; ++month)
            for (const int day : {28, 30})
                if (const QDate date(year, month, day); date.isValid())
                    samples.append(cueDateText(cue, QDateTime(date, QTime(12, 0), Qt::UTC), now,
                                               QTimeZone::utc(), language));
        return samples;
    }
    // How long ago, in each unit the table uses, with its largest count before the next unit.
    const struct {
        qint64 seconds;
        qint64 largest;
    } units[] = {{1, 59},        {60, 59},         {3600, 23},       {86400, 6},
                 {7 * 86400, 4}, {30 * 86400, 12}, {365 * 86400, 99}};
    for (const auto& unit : units)
        for (const qint64 count : {qint64(1), qint64(2), unit.largest}) {
            // For hours, the count of 23 puts the cue 82800 seconds back, one hour short of a day.
            cue.createdAt = now.addSecs(-unit.seconds * count);
            samples.append(cueDateText(cue, std::nullopt, now, QTimeZone::utc(), language));
        }
    return samples;
}

} // namespace

QString CueDateColumn::longestDate(bool deleted, const LanguageStore& language,
                                   const QDateTime& now)
{
    QString longest;
    // Starting below zero lets the first sample win even at width 0; on a tie the earlier sample
    // stays.
    qreal longestWidth = -1;
    for (const QString& sample : dateSamples(deleted, language, now))
        if (const qreal w = cue_painting::lineWidth(language, sample, PinwellTextStyle::metadata);
            w > longestWidth) {
            longest = sample;
            longestWidth = w;
        }
    return longest;
}

double CueDateColumn::widest(bool deleted, const LanguageStore& language,
                             const QDateTime& now) const
{
    const QString key =
        language.localeIdentifier() + QLatin1Char('|') + language.lookup(QStringLiteral("Deleted"));
    // A changed key drops both widths, since each was measured in the former language. Until then
    // a width is kept, even when a later call passes another `now`.
    if (key != m_language) {
        m_language = key;
        m_widest[0] = m_widest[1] = -1;
    }
    double& widest = m_widest[deleted ? 1 : 0];
    if (widest < 0)
        widest = CueRowDelegate::dateWidth(language, longestDate(deleted, language, now), 0);
    return widest;
}

double CueDateColumn::width(double tableWidth, bool deleted, const LanguageStore& language,
                            const QDateTime& now) const
{
    const double longest = widest(deleted, language, now);
    if (const auto columns = CueTableColumns::forWidth(tableWidth))
        return std::max(columns->date, longest);
    // A compact row holds, besides its title and date: 12 points of padding on each side, the
    // type glyph and its gap (21), the status glyph and the gaps around it (28) and the actions
    // button's room (40).
    const double besideTitle = tableWidth - 24 - 21 - 28 - 40 - compactTitleRoom;
    // At a table width of 300, 91 points are left, so a date of 120 is held to 91. At 250 only 41
    // are left and the frame's 52 wins.
    return std::max(compactFrame, std::min(longest, besideTitle));
}

} // namespace pinwell
