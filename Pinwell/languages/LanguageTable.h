#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace pinwell {

// One language's translations, keyed by the English text. Besides the exact keys it keeps an
// index of case-folded keys and the keys that hold "{0}", longest first, so that lookups that
// miss the exact key do not walk the whole table. Indexes are kept up to date on every insert,
// so a finished table is only ever read and may be shared between threads.
class LanguageTable {
public:
    // A key containing "{0}" once, split around it.
    struct Template {
        QString prefix;
        QString suffix;
        QString translation;
    };

    // A later translation of the same key replaces the earlier one.
    void insert(const QString& key, const QString& translation);

    const QString* find(const QString& key) const;
    // The translation of a key that equals `text` ignoring letter case. When several keys differ
    // only in case, the one inserted first is taken.
    const QString* findIgnoringCase(const QString& text) const;
    // Keys of the form prefix{0}suffix, longest key first; equal lengths in insertion order.
    const QList<Template>& templates() const;

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QHash<QString, QString>& entries() const { return m_entries; }

private:
    void insertTemplate(const QString& key, const QString& translation);

    QHash<QString, QString> m_entries;
    QHash<QString, QString> m_foldedKeys; // case-folded key -> first key inserted with that fold
    QList<Template> m_templates;
};

} // namespace pinwell
