/*
 * Sorts the arguments of a start into commands to hand over and refusals with a title and a
 * reason, and later turns failed outcomes of the accepted ones into refusals too. An argument
 * passes the checks in refusalOf in turn, and the first that fails gives the reason. Positions in
 * `accepted` tie the later steps together, so its order must not change after reading.
 */
#include "Pinwell/app/LaunchCommands.h"

#include "Pinwell/app/PinwellLink.h"
#include "Platform/SingleInstance.h"

#include <QStringDecoder>

namespace pinwell {

namespace {

const QString noteNotSavedTitle = QStringLiteral("Note not saved");
const QString notCarriedOutTitle = QStringLiteral("Command not carried out");
const QString tooLongLinkText = QStringLiteral("The link is longer than Pinwell accepts.");
const QString notAnsweredText = QStringLiteral("Pinwell is running but did not answer in time.");

bool namesLeave(const QString& argument)
{
    const QUrl tolerant(argument, QUrl::TolerantMode);
    return tolerant.host().compare(QLatin1String("leave"), Qt::CaseInsensitive) == 0 ||
           tolerant.path().remove(u'/').compare(QLatin1String("leave"), Qt::CaseInsensitive) == 0;
}

LaunchCommands::Refusal refusalFor(const QString& reason, bool leave)
{
    return {leave ? noteNotSavedTitle : notCarriedOutTitle, reason};
}

// The refusal of an accepted command, titled by its kind.
LaunchCommands::Refusal refusalFor(const QString& reason, const QUrl& command)
{
    // A command that does not parse as a link gets the general title.
    const std::optional<PinwellLink> link = PinwellLink::parse(command);
    return refusalFor(reason, link && link->kind() == PinwellLink::Kind::leave);
}

// Why an argument is not a command to hand over; none when it is one.
std::optional<LaunchCommands::Refusal> refusalOf(const QString& argument)
{
    if (!argument.startsWith(QLatin1String("pinwell:"), Qt::CaseInsensitive))
        return refusalFor(PinwellLink::notACommandText(), namesLeave(argument));
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid())
        return refusalFor(PinwellLink::notACommandText(), namesLeave(argument));
    if (const auto refusal = PinwellLink::refusal(url))
        return refusalFor(refusal->reason, refusal->leave);
    // The size is that of the encoded form, where one é counts as the six bytes of %C3%A9; a link
    // of exactly the limit passes.
    if (url.toString(QUrl::FullyEncoded).toUtf8().size() > platform::maxHandedOverURLBytes)
        return refusalFor(tooLongLinkText, namesLeave(argument));
    return std::nullopt;
}

} // namespace

LaunchCommands LaunchCommands::read(const QStringList& arguments)
{
    LaunchCommands commands;
    // Index 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString argument = arguments[i].trimmed();
        if (argument == QLatin1String("--help")) {
            commands.helpAsked = true;
            continue;
        }
        if (const auto refusal = refusalOf(argument))
            commands.refused.append(*refusal);
        else
            commands.accepted.append(QUrl(argument, QUrl::StrictMode));
    }
    return commands;
}

QString LaunchCommands::argumentText(QByteArrayView bytes)
{
    // Stateless makes a character cut off at the end an error now; otherwise the decoder would
    // keep its bytes for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    QString escaped;
    escaped.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        // A Latin-1 é, byte E9, becomes %E9. A percent sign already there is ASCII and stays as it
        // is.
        if (quint8(byte) < 0x80)
            escaped += QLatin1Char(byte);
        else
            escaped += QStringLiteral("%%1").arg(uint(quint8(byte)), 2, 16, QChar(u'0')).toUpper();
    }
    return escaped;
}

QString LaunchCommands::usageTemplate()
{
    return QStringLiteral("Usage: {0}");
}

QString LaunchCommands::usageForm()
{
    return QStringLiteral(
        "pinwell [--help] [pinwell://leave?text=TEXT | pinwell://new?text=TEXT | "
        "pinwell://library | pinwell://search | pinwell://show?id=ID | pinwell://done?id=ID | "
        "pinwell://later?id=ID&until=SECONDS] ...");
}

QList<LaunchCommands::Refusal> LaunchCommands::refusedByInstance(const QStringList& answers) const
{
    QList<Refusal> refusals;
    // Answer i belongs to command i, and an empty answer means no refusal. Commands beyond the
    // last answer are left out here.
    for (qsizetype i = 0; i < accepted.size() && i < answers.size(); ++i) {
        if (!answers[i].isEmpty())
            refusals.append(refusalFor(answers[i], accepted[i]));
    }
    return refusals;
}

QList<LaunchCommands::Refusal> LaunchCommands::notTaken(qsizetype first,
                                                        const QString& reason) const
{
    QList<Refusal> refusals;
    for (qsizetype i = first; i < accepted.size(); ++i)
        refusals.append(refusalFor(reason.isEmpty() ? notAnsweredText : reason, accepted[i]));
    return refusals;
}

const QString LaunchCommands::endedText = QStringLiteral("Pinwell quit before the note was saved.");

QList<LaunchCommands::Refusal>
LaunchCommands::endedBeforeCarriedOut(const QList<qsizetype>& which) const
{
    QList<Refusal> refusals;
    // Positions outside the list are skipped, and the refusals keep the order of `which`.
    for (qsizetype i : which)
        if (i >= 0 && i < accepted.size())
            refusals.append(refusalFor(endedText, accepted[i]));
    return refusals;
}

} // namespace pinwell
