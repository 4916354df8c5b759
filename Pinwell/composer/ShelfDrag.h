#pragma once

#include "Pinwell/model/FileAttachment.h"
#include "Pinwell/services/VerifiedPreviewLease.h"

#include <QList>
#include <QMimeData>
#include <Qt>
#include <functional>
#include <memory>
#include <vector>

class QDrag;
class QWidget;

namespace pinwell {

// Dragging shelf items out as real file URLs. Every dragged file is proved to be the shelved
// one first, and stays leased until the drag has ended; one file that fails stops the whole drag.
// The drag carries copies of the items, so nothing that happens to the shelf meanwhile (a drop
// back onto it included) touches the drag under way.
class ShelfDrag {
public:
    using Leases = std::vector<std::unique_ptr<VerifiedPreviewLease>>;
    // Runs the platform's drag; the default is `QDrag::exec` with the copy action alone.
    using Runner = std::function<Qt::DropAction(QDrag&)>;

    // Leases for every item, in order, or the sentence (English) of the first failure; leases
    // made before a failure are released.
    static platform::Result<Leases, QString> lease(const QList<FileAttachment>& items,
                                                   const platform::FileBookmarks& files);
    // The file URLs of the leased files, in order, as text/uri-list.
    static std::unique_ptr<QMimeData> mimeData(const Leases& leases);
    // The drag image: each file's type icon, 48 points, fanned out 4 points apart.
    static QPixmap fan(const Leases& leases, qreal devicePixelRatio);

    static Qt::DropAction exec(QDrag& drag);
};

} // namespace pinwell
