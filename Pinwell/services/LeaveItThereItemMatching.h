#pragma once

#include "Pinwell/language-engine/LeaveItThereItemKind.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The pure rules of the named-item lookup: which names a search asks for, which found paths match
// a typed name, and which one of them is meant.
namespace pinwell::item_matching {

// The name comparison of the lookup (the leave-it-there parser's normalisation of names).
using Normalize = std::function<QString(const QString&)>;

// Folder names never searched into, and package extensions whose folders are never entered.
const QSet<QString>& excludedFolderNames();
const QSet<QString>& packageExtensions();

// The case- and diacritic-insensitive form the search compares names in.
QString foldForSearch(const QString& text);

// What a name search asks for. A file matches when its folded name equals one of `names` or
// begins with one of them followed by "."; a folder when its folded name begins with
// `folderPrefix`.
struct NameQuery {
    LeaveItThereItemKind kind = LeaveItThereItemKind::file;
    QStringList names;
    QString folderPrefix;

    bool matches(const QString& foldedName, bool isFolder) const;
    bool operator==(const NameQuery&) const = default;
};

// None for a name with '"', '\', '*' or '/', or without words. Words are split at white space,
// "-" and "_"; a file is asked for under the words joined with " ", "", "-" and "_"; a folder by
// the first three characters of its first word.
std::optional<NameQuery> searchQuery(const QString& name, LeaveItThereItemKind kind);

// The last path component, and for a file also that component without its extension.
QStringList candidateNames(const QString& path, LeaveItThereItemKind kind);
// The normalised name with every white-space, "-" and "_" character removed.
QString compactName(const QString& text, const Normalize& normalize);
// The paths one of whose candidate names equals the typed name once normalised, or else, when
// none does, once compacted.
QStringList matchingPaths(const QStringList& paths, const QString& name, LeaveItThereItemKind kind,
                          const Normalize& normalize);

struct BestPath {
    enum class Kind { none, one, several };
    Kind kind = Kind::none;
    QString path;

    static BestPath none() { return {}; }
    bool operator==(const BestPath&) const = default;
};

// The shallowest path below the home folder, skipping the Library folder, hidden folders, the
// excluded folders and the insides of packages; several at the same smallest depth are
// ambiguous. The order of `paths` does not matter.
BestPath pickBest(const QStringList& paths, const QString& home);

} // namespace pinwell::item_matching
