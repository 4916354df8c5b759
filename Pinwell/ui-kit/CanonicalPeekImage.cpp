#include "Pinwell/ui-kit/CanonicalPeekImage.h"

#include "Pinwell/ui-kit/ProgramResource.h"

#include <QImageReader>

namespace pinwell {

std::optional<QImage> loadCanonicalPeekImage(const QString& root)
{
    const std::optional<QString> path =
        programResource(QStringLiteral("Onboarding"), QStringLiteral("cue-canonical-peek"),
                        QStringLiteral("png"), root);
    if (!path)
        return std::nullopt;
    QImageReader reader(*path, "png");
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace pinwell
