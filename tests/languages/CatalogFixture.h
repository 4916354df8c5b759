#pragma once

#include "Pinwell/languages/LanguageCatalogTables.h"

#include "support/TestSupport.h"

namespace pinwell::test {

// A few catalog rows per language, enough to exercise every step of the lookup.
const LanguageCatalogTables& fixtureCatalogTables();

// The non-empty lines of a UTF-8 text file (a catalog, the key list, the notes); none when it
// cannot be read.
QStringList textLines(const QString& path);

// Every English key of a language's catalog: the shared keys, and for Arabic its own few.
QStringList catalogKeys(const QString& code);

} // namespace pinwell::test
