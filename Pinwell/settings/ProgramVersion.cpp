#include "Pinwell/settings/ProgramVersion.h"

namespace pinwell {

namespace {

QString orUnavailable(const char* recorded)
{
    const QString text = QString::fromUtf8(recorded);
    return text.isEmpty() ? QStringLiteral("Unavailable") : text;
}

} // namespace

ProgramVersion ProgramVersion::current()
{
    return {orUnavailable(PINWELL_VERSION), orUnavailable(PINWELL_BUILD_NUMBER)};
}

} // namespace pinwell
