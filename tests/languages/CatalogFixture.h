#pragma once

#include "Pinwell/languages/LanguageCatalogTables.h"

#include "support/TestSupport.h"

namespace pinwell::test {

// A few catalog rows per language, enough to exercise every step of the lookup.
const LanguageCatalogTables& fixtureCatalogTables();

// The non-empty lines of a UTF-8 text file (a catalog, the key list, the notes); none when it
// cannot be read.
QStringList textLines(const QString& path);

} // namespace pinwell::test
