#include "Pinwell/app/LaunchCommands.h"

#include "Pinwell/app/PinwellLink.h"
#include "Platform/SingleInstance.h"

namespace pinwell {

namespace {

const QString noteNotSavedTitle = QStringLiteral("Note not saved");
const QString notCarriedOutTitle = QStringLiteral("Command not carried out");
const QString tooLongLinkText = QStringLiteral("The link is longer than Pinwell accepts.");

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

} // namespace

LaunchCommands LaunchCommands::read(const QStringList& arguments)
{
    LaunchCommands commands;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("pinwell:"), Qt::CaseInsensitive))
            continue;
        const QUrl url(argument, QUrl::StrictMode);
        if (!url.isValid()) {
            commands.refused.append(
                refusalFor(PinwellLink::notACommandText(), namesLeave(argument)));
            continue;
        }
        if (const auto refusal = PinwellLink::refusal(url)) {
            commands.refused.append(refusalFor(refusal->reason, refusal->leave));
            continue;
        }
        if (url.toString(QUrl::FullyEncoded).toUtf8().size() > platform::maxHandedOverURLBytes) {
            commands.refused.append(refusalFor(tooLongLinkText, namesLeave(argument)));
            continue;
        }
        commands.accepted.append(url);
    }
    return commands;
}

} // namespace pinwell
