/*
 * Answers views' questions about the shown cues by looking them up in the dashboard's list at the
 * moment of asking. A row number therefore means something only until that list changes. A change
 * in which cues are visible resets the model, while a change within the cues or in their link
 * previews just announces the rows as changed. Titles and ids stay the same for cards and rows;
 * the reading style alters the spoken texts alone.
 */
#include "Pinwell/dashboard/CueListModel.h"

#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/details/CueAttachmentSourceBadge.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/LinkPreviews.h"

namespace pinwell {

// The list, the previews and the language store are kept by reference, so they must outlive the
// model.
CueListModel::CueListModel(const DashboardCueList& list, const LinkPreviews& previews,
                           const LanguageStore& language, std::function<QDateTime()> now,
                           QObject* parent)
    : QAbstractListModel(parent), m_list(list), m_previews(previews), m_language(language),
      m_now(std::move(now))
{
    // Nothing happens between the two calls because there are no stored rows to replace; views
    // drop their indexes and read again.
    const auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    const auto redraw = [this] {
        // With no rows the last index would be row -1, which is invalid, so an empty list
        // announces nothing.
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    };
    connect(&list, &DashboardCueList::visibleCuesChanged, this, reset);
    // A cue changed elsewhere (done, set aside, ticked, edited) keeps its row: the row is drawn
    // again with what it now holds.
    connect(&list, &DashboardCueList::sourceCuesChanged, this, redraw);
    connect(&previews, &LinkPreviews::linkPreviewsChanged, this, redraw);
}

void CueListModel::setReading(Reading reading)
{
    if (m_reading == reading)
        return;
    m_reading = reading;
    // Naming the two spoken roles spares views from treating titles as changed.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1),
                         {Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole});
}

const Continuation& CueListModel::cue(int row) const
{
    // The row is not checked here: `data` does so beforehand, and other callers must pass a row
    // below `rowCount()`.
    return m_list.visibleCue(row);
}

int CueListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, being an item itself, has no children.
    return parent.isValid() ? 0 : int(m_list.visibleCount());
}

QVariant CueListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return rowTitleText(cue(index.row()), m_previews.linkPreview(cue(index.row())), m_language);
    case Qt::AccessibleTextRole:
        return accessibleText(index.row());
    case Qt::AccessibleDescriptionRole:
        return accessibleHint(index.row());
    case CueIDRole:
        return cue(index.row()).id;
    default:
        return {};
    }
}

QString CueListModel::accessibleHint(int row) const
{
    // What choosing the item does; a card first names where its content comes from (its
    // source badge).
    const Continuation& shown = cue(row);
    const QString hint = m_language.lookup(m_list.recoveryDeletedAt(shown.id)
                                               ? QStringLiteral("Preview")
                                               : QStringLiteral("Opens the full cue in Details"));
    if (m_reading == Reading::row)
        return hint;
    const QString source = attachmentSourceLabel(shown, m_previews.linkPreview(shown), m_language);
    // Without a source the hint stands alone, so the text does not open with a stray full stop.
    return source.isEmpty() ? hint : source + QStringLiteral(". ") + hint;
}

QString CueListModel::accessibleText(int row) const
{
    const Continuation& shown = cue(row);
    const std::optional<QDateTime> deletedAt = m_list.recoveryDeletedAt(shown.id);
    // Read once, so that the status and the date are judged at the same moment.
    const QDateTime now = m_now();
    const QString kind = m_language.lookup(kindWord(shown.type()));
    const QString status = deletedAt ? m_language.lookup(QStringLiteral("Deleted"))
                                     : m_language.lookup(cueStatusText(shown, now).title);
    const auto preview = m_previews.linkPreview(shown);
    const QString separator = QStringLiteral(", ");
    if (m_reading == Reading::card)
        return kind + separator + cardSourceText(shown, preview, m_language) + separator + status;
    return QStringList{kind, rowTitleText(shown, preview, m_language),
                       rowPlaceText(shown, m_language), status,
                       cueDateText(shown, deletedAt, now, m_list.timeZone(), m_language)}
        .join(separator);
}

} // namespace pinwell
