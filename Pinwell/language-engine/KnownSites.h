#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace pinwell {

// Spoken names of well-known websites and their web domains, and the names written in Arabic,
// Japanese or Chinese script. Built once; lookups use the comparison form of a name.
struct KnownSites {
    struct Site {
        QString name;   // lower case, as typed
        QString domain; // the host, without "www."
    };
    // The eleven groups in order; a name listed twice keeps its first domain.
    static const QList<QList<Site>>& groups();
    // Site name -> aliases in other scripts.
    static const QList<std::pair<QString, QStringList>>& aliases();

    // name -> domain, and alias (comparison form) -> domain.
    static const QHash<QString, QString>& domainsByName();
    static const QHash<QString, QString>& domainsByAlias();
};

} // namespace pinwell
