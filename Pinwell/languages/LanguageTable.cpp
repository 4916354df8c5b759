#include "Pinwell/languages/LanguageTable.h"

#include <algorithm>

namespace pinwell {

namespace {

const QString argumentSlot = QStringLiteral("{0}");

} // namespace

void LanguageTable::insert(const QString& key, const QString& translation)
{
    const bool isNew = !m_entries.contains(key);
    m_entries.insert(key, translation);
    if (isNew) {
        const QString folded = key.toCaseFolded();
        if (!m_foldedKeys.contains(folded))
            m_foldedKeys.insert(folded, key);
    }
    if (key.contains(argumentSlot))
        insertTemplate(key, translation);
}

void LanguageTable::insertTemplate(const QString& key, const QString& translation)
{
    const QStringList pieces = key.split(argumentSlot);
    if (pieces.size() != 2)
        return;
    Template entry{pieces[0], pieces[1], translation};
    for (Template& existing : m_templates) {
        if (existing.prefix == entry.prefix && existing.suffix == entry.suffix) {
            existing.translation = translation;
            return;
        }
    }
    // Longest first; a new key goes after the keys of its own length.
    const auto position = std::upper_bound(
        m_templates.begin(), m_templates.end(), key.size(), [](qsizetype size, const Template& t) {
            return size > t.prefix.size() + argumentSlot.size() + t.suffix.size();
        });
    m_templates.insert(position, entry);
}

const QString* LanguageTable::find(const QString& key) const
{
    const auto it = m_entries.constFind(key);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

const QString* LanguageTable::findIgnoringCase(const QString& text) const
{
    const auto it = m_foldedKeys.constFind(text.toCaseFolded());
    return it == m_foldedKeys.constEnd() ? nullptr : find(it.value());
}

const QList<LanguageTable::Template>& LanguageTable::templates() const
{
    return m_templates;
}

} // namespace pinwell
