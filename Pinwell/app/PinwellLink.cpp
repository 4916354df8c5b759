#include "Pinwell/app/PinwellLink.h"

#include "Pinwell/model/CueText.h"
#include "Pinwell/model/UnicodeText.h"

#include <QRegularExpression>
#include <QStringDecoder>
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

// Seconds since 1970 as a decimal number; only finite times that round to a whole second after
// 1970 and that a stored date can hold pass (a tiny positive number would otherwise round to 1970
// itself). "inf", "nan", hexadecimal and padded texts are not numbers here.
std::optional<QDateTime> untilDate(const std::optional<QString>& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (!text || text->size() > 64 || !number.match(*text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double seconds = text->toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || std::llround(seconds) < 1 ||
        seconds > PinwellLink::latestUntilSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

// The percent-decoded bytes of the last query item named exactly `name`; none when there is no
// such item or the last one has no value.
std::optional<QByteArray> queryBytes(const QUrl& url, const QString& name)
{
    if (!url.hasQuery())
        return std::nullopt;
    std::optional<QByteArray> value;
    bool found = false;
    for (const QByteArray& item : url.query(QUrl::FullyEncoded).toUtf8().split('&')) {
        const qsizetype equals = item.indexOf('=');
        const QByteArray rawName = equals < 0 ? item : item.left(equals);
        if (QUrl::fromPercentEncoding(rawName) != name)
            continue;
        found = true;
        value = equals < 0 ? std::nullopt
                           : std::optional(QByteArray::fromPercentEncoding(item.mid(equals + 1)));
    }
    return found ? value : std::nullopt;
}

bool hasAcceptedScheme(const QUrl& url, const QSet<QString>& schemes)
{
    return url.isValid() && !url.scheme().isEmpty() && schemes.contains(url.scheme().toLower());
}

// The "text" item, without the control characters no cue may hold, trimmed; the empty text when
// there is none.
QString commandText(const QUrl& url)
{
    return text::trimmed(cue_text::cleaned(
        PinwellLink::queryValue(url, QStringLiteral("text")).value_or(QString())));
}

// Whether the "text" item's bytes, percent-decoded, are well-formed UTF-8: other bytes would be
// read as replacement characters and stored in place of what the sender meant.
bool isWellFormedText(const QUrl& url)
{
    const std::optional<QByteArray> bytes = queryBytes(url, QStringLiteral("text"));
    if (!bytes)
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = decoder.decode(*bytes);
    return !decoder.hasError();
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
    const std::optional<QByteArray> bytes = queryBytes(url, name);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

namespace {

const QString tooLongText = QStringLiteral("The note is longer than 2,000 characters.");
const QString emptyNoteText = QStringLiteral("The note is empty.");
const QString noCueText = QStringLiteral("The link does not name a cue.");
const QString badTimeText = QStringLiteral("The time in the link is not a valid date.");
const QString brokenTextText = QStringLiteral("The text in the link is not valid UTF-8.");

using Reading = std::variant<PinwellLink, PinwellLink::Refusal>;

// The one reading of a URL that both the command and the reason of a refusal come from.
Reading readLink(const QUrl& url, const QSet<QString>& schemes)
{
    if (!hasAcceptedScheme(url, schemes))
        return PinwellLink::Refusal{PinwellLink::notACommandText()};
    const QString command = commandOf(url);
    const bool leave = command == u"leave";
    const auto refuse = [leave](const QString& reason) {
        return PinwellLink::Refusal{reason, leave};
    };
    if (!isWellFormedText(url))
        return refuse(brokenTextText);
    const QString text = commandText(url);
    const std::optional<QUuid> id = identifier(PinwellLink::queryValue(url, QStringLiteral("id")));
    if (isTooLong(text))
        return refuse(tooLongText);

    if (leave) {
        if (text.isEmpty())
            return refuse(emptyNoteText);
        return PinwellLink{PinwellLink::Leave{text}};
    }
    if (command == u"new")
        return PinwellLink{PinwellLink::Compose{text}};
    if (command == u"library")
        return PinwellLink{PinwellLink::Library{}};
    if (command == u"search")
        return PinwellLink{PinwellLink::Search{}};
    if (command != u"done" && command != u"show" && command != u"later")
        return refuse(PinwellLink::notACommandText());
    if (!id)
        return refuse(noCueText);
    if (command == u"done")
        return PinwellLink{PinwellLink::Done{*id}};
    if (command == u"show")
        return PinwellLink{PinwellLink::Show{*id}};
    const std::optional<QDateTime> until =
        untilDate(PinwellLink::queryValue(url, QStringLiteral("until")));
    if (!until)
        return refuse(badTimeText);
    return PinwellLink{PinwellLink::Later{*id, *until}};
}

} // namespace

std::optional<PinwellLink> PinwellLink::parse(const QUrl& url, const QSet<QString>& schemes)
{
    Reading reading = readLink(url, schemes);
    if (auto* link = std::get_if<PinwellLink>(&reading))
        return std::move(*link);
    return std::nullopt;
}

std::optional<PinwellLink::Refusal> PinwellLink::refusal(const QUrl& url,
                                                         const QSet<QString>& schemes)
{
    Reading reading = readLink(url, schemes);
    if (auto* refused = std::get_if<Refusal>(&reading))
        return std::move(*refused);
    return std::nullopt;
}

QString PinwellLink::notACommandText()
{
    return QStringLiteral("This link is not a command Pinwell knows.");
}

} // namespace pinwell
