#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/ChecklistItem.h"

#include <QListView>
#include <functional>
#include <vector>

namespace pinwell {

class ChecklistStepModel;

// The steps of a checklist, painted as one list however long it grows: each row is the step's
// mark (a tick when complete, a small dot otherwise) and its text, wrapped onto as many lines as
// it needs and struck through when complete or skipped; a skipped step ends in " — Not needed
// this time". A click anywhere on a row (or Space or Return on the current one) toggles the
// step; the context menu offers "Skip this step" or "Include this step". The list takes its
// whole height and leaves scrolling to the page around it. Text is drawn as written.
class ChecklistStepList : public QListView {
    Q_OBJECT
public:
    struct Spacing {
        int label = 9; // between the mark and the text
        int row = 9;   // between two rows
    };

    ChecklistStepList(LanguageStore& language, Spacing spacing, QWidget* parent = nullptr);
    ~ChecklistStepList() override;

    void setItems(const QList<ChecklistItem>& items);
    const QList<ChecklistItem>& items() const;
    // The accessibility hint of every row ("Toggles this checklist item", or none).
    void setHint(const QString& hint);

    std::function<void(const QUuid& itemID)> onToggle;
    std::function<void(const QUuid& itemID)> onToggleSkipped;

    // What a row shows.
    QString shownText(int row) const;
    bool isStruckThrough(int row) const;
    // "Not needed this time", "Complete" or "Not complete", translated.
    QString accessibleValue(int row) const;
    // The menu a right click on `row` opens (shown without a nested event loop).
    QMenu* openContextMenu(int row, const QPoint& globalPos);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // A row's height at the list's width, the gap below it included.
    int rowHeight(int row) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const std::vector<int>& heightsAt(int width) const;
    void contentChanged();

    LanguageStore& m_language;
    Spacing m_spacing;
    ChecklistStepModel* m_model;
    mutable int m_heightsWidth = -1;
    mutable std::vector<int> m_heights;
};

} // namespace pinwell
