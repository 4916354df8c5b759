#pragma once

#include <QString>

namespace pinwell {

struct PinwellContext;

// The text by which the context engine tells whether the place in front changed: the Framer
// project, the document, the file manager folder with its selection, the browser page (or its
// title), or the application with its window title and address, whichever applies first.
QString changeDetectionKey(const PinwellContext& place);

} // namespace pinwell
