#pragma once

#include <QUuid>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace pinwell {

class LanguageStore;
class MonochromeTextField;
class NotchViewModel;

// One line editor per step of the checklist draft. Return moves to the next step (adding one
// after a filled last step), Ctrl+Return saves, and a pasted text of several lines becomes one
// step per line. The editor grows row by row up to `visibleRows`, then scrolls.
class ChecklistEditor : public QWidget {
    Q_OBJECT
public:
    // Steps a draft can hold: a paste beyond it keeps its first lines only, so that a pasted
    // document never turns into thousands of editors.
    static constexpr int maximumRows = 100;
    static constexpr int visibleRows = 6;
    static constexpr int rowHeight = 28;

    ChecklistEditor(LanguageStore& store, NotchViewModel& model, QWidget* parent = nullptr);

    QList<MonochromeTextField*> rowFields() const { return m_fields; }
    // What a paste of `text` into the step at `index` hands the draft, cut to the rows left.
    static QString boundedPaste(const QString& text, int rowCount);

private:
    void rebuildRows();
    void followDrafts();
    void focusRow(const std::optional<QUuid>& rowID);
    void typed(const QUuid& rowID, const QString& text);

    LanguageStore& m_store;
    NotchViewModel& m_model;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_rows;
    QList<QUuid> m_rowIDs;
    QList<MonochromeTextField*> m_fields;
};

} // namespace pinwell
