/*
 * Serves the history rows from a shortened copy of the cues. Texts are not stored: data works out
 * and looks up the summary, place and status on each read, so a language change or a file answer
 * only has to announce changed rows. For file cues, status asks the availability checker, whose
 * later signal makes the view read the row again.
 */
#include "Pinwell/notch/HistoryListModel.h"

#include "Pinwell/languages/LanguageStore.h"

namespace pinwell {

HistoryListModel::HistoryListModel(const LanguageStore& language,
                                   FileAvailabilityChecker* availability,
                                   std::function<QDateTime()> now, QObject* parent)
    : QAbstractListModel(parent), m_language(language), m_availability(availability),
      m_now(std::move(now))
{
    if (availability)
        connect(availability, &FileAvailabilityChecker::availabilityChanged, this,
                &HistoryListModel::availabilityChanged);
    connect(&language, &LanguageStore::selectionChanged, this, [this] {
        // With no rows there is no valid first or last index to announce.
        if (!m_cues.isEmpty())
            emit dataChanged(index(0), index(int(m_cues.size()) - 1));
    });
}

void HistoryListModel::setContinuations(const QList<Continuation>& cues)
{
    // The cut comes before the comparison, so a change in the thirteenth cue or beyond causes no
    // reset, and the view keeps its state.
    const QList<Continuation> shown = cues.mid(0, maximumRows);
    if (shown == m_cues)
        return;
    beginResetModel();
    m_cues = shown;
    endResetModel();
}

QString HistoryListModel::statusText(const Continuation& cue, const QDateTime& now,
                                     std::optional<FileAvailabilityChecker::Kind> availability)
{
    using Kind = FileAvailabilityChecker::Kind;
    if (cue.isDone())
        return QStringLiteral("Done");
    if (cue.type() == AttachmentType::file) {
        // An unknown availability gives an empty status, not a guess. The four kinds below all
        // return, so the snooze check further down does not apply to them: a snoozed file that is
        // available reads "Waiting".
        if (!availability)
            return {};
        switch (*availability) {
        case Kind::available:
            return QStringLiteral("Waiting");
        case Kind::moved:
            return QStringLiteral("Moved");
        case Kind::missing:
            return QStringLiteral("File unavailable");
        case Kind::accessRevoked:
            return QStringLiteral("Access needed");
        }
    }
    // The comparison is strict: a cue snoozed until 10:00 is "Later" at 9:59 and "Waiting" at
    // exactly 10:00.
    if (cue.snoozedUntil && *cue.snoozedUntil > now)
        return QStringLiteral("Later");
    return QStringLiteral("Waiting");
}

QString HistoryListModel::status(const Continuation& cue) const
{
    std::optional<FileAvailabilityChecker::Kind> availability;
    // The guarded pointer turns null if the checker is destroyed first; file rows then simply have
    // no status.
    if (const auto* file = cue.payload.as<ContinuationPayload::File>(); file && m_availability)
        availability = m_availability->availability(cue.id, file->bookmarkData, file->originalPath);
    const QString english = statusText(cue, m_now(), availability);
    return english.isEmpty() ? QString() : m_language.lookup(english);
}

int HistoryListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_cues.size());
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cues.size())
        return {};
    const Continuation& cue = m_cues[index.row()];
    // A missing name and an empty one are treated alike, so the place is not left blank because of
    // either.
    const auto place = [&] {
        const std::optional<QString>& name = cue.context.applicationName;
        return name && !name->isEmpty() ? *name
                                        : m_language.lookup(QStringLiteral("Unknown place"));
    };
    switch (role) {
    case CueIDRole:
        return cue.id;
    case TypeRole:
        return int(cue.type());
    case Qt::DisplayRole:
    case SummaryRole:
        return cue.payload.summary(m_language);
    case PlaceRole:
        return place();
    case StatusRole:
        return status(cue);
    case IsDoneRole:
        return cue.isDone();
    case Qt::AccessibleTextRole: {
        QStringList parts{cue.payload.summary(m_language), place()};
        // An empty status is left out, so the spoken text does not end in a stray comma.
        if (const QString s = status(cue); !s.isEmpty())
            parts << s;
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

void HistoryListModel::availabilityChanged(const QUuid& cueID)
{
    // The loop does not stop at the first match, so rows sharing an id are all refreshed; an id
    // outside the shown rows announces nothing.
    for (int row = 0; row < m_cues.size(); ++row)
        if (m_cues[row].id == cueID)
            emit dataChanged(index(row), index(row));
}

} // namespace pinwell
