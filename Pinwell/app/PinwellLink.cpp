#include "Pinwell/app/PinwellLink.h"

#include "Pinwell/model/UnicodeText.h"

#include <QRegularExpression>
#include <cmath>

namespace pinwell {

namespace {

// The command: the host when there is one, else the path, "/" trimmed from both ends.
QString commandOf(const QUrl& url)
{
    QString command = url.host(QUrl::FullyDecoded);
    if (command.isEmpty())
        command = url.path(QUrl::FullyDecoded);
    qsizetype start = 0;
    qsizetype end = command.size();
    while (start < end && command[start] == u'/')
        ++start;
    while (end > start && command[end - 1] == u'/')
        --end;
    return command.mid(start, end - start).toLower();
}

// A UUID in its standard 36-character form (either letter case), nothing else.
std::optional<QUuid> identifier(const std::optional<QString>& text)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
                       "[0-9A-Fa-f]{12}$"));
    if (!text || !form.match(*text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(*text);
}

// Seconds since 1970 as a decimal number; only finite times after 1970 that a stored date can
// hold pass. "inf", "nan", hexadecimal and padded texts are not numbers here.
std::optional<QDateTime> untilDate(const std::optional<QString>& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (!text || text->size() > 64 || !number.match(*text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double seconds = text->toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > PinwellLink::latestUntilSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

bool hasAcceptedScheme(const QUrl& url, const QSet<QString>& schemes)
{
    return url.isValid() && !url.scheme().isEmpty() && schemes.contains(url.scheme().toLower());
}

// The "text" item, trimmed; the empty text when there is none.
QString commandText(const QUrl& url)
{
    return text::trimmed(PinwellLink::queryValue(url, QStringLiteral("text")).value_or(QString()));
}

bool isTooLong(const QString& text)
{
    return text::graphemeCount(text, PinwellLink::maximumTextLength) >
           PinwellLink::maximumTextLength;
}

} // namespace

const QSet<QString>& PinwellLink::acceptedURLSchemes()
{
    static const QSet<QString> schemes{QStringLiteral("pinwell")};
    return schemes;
}

std::optional<QString> PinwellLink::queryValue(const QUrl& url, const QString& name)
{
    if (!url.hasQuery())
        return std::nullopt;
    std::optional<QString> value;
    bool found = false;
    for (const QByteArray& item : url.query(QUrl::FullyEncoded).toUtf8().split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray rawName = equals < 0 ? item : item.left(equals);
        if (QUrl::fromPercentEncoding(rawName) != name)
            continue;
        found = true;
        value = equals < 0 ? std::nullopt
                           : std::optional(QUrl::fromPercentEncoding(item.mid(equals + 1)));
    }
    return found ? value : std::nullopt;
}

std::optional<PinwellLink> PinwellLink::parse(const QUrl& url, const QSet<QString>& schemes)
{
    if (!hasAcceptedScheme(url, schemes))
        return std::nullopt;
    const QString command = commandOf(url);
    const QString text = commandText(url);
    const std::optional<QUuid> id = identifier(queryValue(url, QStringLiteral("id")));
    if (isTooLong(text))
        return std::nullopt;

    if (command == u"leave") {
        if (text.isEmpty())
            return std::nullopt;
        return PinwellLink{Leave{text}};
    }
    if (command == u"new")
        return PinwellLink{Compose{text}};
    if (command == u"library")
        return PinwellLink{Library{}};
    if (command == u"search")
        return PinwellLink{Search{}};
    if (!id)
        return std::nullopt;
    if (command == u"done")
        return PinwellLink{Done{*id}};
    if (command == u"show")
        return PinwellLink{Show{*id}};
    if (command == u"later") {
        const std::optional<QDateTime> until = untilDate(queryValue(url, QStringLiteral("until")));
        if (!until)
            return std::nullopt;
        return PinwellLink{Later{*id, *until}};
    }
    return std::nullopt;
}

bool PinwellLink::isTooLongLeave(const QUrl& url, const QSet<QString>& schemes)
{
    return hasAcceptedScheme(url, schemes) && commandOf(url) == u"leave" &&
           isTooLong(commandText(url));
}

} // namespace pinwell
