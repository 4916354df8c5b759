#pragma once

#include <QString>

namespace pinwell {

// The one form a host name takes in keys, exclusions and comparisons, so that the same site
// written in its Unicode form ("münchen.de") and in its ASCII form ("xn--mnchen-3ya.de") is one
// site: IDNA (UTS #46, nontransitional) to Unicode, which also lower-cases. A host that IDNA
// refuses (a stray "%", a label that starts with "-", a broken "xn--" label) is only lower-cased,
// and an IP literal in brackets likewise. Takes and gives the host decoded (no percent-escapes).
QString canonicalHostName(const QString& host);

// The ASCII form of a host (IDNA, UTS #46, nontransitional), lower case: "xn--mnchen-3ya.de" for
// "münchen.de" and for "XN--MNCHEN-3YA.de" alike; a host that is ASCII already is only
// lower-cased. A host that IDNA refuses, and an IP literal in brackets, are only lower-cased.
QString asciiHostName(const QString& host);

// The host without its leading "www." labels, as long as something remains after them, so that
// "www.www.example" and "www.example" give what "example" gives, and "www." stays a host.
QString hostWithoutWww(QString host);

} // namespace pinwell
