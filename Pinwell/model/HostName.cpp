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

using IdnaConversion = int32_t (*)(const UIDNA*, const UChar*, int32_t, UChar*, int32_t, UIDNAInfo*,
                                   UErrorCode*);

std::optional<QString> idnaConverted(const QString& host, IdnaConversion convert)
{
    const UIDNA* idna = uts46();
    if (!idna || host.size() > std::numeric_limits<int32_t>::max() / 4)
        return std::nullopt;
    const auto* source = reinterpret_cast<const UChar*>(host.utf16());
    // An ASCII label of a Unicode one is longer than the letters it stands for.
    QVarLengthArray<UChar, 256> out(2 * host.size() + 16);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        UIDNAInfo info = UIDNA_INFO_INITIALIZER;
        const int32_t length = convert(idna, source, int32_t(host.size()), out.data(),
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
    return idnaConverted(host, uidna_nameToUnicode).value_or(host.toLower());
}

QString asciiHostName(const QString& host)
{
    if (host.isEmpty() || host.startsWith(u'['))
        return host.toLower();
    return idnaConverted(host, uidna_nameToASCII).value_or(host.toLower());
}

QString hostWithoutWww(QString host)
{
    while (host.startsWith(u"www.") && host.size() > 4)
        host.remove(0, 4);
    return host;
}

} // namespace pinwell
