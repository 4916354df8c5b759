#pragma once

#include "Pinwell/ui-kit/TemplateImage.h"

#include <QHash>
#include <QStyledItemDelegate>

namespace pinwell {

class LanguageStore;

// Paints one row of the cue history from HistoryListModel's roles: the type glyph, the summary
// over the place, the status at the trailing edge, and a divider under the row. Every text is
// drawn as plain text. Mirrored in a right-to-left layout.
class HistoryRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int verticalPadding = 9;
    static constexpr int spacing = 10;
    static constexpr int iconFrame = 16;

    explicit HistoryRowDelegate(const LanguageStore& language, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const LanguageStore& m_language;
    QHash<int, std::optional<TemplateImage>> m_glyphs; // by AttachmentType
};

} // namespace pinwell
