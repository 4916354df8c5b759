#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/notch-model/NotchModelTypes.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace pinwell {

// The rows of the checklist being written, each with an id that stays with it through edits
// and pastes, so that focus and selections follow the row; the row being edited with the
// selections left in the rows; and the restoration the editor takes once when the checklist
// comes back. While locked (a cue is being written) the editor's changes are refused. Main
// thread only.
class ChecklistDraft : public QObject {
    Q_OBJECT

    Q_PROPERTY(QStringList checklistDrafts READ checklistDrafts WRITE setChecklistDrafts NOTIFY
                   checklistDraftsChanged)
    Q_PROPERTY(double checklistViewportHeight READ checklistViewportHeight WRITE
                   setChecklistViewportHeight NOTIFY checklistViewportHeightChanged)

public:
    explicit ChecklistDraft(QObject* parent = nullptr);
    ~ChecklistDraft() override;

    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    const QStringList& checklistDrafts() const { return m_rows; }
    // Keeps one id per row: ids of rows that stay are kept, rows added get new ones.
    void setChecklistDrafts(const QStringList& rows);
    double checklistViewportHeight() const { return m_viewportHeight; }
    void setChecklistViewportHeight(double value);

    const QList<QUuid>& checklistRowIDs() const { return m_rowIDs; }
    std::optional<int> checklistRowIndex(const QUuid& rowID) const;
    std::optional<QString> checklistRowText(const QUuid& rowID) const;
    // Typed or pasted text; answers the row that takes focus next, or none to stay.
    std::optional<QUuid> setChecklistRowText(const QString& text, const QUuid& rowID);
    // Return in a row: the next row, a new one after a last row with text, or the same row.
    std::optional<QUuid> advanceChecklistRow(const QUuid& rowID);
    void addChecklistRow();
    // Whether any row holds text.
    bool hasText() const;
    // The steps of a saved checklist as rows with new ids.
    void loadChecklistRows(const Continuation& cue);

    const std::optional<QUuid>& checklistEditingRowID() const { return m_editingRowID; }
    void setChecklistEditingRowID(const std::optional<QUuid>& rowID) { m_editingRowID = rowID; }
    const ChecklistSelectionMap& checklistSelections() const { return m_selections; }
    void setChecklistSelection(const QUuid& rowID, const TextRange& range);
    const std::optional<ChecklistRestoration>& pendingChecklistRestoration() const
    {
        return m_pendingRestoration;
    }
    // The restoration, handed out once.
    std::optional<ChecklistRestoration> takePendingChecklistRestoration();
    // The checklist comes back: the row being edited, when it still exists, and its selection
    // wait for the editor.
    void keepEditingForRestoration();
    // Forgets the row being edited, the selections and the restoration.
    void forgetEditing();

signals:
    void checklistDraftsChanged();
    void checklistViewportHeightChanged();

private:
    void syncRowIDs();

    bool m_locked = false;
    QStringList m_rows{QString(), QString()};
    QList<QUuid> m_rowIDs{QUuid::createUuid(), QUuid::createUuid()};
    double m_viewportHeight = 56;
    std::optional<QUuid> m_editingRowID;
    ChecklistSelectionMap m_selections;
    std::optional<ChecklistRestoration> m_pendingRestoration;
};

} // namespace pinwell
