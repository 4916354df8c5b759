#pragma once

#include "Pinwell/languages/LanguageCatalogTables.h"

#include <ostream>

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace pinwell::test {

// A few catalog rows per language, enough to exercise every step of the lookup.
const LanguageCatalogTables& fixtureCatalogTables();

} // namespace pinwell::test
