#include "Pinwell/services/LeaveItThereItemMatching.h"

#include <QRegularExpression>

namespace pinwell::item_matching {

namespace {

QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot <= 0 ? QString() : name.mid(dot + 1).toLower();
}

QStringList wordsOf(const QString& name)
{
    static const QRegularExpression separators(QStringLiteral("[\\s\\-_]+"));
    return name.split(separators, Qt::SkipEmptyParts);
}

} // namespace

const QSet<QString>& excludedFolderNames()
{
    static const QSet<QString> names = {"node_modules", "Pods", "DerivedData",
                                        "__pycache__",  "venv", "site-packages"};
    return names;
}

const QSet<QString>& packageExtensions()
{
    static const QSet<QString> extensions = {
        "app",           "framework", "bundle",       "xcodeproj",  "xcworkspace",
        "photoslibrary", "plugin",    "kext",         "playground", "xcassets",
        "noindex",       "lproj",     "musiclibrary", "tvlibrary",  "sparsebundle"};
    return extensions;
}

QString foldForSearch(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}

bool NameQuery::matches(const QString& foldedName, bool isFolder) const
{
    if (kind == LeaveItThereItemKind::folder)
        return isFolder && foldedName.startsWith(folderPrefix);
    if (isFolder)
        return false;
    for (const QString& name : names) {
        if (foldedName.size() == name.size()
                ? foldedName == name
                : foldedName.startsWith(name) && foldedName.at(name.size()) == '.')
            return true;
    }
    return false;
}

std::optional<NameQuery> searchQuery(const QString& name, LeaveItThereItemKind kind)
{
    if (name.contains('"') || name.contains('\\') || name.contains('*') || name.contains('/'))
        return std::nullopt;
    const QStringList words = wordsOf(name);
    if (words.isEmpty())
        return std::nullopt;
    NameQuery query;
    query.kind = kind;
    if (kind == LeaveItThereItemKind::folder) {
        query.folderPrefix = foldForSearch(words.first().left(3));
        return query;
    }
    for (const QString& separator : {QString(" "), QString(), QString("-"), QString("_")}) {
        const QString variant = foldForSearch(words.join(separator));
        if (!query.names.contains(variant))
            query.names.append(variant);
    }
    return query;
}

QStringList candidateNames(const QString& path, LeaveItThereItemKind kind)
{
    const QString last = path.section('/', -1, -1, QString::SectionSkipEmpty);
    QStringList names{last};
    const qsizetype dot = last.lastIndexOf('.');
    if (kind == LeaveItThereItemKind::file && dot > 0)
        names.append(last.left(dot));
    return names;
}

QString compactName(const QString& text, const Normalize& normalize)
{
    QString compact = normalize(text);
    compact.removeIf([](QChar c) { return c.isSpace() || c == '-' || c == '_'; });
    return compact;
}

QStringList matchingPaths(const QStringList& paths, const QString& name, LeaveItThereItemKind kind,
                          const Normalize& normalize)
{
    const auto keep = [&](const std::function<QString(const QString&)>& form) {
        const QString target = form(name);
        QStringList kept;
        for (const QString& path : paths) {
            const QStringList names = candidateNames(path, kind);
            if (std::any_of(names.begin(), names.end(),
                            [&](const QString& candidate) { return form(candidate) == target; }))
                kept.append(path);
        }
        return kept;
    };
    QStringList kept = keep(normalize);
    if (kept.isEmpty())
        kept = keep([&](const QString& text) { return compactName(text, normalize); });
    return kept;
}

BestPath pickBest(const QStringList& paths, const QString& home)
{
    const QString prefix = home.endsWith('/') ? home : home + '/';
    QStringList unique = paths;
    unique.removeDuplicates();
    std::optional<qsizetype> bestDepth;
    QStringList best;
    for (const QString& path : unique) {
        if (!path.startsWith(prefix))
            continue;
        QStringList components = path.mid(prefix.size()).split('/', Qt::SkipEmptyParts);
        if (components.size() >= 3 && components[0] == "Library" &&
            components[1] == "Mobile Documents" && components[2] == "com~apple~CloudDocs")
            components.remove(0, 3);
        if (components.isEmpty() || components.first() == "Library")
            continue;
        bool skipped = false;
        for (qsizetype i = 0; i < components.size() && !skipped; ++i) {
            const QString& component = components[i];
            skipped =
                component.startsWith('.') || excludedFolderNames().contains(component) ||
                (i + 1 < components.size() && packageExtensions().contains(extensionOf(component)));
        }
        if (skipped)
            continue;
        const qsizetype depth = components.size();
        if (!bestDepth || depth < *bestDepth) {
            bestDepth = depth;
            best = {path};
        } else if (depth == *bestDepth) {
            best.append(path);
        }
    }
    if (best.isEmpty())
        return BestPath::none();
    if (best.size() > 1)
        return {BestPath::Kind::several, {}};
    return {BestPath::Kind::one, best.first()};
}

} // namespace pinwell::item_matching
