#pragma once

#include "Pinwell/ui-kit/TemplateImage.h"

#include <QHash>
#include <functional>
#include <optional>

namespace pinwell {

// The notch composer's own glyphs (drawn from its 24 x 24 SVG texts).
enum class ComposerGlyph {
    command,
    waiting,
    later,
    fileMode,
    checklist,
    dashboard,
    attach,
    place,
    document,
    bookmark,
    folder,
    spreadsheet,
    image,
    note,
    previous,
    next,
};

// The dashboard's layout glyphs.
enum class DashboardGlyph { grid, rows, table, sidebar };

// A process-wide table from a glyph key to its template image. The part that owns the glyphs
// installs a builder; the table is built from it once, on the first read after that, and then
// only read. A glyph whose drawing does not decode has no entry; reads before any builder is
// installed find nothing. Main thread only.
template <typename Key> class GlyphImageTable {
public:
    using Builder = std::function<QHash<Key, TemplateImage>()>;

    void installBuilder(Builder builder)
    {
        m_builder = std::move(builder);
        m_built.reset();
    }

    std::optional<TemplateImage> image(Key key)
    {
        if (!m_built && m_builder)
            m_built = m_builder();
        if (!m_built)
            return std::nullopt;
        const auto it = m_built->constFind(key);
        if (it == m_built->constEnd())
            return std::nullopt;
        return *it;
    }

private:
    Builder m_builder;
    std::optional<QHash<Key, TemplateImage>> m_built;
};

GlyphImageTable<ComposerGlyph>& composerGlyphImages();
GlyphImageTable<DashboardGlyph>& dashboardGlyphImages();

} // namespace pinwell
