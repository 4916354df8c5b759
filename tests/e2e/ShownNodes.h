#pragma once

#include "support/e2e/AtspiClient.h"
#include "support/e2e/Waiting.h"

#include <QRegularExpression>
#include <QStringList>

namespace pinwell::e2e {

// The first element with that role and name that is on screen now, waiting for it.
inline std::optional<AtspiNode> waitShowing(const AtspiNode& application, const QString& role,
                                            const QString& name,
                                            std::chrono::milliseconds deadline = defaultWait)
{
    std::optional<AtspiNode> found;
    waitUntil(
        [&] {
            for (const AtspiNode& node : application.findAll(role, name))
                if (node.has(AtspiState::showing)) {
                    found = node;
                    return true;
                }
            return false;
        },
        deadline);
    return found;
}

// Where `node` is once it stops moving (a pill grows to its full size first).
inline std::optional<QRect> settledExtents(const AtspiNode& node)
{
    std::optional<QRect> extents;
    waitUntil([&] {
        const std::optional<QRect> previous = extents;
        extents = node.screenExtents();
        return extents && !extents->isEmpty() && extents == previous;
    });
    return extents;
}

// The elements under `root` whose name or description reads as markup ("<p …>", "&lt;"):
// assistive technology would read the markup aloud. Each is given by its role and name and the
// text that reads so.
inline QStringList markedUpTexts(const AtspiNode& root)
{
    static const QRegularExpression markup(
        QStringLiteral(R"(<\s*/?\s*[A-Za-z][^>]*>|&(?:lt|gt|amp|quot|apos|#[0-9]+);)"));
    QStringList found;
    for (const AtspiNode& node : root.findAll(QString()))
        for (const QString& text : {node.name(), node.description()})
            if (markup.match(text).hasMatch())
                found.append(node.describe() + QStringLiteral(": ") + text);
    return found;
}

} // namespace pinwell::e2e
