#pragma once

#include <QList>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace pinwell::platform {

// The desktop's file manager.
class FileManager {
public:
    virtual ~FileManager() = default;
    // Shows the items selected in their folders. True when the file manager accepted the
    // request; false when there is none or it did not answer in time. Main thread.
    virtual QCoro::Task<bool> showItems(const QList<QUrl>& items) = 0;
};

} // namespace pinwell::platform
