#pragma once

#include "Pinwell/languages/LanguageCatalogTables.h"

#include "support/TestSupport.h"

namespace pinwell::test {

// A few catalog rows per language, enough to exercise every step of the lookup.
const LanguageCatalogTables& fixtureCatalogTables();

} // namespace pinwell::test
