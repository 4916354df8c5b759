#include "Pinwell/composer/ChecklistEditor.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pinwell {
namespace {

// A step's field: Ctrl+Return saves the checklist, a paste keeps its line breaks.
class ChecklistRowField : public MonochromeTextField {
public:
    using MonochromeTextField::MonochromeTextField;
    std::function<void()> onSave;
    std::function<void(const QString&)> onPasteLines;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (isReturn && event->modifiers().testFlag(Qt::ControlModifier)) {
            event->accept();
            if (onSave)
                onSave();
            return;
        }
        if (event->matches(QKeySequence::Paste) && onPasteLines) {
            const QString text = QApplication::clipboard()->text();
            if (text.contains(QLatin1Char('\n'))) {
                event->accept();
                onPasteLines(text);
                return;
            }
        }
        MonochromeTextField::keyPressEvent(event);
    }
};

} // namespace

ChecklistEditor::ChecklistEditor(LanguageStore& store, NotchViewModel& model, QWidget* parent)
    : QWidget(parent), m_store(store), m_model(model), m_scroll(new QScrollArea(this)),
      m_content(new QWidget), m_rows(new QVBoxLayout(m_content))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    connect(&model, &NotchViewModel::checklistDraftsChanged, this, &ChecklistEditor::followDrafts);
    rebuildRows();
}

QString ChecklistEditor::boundedPaste(const QString& text, int rowCount)
{
    const int room = std::max(1, maximumRows - rowCount + 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= room)
        return text;
    lines = lines.mid(0, room);
    return lines.join(QLatin1Char('\n'));
}

void ChecklistEditor::followDrafts()
{
    if (m_rowIDs != m_model.checklistRowIDs()) {
        rebuildRows();
        return;
    }
    const QStringList& drafts = m_model.checklistDrafts();
    for (int i = 0; i < m_fields.size() && i < drafts.size(); ++i)
        if (m_fields.at(i)->text() != drafts.at(i))
            m_fields.at(i)->setText(drafts.at(i));
}

void ChecklistEditor::rebuildRows()
{
    QUuid focused;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i)->hasFocus())
            focused = m_rowIDs.value(i);
    for (MonochromeTextField* field : std::as_const(m_fields)) {
        field->hide();
        field->deleteLater();
    }
    m_fields.clear();
    m_rowIDs = m_model.checklistRowIDs();
    const QStringList& drafts = m_model.checklistDrafts();
    for (int i = 0; i < m_rowIDs.size(); ++i) {
        const QUuid rowID = m_rowIDs.at(i);
        auto* field = new ChecklistRowField(m_content);
        field->setObjectName(QStringLiteral("checklistRow"));
        MonochromeTextField::applyEditorLook(field);
        pinwellWindowText(field, PinwellTextStyle::body, PinwellPalette::grey950());
        field->setFixedHeight(rowHeight);
        field->setPlaceholderText(m_store.lookup(QStringLiteral("Add a step")));
        field->setAccessibleName(m_store.lookup(QStringLiteral("Checklist step")));
        field->setText(drafts.value(i));
        connect(field, &QLineEdit::textEdited, this,
                [this, rowID](const QString& text) { typed(rowID, text); });
        field->onReturn = [this, rowID] { focusRow(m_model.advanceChecklistRow(rowID)); };
        field->onSave = [this] { m_model.saveChecklistDraft(); };
        field->onPasteLines = [this, rowID, field](const QString& text) {
            QString combined = field->text();
            combined.insert(field->cursorPosition(), text);
            typed(rowID, boundedPaste(combined, int(m_rowIDs.size())));
        };
        field->onEditorFocused = [this] {
            if (m_model.requestInteractionFocus)
                m_model.requestInteractionFocus();
        };
        m_rows->insertWidget(m_rows->count() - 1, field);
        m_fields.append(field);
    }
    const int shown = std::min<int>(int(m_fields.size()), visibleRows);
    m_scroll->setFixedHeight(shown * rowHeight + 2);
    updateGeometry();
    if (!focused.isNull())
        focusRow(focused);
}

void ChecklistEditor::typed(const QUuid& rowID, const QString& text)
{
    focusRow(m_model.setChecklistRowText(text, rowID));
}

void ChecklistEditor::focusRow(const std::optional<QUuid>& rowID)
{
    if (!rowID)
        return;
    if (m_rowIDs != m_model.checklistRowIDs())
        rebuildRows();
    const int index = int(m_rowIDs.indexOf(*rowID));
    if (index < 0 || index >= m_fields.size())
        return;
    MonochromeTextField* field = m_fields.at(index);
    field->setFocus(Qt::OtherFocusReason);
    field->setCursorPosition(int(field->text().size()));
    m_scroll->ensureWidgetVisible(field, 0, 0);
}

} // namespace pinwell
