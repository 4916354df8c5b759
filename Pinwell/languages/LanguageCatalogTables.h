#pragma once

#include "Pinwell/languages/LanguageTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace pinwell {

// Language code ("ja", "zh-Hans", ...) -> that language's table. English has no table.
using LanguageCatalogTables = std::map<QString, LanguageTable>;

// The eight codes that have a table, in catalog order.
const QStringList& catalogLanguageCodes();

// Merges one catalog text into `tables`. Rows are separated by line feeds (empty rows are
// ignored); cells by "|", taken exactly as they stand. Cell 0 is the English key and cell k the
// translation for `columns[k - 1]`. A row without exactly one cell per column plus the key is
// skipped. A later row, or a later merge, replaces the translation of a key already present.
void mergeCatalogText(const QString& text, const QStringList& columns,
                      LanguageCatalogTables& tables);

// Reads the catalog text of one language code, or nothing when there is none.
using CatalogSourceReader = std::function<std::optional<QByteArray>(const QString& code)>;

// One table for each of the eight codes, each filled from its own catalog text
// ("English key|translation" rows). A missing text leaves that language's table empty.
LanguageCatalogTables buildLanguageCatalogTables(const CatalogSourceReader& read);

// The built-in catalog texts, compiled in as ":/Translations/<code>.txt".
std::optional<QByteArray> readBuiltInCatalog(const QString& code);

// The English forms of the count keys ("{0} cues" -> "{0, plural, one {# cue} other {# cues}}"),
// compiled in as ":/Translations/en.txt": English shows its texts as the program writes them,
// except for a count, whose words agree with its number. Built once, on first use.
const LanguageTable& englishCountMessages();

// The tables of the built-in catalogs: built once, on first use (whichever thread asks first
// builds them, others wait), and never changed afterwards.
const LanguageCatalogTables& languageCatalogTables();

} // namespace pinwell
