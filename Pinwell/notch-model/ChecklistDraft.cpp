#include "ChecklistDraft.h"

#include <algorithm>

namespace pinwell {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringList splitLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    QStringList parts{QString()};
    for (const QChar c : std::as_const(text)) {
        if (isLineBreak(c))
            parts.append(QString());
        else
            parts.last().append(c);
    }
    return parts;
}

} // namespace

ChecklistDraft::ChecklistDraft(QObject* parent) : QObject(parent)
{
}

ChecklistDraft::~ChecklistDraft() = default;

void ChecklistDraft::setChecklistDrafts(const QStringList& rows)
{
    // The row ids follow before the change is announced, so that views reading both agree.
    if (m_rows == rows)
        return;
    m_rows = rows;
    syncRowIDs();
    emit checklistDraftsChanged();
}

void ChecklistDraft::setChecklistViewportHeight(double value)
{
    if (m_viewportHeight == value)
        return;
    m_viewportHeight = value;
    emit checklistViewportHeightChanged();
}

void ChecklistDraft::syncRowIDs()
{
    const qsizetype rows = m_rows.size();
    if (m_rowIDs.size() > rows)
        m_rowIDs.resize(rows);
    while (m_rowIDs.size() < rows)
        m_rowIDs.append(QUuid::createUuid());
}

std::optional<int> ChecklistDraft::checklistRowIndex(const QUuid& rowID) const
{
    const qsizetype index = m_rowIDs.indexOf(rowID);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

std::optional<QString> ChecklistDraft::checklistRowText(const QUuid& rowID) const
{
    const auto index = checklistRowIndex(rowID);
    if (!index || *index >= m_rows.size())
        return std::nullopt;
    return m_rows.at(*index);
}

std::optional<QUuid> ChecklistDraft::setChecklistRowText(const QString& text, const QUuid& rowID)
{
    const auto index = checklistRowIndex(rowID);
    if (m_locked || !index || *index >= m_rows.size())
        return std::nullopt;
    const QStringList parts = splitLines(text);
    QStringList rows = m_rows;
    if (parts.size() < 2) {
        rows[*index] = text;
        setChecklistDrafts(rows);
        return std::nullopt;
    }
    if (parts.size() == 2 && parts.at(1).isEmpty()) {
        rows[*index] = parts.at(0);
        setChecklistDrafts(rows);
        return advanceChecklistRow(rowID);
    }
    QList<QUuid> newIDs;
    for (qsizetype i = 1; i < parts.size(); ++i)
        newIDs.append(QUuid::createUuid());
    for (qsizetype i = 0; i < newIDs.size(); ++i)
        m_rowIDs.insert(*index + 1 + i, newIDs.at(i));
    rows[*index] = parts.at(0);
    for (qsizetype i = 1; i < parts.size(); ++i)
        rows.insert(*index + i, parts.at(i));
    setChecklistDrafts(rows);
    return newIDs.last();
}

std::optional<QUuid> ChecklistDraft::advanceChecklistRow(const QUuid& rowID)
{
    const auto index = checklistRowIndex(rowID);
    if (m_locked || !index || *index >= m_rows.size())
        return std::nullopt;
    if (*index + 1 < m_rows.size())
        return m_rowIDs.value(*index + 1);
    if (m_rows.at(*index).trimmed().isEmpty())
        return rowID;
    addChecklistRow();
    return m_rowIDs.last();
}

void ChecklistDraft::addChecklistRow()
{
    if (m_locked)
        return;
    setChecklistDrafts(m_rows + QStringList{QString()});
}

bool ChecklistDraft::hasText() const
{
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const QString& row) { return !row.isEmpty(); });
}

void ChecklistDraft::loadChecklistRows(const Continuation& cue)
{
    QStringList rows;
    m_rowIDs.clear();
    for (const ChecklistItem& item : cue.payload.as<ContinuationPayload::Checklist>()->items) {
        rows.append(item.text);
        m_rowIDs.append(QUuid::createUuid());
    }
    setChecklistDrafts(rows);
}

void ChecklistDraft::setChecklistSelection(const QUuid& rowID, const TextRange& range)
{
    m_selections.insert(rowID, range);
}

std::optional<ChecklistRestoration> ChecklistDraft::takePendingChecklistRestoration()
{
    return std::exchange(m_pendingRestoration, std::nullopt);
}

void ChecklistDraft::keepEditingForRestoration()
{
    if (!m_editingRowID || !m_rowIDs.contains(*m_editingRowID))
        return;
    const auto selection = m_selections.constFind(*m_editingRowID);
    m_pendingRestoration = ChecklistRestoration{
        *m_editingRowID,
        selection == m_selections.constEnd() ? std::nullopt : std::optional<TextRange>(*selection)};
}

void ChecklistDraft::forgetEditing()
{
    m_editingRowID.reset();
    m_selections.clear();
    m_pendingRestoration.reset();
}

} // namespace pinwell
