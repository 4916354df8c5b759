// text-probe [--now ISO-8601] [--time-zone ZONE] [--first-weekday 1-7] [--locale ID]
//            [--app "Name=application.id"]...
// Reads lines of text on standard input and prints one JSON object per line with the
// projection, the reminder reading (with temporal intent) and the leave-it-there reading.

#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/language-engine/LeaveItThere.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QTimeZone>
#include <cstdio>

using namespace pinwell;

namespace {

// Default member values serve any flag left out. `now` is read once, when the options are built,
// so all lines of a run are judged against the same instant, however long the input takes.
struct Options {
    QDateTime now = QDateTime::currentDateTimeUtc();
    ReminderCalendar calendar = ReminderCalendar::current();
    QList<LeaveItThereApp> applications;
};

// Converts to UTC before printing, so the output doesn't depend on the zone the instant carries:
// 09:00 at +02:00 prints as 07:00:00.000Z. An invalid instant gives an empty string.
QString date(const QDateTime& instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

QJsonObject toJson(const NaturalLanguageReminderResult& result)
{
    using R = NaturalLanguageReminderResult;
    // Indexed by the number of `kind()`, so the names must stand in the order of its enumerators,
    // with one name for each. A kind added in the middle of the enumeration needs its name at the
    // same place here.
    static const char* kinds[] = {"reminder",      "suggestion", "needsTime",
                                  "needsMeridiem", "plainNote",  "invalidReminderRequest",
                                  "pastTime"};
    QJsonObject json{{"kind", kinds[int(result.kind())]}};
    if (const auto* r = std::get_if<R::Reminder>(&result.value)) {
        json["note"] = r->note;
        json["date"] = date(r->date);
    } else if (const auto* s = std::get_if<R::Suggestion>(&result.value)) {
        json["note"] = s->note;
        json["date"] = date(s->date);
    } else if (const auto* t = std::get_if<R::NeedsTime>(&result.value)) {
        json["day"] = date(t->day);
        json["expression"] = t->expression;
    } else if (const auto* m = std::get_if<R::NeedsMeridiem>(&result.value)) {
        json["day"] = date(m->day);
        json["hour"] = m->hour;
        json["minute"] = m->minute;
    }
    // A result that holds none of the alternatives tested above is printed with its kind alone.
    return json;
}

QJsonObject toJson(const LeaveItThereTarget& target)
{
    using T = LeaveItThereTarget;
    if (const auto* a = std::get_if<T::Application>(&target.value))
        return {{"kind", "application"}, {"name", a->name}, {"bundleIdentifier", a->applicationId}};
    if (const auto* w = std::get_if<T::Website>(&target.value))
        return {{"kind", "website"}, {"domain", w->domain}};
    if (const auto* f = std::get_if<T::Folder>(&target.value))
        return {{"kind", "folder"}, {"name", f->name}, {"url", f->url}};
    // What is left must be a file: `std::get` throws if the target holds anything else, so a new
    // kind of target needs its own branch before this line.
    const auto& file = std::get<T::File>(target.value);
    return {{"kind", "file"}, {"name", file.name}, {"url", file.url}};
}

QJsonObject toJson(const LeaveItThereResult& result)
{
    using R = LeaveItThereResult;
    // As with the reminder kinds, the position of each name must match the enumerator's number.
    static const char* kinds[] = {"destination", "unknownItem", "missingNote", "none",
                                  "unknownPlace"};
    QJsonObject json{{"kind", kinds[int(result.kind())]}};
    if (const auto* d = std::get_if<R::Destination>(&result.value)) {
        json["target"] = toJson(d->target);
        json["note"] = d->note;
    } else if (const auto* u = std::get_if<R::UnknownItem>(&result.value)) {
        json["several"] = u->several;
    } else if (const auto* m = std::get_if<R::MissingNote>(&result.value)) {
        json["target"] = toJson(m->target);
    }
    return json;
}

// Reads the arguments as pairs of a flag and its value, from index 1 because index 0 is the
// program's name. On false, `options` may already hold the values of earlier pairs; `main` then
// stops without using them.
bool parseArguments(const QStringList& args, Options& options)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& flag = args[i];
        // A flag at the end has no value, so the whole command line is refused.
        if (i + 1 >= args.size())
            return false;
        // Steps over the value too, so the loop's own increment lands on the next flag. A value is
        // taken as it is, even if it starts with dashes.
        const QString value = args[++i];
        if (flag == "--now") {
            // Text without an offset or a Z is read as local time of the machine; add one for
            // results that are the same everywhere.
            options.now = QDateTime::fromString(value, Qt::ISODateWithMs);
            if (!options.now.isValid())
                return false;
        } else if (flag == "--time-zone") {
            if (!QTimeZone(value.toUtf8()).isValid())
                return false;
            options.calendar.timeZoneId = value.toUtf8();
        } else if (flag == "--first-weekday") {
            options.calendar.firstWeekday = value.toInt();
        } else if (flag == "--locale") {
            options.calendar.localeId = value.toUtf8();
        } else if (flag == "--app") {
            // Splits at the last equals sign, so a name may contain one: `A=B=org.example` gives
            // the name `A=B` and the identifier `org.example`. A missing sign (-1) and an empty
            // name (0) are both refused.
            const qsizetype equals = value.lastIndexOf(u'=');
            if (equals <= 0)
                return false;
            options.applications.append({value.left(equals), value.mid(equals + 1)});
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parseArguments(app.arguments(), options)) {
        std::fputs("usage: text-probe [--now ISO-8601] [--time-zone ZONE] [--first-weekday 1-7] "
                   "[--locale ID] [--app Name=application.id]...\n",
                   stderr);
        return 2;
    }
    // Standard input is UTF-8, always: a line that happens to begin with the bytes FF FE is no
    // byte-order mark.
    QTextStream in(stdin);
    in.setEncoding(QStringConverter::Utf8);
    in.setAutoDetectUnicode(false);
    QTextStream out(stdout);
    QString line;
    // The line arrives without its line ending, and an empty line still gets its own object, so
    // output lines match input lines one to one.
    while (in.readLineInto(&line)) {
        const auto analysis = LanguageEngine::analyze(line, options.now, options.calendar);
        const QJsonObject json{
            {"text", line},
            {"projection", analysis.projection},
            {"reminder", toJson(analysis.result)},
            {"hasTemporalIntent", analysis.hasTemporalIntent},
            {"leaveItThere", toJson(LeaveItThere::resolve(line, options.applications))},
        };
        // Compact JSON has no line breaks of its own and escapes those inside strings, which keeps
        // each object on one line.
        out << QJsonDocument(json).toJson(QJsonDocument::Compact) << '\n';
        // Flushed per line so that a program talking to this one through pipes can send a line and
        // wait for its answer.
        out.flush();
    }
    return 0;
}
