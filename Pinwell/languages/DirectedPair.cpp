#include "Pinwell/languages/DirectedPair.h"

namespace pinwell {

QString directedPair(const QString& before, const QString& after, bool rightToLeft)
{
    const QChar firstStrongIsolate(0x2068);
    const QChar popDirectionalIsolate(0x2069);
    const QString arrow = rightToLeft ? QStringLiteral(" \u2190 ") : QStringLiteral(" \u2192 ");
    return firstStrongIsolate + before + popDirectionalIsolate + arrow + firstStrongIsolate +
           after + popDirectionalIsolate;
}

} // namespace pinwell
