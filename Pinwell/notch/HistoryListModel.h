#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/services/FileAvailabilityChecker.h"

#include <QAbstractListModel>
#include <QPointer>
#include <functional>

namespace pinwell {

class LanguageStore;

// The rows of the cue history: the first twelve cues in the order given, each with its type, its
// summary, its place and its status. File statuses come from the availability checker and fill
// in when its answer arrives; until then a file row has no status.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int maximumRows = 12;

    enum Role {
        CueIDRole = Qt::UserRole + 1,
        TypeRole,    // AttachmentType as int
        SummaryRole, // the cue's summary, as given
        PlaceRole,   // the application name, or "Unknown place" looked up
        StatusRole,  // the status, looked up; empty while a file's availability is unknown
        IsDoneRole,  // bool
    };

    // `availability` may be null: file rows then show no status.
    HistoryListModel(const LanguageStore& language, FileAvailabilityChecker* availability,
                     std::function<QDateTime()> now, QObject* parent = nullptr);

    void setContinuations(const QList<Continuation>& cues);
    const QList<Continuation>& shownCues() const { return m_cues; }

    // The English status of a row, first match wins: "Done"; for a file, its availability
    // ("Waiting", "Moved", "File unavailable", "Access needed"; empty while unknown); "Later"
    // while set aside beyond `now`; "Waiting".
    static QString statusText(const Continuation& cue, const QDateTime& now,
                              std::optional<FileAvailabilityChecker::Kind> availability);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void availabilityChanged(const QUuid& cueID);
    QString status(const Continuation& cue) const;

    const LanguageStore& m_language;
    QPointer<FileAvailabilityChecker> m_availability;
    std::function<QDateTime()> m_now;
    QList<Continuation> m_cues;
};

} // namespace pinwell
