#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <functional>

namespace pinwell {

class DashboardCueList;
class LanguageStore;
class LinkPreviews;
struct Continuation;

// The shown cues as one list model, read by the grid and by the table. It holds no copy of the
// cues: rows are read from the dashboard's list, and the model resets when that list changes.
// Screen readers read each item's text from `Qt::AccessibleTextRole`, and what choosing it does
// from `Qt::AccessibleDescriptionRole`.
class CueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { CueIDRole = Qt::UserRole + 1 };
    // How items are read aloud: as cards (kind, site, status) or as rows (kind, title, place,
    // status, date).
    enum class Reading { card, row };

    CueListModel(const DashboardCueList& list, const LinkPreviews& previews,
                 const LanguageStore& language, std::function<QDateTime()> now,
                 QObject* parent = nullptr);

    void setReading(Reading reading);
    const Continuation& cue(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString accessibleText(int row) const;
    QString accessibleHint(int row) const;

    const DashboardCueList& m_list;
    const LinkPreviews& m_previews;
    const LanguageStore& m_language;
    std::function<QDateTime()> m_now;
    Reading m_reading = Reading::card;
};

} // namespace pinwell
