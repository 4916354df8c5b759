#pragma once

#include "Pinwell/context/CancellationToken.h"
#include "Pinwell/model/DocumentContext.h"

#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// Reads the document shown in a process's focused window.
class DocumentContextReading {
public:
    virtual ~DocumentContextReading() = default;
    virtual QCoro::Task<std::optional<DocumentContext>>
    readFocusedDocument(qint32 processIdentifier, CancellationToken token = {}) = 0;
};

} // namespace pinwell
