#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <optional>

class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace pinwell {

class LanguageStore;
class MonochromeTextField;
class NotchViewModel;
struct TextRange;

// The checklist form: one line editor per step, a dot before each, in a column that grows row by
// row up to six and then scrolls; below it "Add step" and the menu of completed checklists of
// this place. Return moves to the next step (adding one after a filled last step), Ctrl+Return
// saves, Escape closes, and a text of several lines (pasted or typed) becomes one step per line,
// at most `maximumRows` in all. The steps live in the controller; the editor keeps only which
// row has the focus.
class ChecklistEditor : public QWidget {
    Q_OBJECT
public:
    // Steps a draft can hold: a paste beyond it keeps its first lines only, so that a pasted
    // document never turns into thousands of editors.
    static constexpr int maximumRows = 100;
    static constexpr int visibleRows = 6;
    static constexpr int rowHeight = 25;
    static constexpr int rowSpacing = 6;

    ChecklistEditor(LanguageStore& store, NotchViewModel& model, QWidget* parent = nullptr);

    QList<MonochromeTextField*> rowFields() const { return m_fields; }
    // What a paste of `text` into the step at `index` hands the draft, cut to the rows left.
    static QString boundedPaste(const QString& text, int rowCount);
    // The rows' viewport height for the rows shown now.
    int viewportHeight() const;
    std::optional<QUuid> focusedRow() const { return m_focusedRow; }
    // The step being written (the first when none is), where the keys belong once the person
    // comes back from elsewhere in the composer; none while there are no steps.
    QWidget* editingField() const;
    // The library menu as it would open now (the caller owns it).
    QMenu* makeLibraryMenu();
    QWidget* addStepButton() const { return m_addStep; }
    QWidget* libraryButton() const { return m_library; }

private:
    void rebuildRows();
    void followDrafts();
    void focusRow(const std::optional<QUuid>& rowID);
    void typed(const QUuid& rowID, const QString& text);
    void applyRowLook(MonochromeTextField* field, int index);
    void enter();
    void updateViewport();
    void revealRow(const QUuid& rowID);

    LanguageStore& m_store;
    NotchViewModel& m_model;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_rows;
    QWidget* m_addStep;
    QWidget* m_library;
    QList<QUuid> m_rowIDs;
    QList<QWidget*> m_rowWidgets;
    QList<MonochromeTextField*> m_fields;
    std::optional<QUuid> m_focusedRow;
};

} // namespace pinwell
