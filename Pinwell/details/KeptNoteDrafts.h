#pragma once

#include <QHash>
#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

// Note edits set aside before they were saved or cancelled (another cue was shown, the inspector
// closed), by cue. The program keeps one for all inspectors, which come and go with the cue they
// show, so that an edit returns with its cue. Main thread.
class KeptNoteDrafts {
public:
    void keep(const QUuid& cueID, const QString& draft) { m_drafts.insert(cueID, draft); }
    std::optional<QString> draft(const QUuid& cueID) const
    {
        const auto found = m_drafts.constFind(cueID);
        return found == m_drafts.constEnd() ? std::nullopt : std::optional(*found);
    }
    void forget(const QUuid& cueID) { m_drafts.remove(cueID); }

private:
    QHash<QUuid, QString> m_drafts;
};

} // namespace pinwell
