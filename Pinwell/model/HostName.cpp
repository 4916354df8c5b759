#include "Pinwell/model/HostName.h"

#include <QVarLengthArray>
#include <unicode/uidna.h>

namespace pinwell {
namespace {

const UIDNA* uts46()
{
    // Immutable once opened, and ICU allows it to be used from any number of threads at once.
    static const UIDNA* idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* opened = uidna_openUTS46(
            UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE, &status);
        return U_SUCCESS(status) ? opened : nullptr;
    }();
    return idna;
}

std::optional<QString> idnaToUnicode(const QString& host)
{
    const UIDNA* idna = uts46();
    if (!idna || host.size() > std::numeric_limits<int32_t>::max() / 4)
        return std::nullopt;
    const auto* source = reinterpret_cast<const UChar*>(host.utf16());
    QVarLengthArray<UChar, 256> out(host.size() + 16);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        const int32_t length = uidna_nameToUnicode(idna, source, int32_t(host.size()), out.data(),
                                                   int32_t(out.size()), &info, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(length);
            continue;
        }
        if (U_FAILURE(status) || info.errors != 0)
            return std::nullopt;
        return QString(reinterpret_cast<const QChar*>(out.data()), length);
    }
    return std::nullopt;
}

} // namespace

QString canonicalHostName(const QString& host)
{
    if (host.isEmpty() || host.startsWith(u'['))
        return host.toLower();
    return idnaToUnicode(host).value_or(host.toLower());
}

QString hostWithoutWww(QString host)
{
    while (host.startsWith(u"www.") && host.size() > 4)
        host.remove(0, 4);
    return host;
}

} // namespace pinwell
