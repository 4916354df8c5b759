/*
 * Edits a checklist draft as a scrolling column of one-line fields, with a toolbar below for
 * adding a step or reusing a saved checklist. The model's ChecklistDraft owns the texts, row IDs,
 * selections and edited row; the fields mirror it. Typed text goes through typed to the model,
 * which answers with the row to focus, and draft changes return through followDrafts, which
 * patches the fields or calls rebuildRows when the row IDs differ. The lists m_rowIDs,
 * m_rowWidgets and m_fields run in parallel and are refilled together by rebuildRows. Focus set
 * from code passes through focusRow, which first brings the rows up to date.
 */
#include "Pinwell/composer/ChecklistEditor.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellArrowCursorRegion.h"
#include "Pinwell/ui-kit/PinwellMenuStyle.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pinwell {
namespace {

// The distance from the top of one row to the top of the next. A column of n rows is n * rowPitch
// - rowSpacing tall, as no gap follows the last one.
constexpr int rowPitch = ChecklistEditor::rowHeight + ChecklistEditor::rowSpacing;
// A lookup key, translated where it is used: in the tooltip of the add button and in each field's
// accessible description.
const QString stepHint = QStringLiteral("Enter adds a step · Ctrl+Enter saves");

// A step's editor. Return advances, Ctrl+Return saves, Escape cancels, and text with line
// breaks (pasted, or committed by an input method) is handed over whole; while an input method
// composes, every key keeps its ordinary meaning so the composition is never disturbed.
class ChecklistRowField : public MonochromeTextField {
public:
    using MonochromeTextField::MonochromeTextField;
    // Callbacks set by rebuildRows; an empty one is skipped. onReturn and onEditorFocused, set
    // there as well, are inherited from the base class.
    std::function<void()> onSave;
    std::function<void()> onCancel;
    std::function<void(const QString&)> onLines; // the row's whole new text
    std::function<void(bool)> onFocus;

    bool isComposing() const { return m_composing; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Goes straight to QLineEdit, past the key handling of MonochromeTextField as well.
        if (m_composing)
            return QLineEdit::keyPressEvent(event);
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Tested before the base class sees the key, so that saving does not also advance to the
        // next step. Return without Ctrl falls through to the base class below.
        if (isReturn && event->modifiers().testFlag(Qt::ControlModifier)) {
            event->accept();
            if (onSave)
                onSave();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            if (onCancel)
                onCancel();
            return;
        }
        // Only text with a line break is taken over here; a one-line paste, or a paste into a
        // read-only field, is left to the base class.
        if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
            const QString text = QApplication::clipboard()->text();
            if (text.contains(QLatin1Char('\n'))) {
                event->accept();
                insertLines(text);
                return;
            }
        }
        MonochromeTextField::keyPressEvent(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        // Updated before the base class handles the event: a commit changes the text there, and
        // the textChanged handler asks isComposing to decide whether the change counts as typing.
        m_composing = !event->preeditString().isEmpty();
        if (!m_composing && event->commitString().contains(QLatin1Char('\n')) && !isReadOnly()) {
            // Ends the composition without inserting, then hands the lines over.
            QInputMethodEvent clear;
            MonochromeTextField::inputMethodEvent(&clear);
            event->accept();
            insertLines(event->commitString());
            return;
        }
        MonochromeTextField::inputMethodEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        MonochromeTextField::focusInEvent(event);
        if (onFocus)
            onFocus(true);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        MonochromeTextField::focusOutEvent(event);
        if (onFocus)
            onFocus(false);
    }

private:
    // Replaces the selection (or inserts at the caret) with `text` and hands the whole over.
    void insertLines(const QString& text)
    {
        // Works on a copy; the field changes only when the model's answer comes back. With "milk"
        // selected in "buy milk" (start 4, length 4), pasting "tea", a line break and "jam" hands
        // over "buy tea", a line break and "jam".
        QString whole = this->text();
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = hasSelectedText() ? int(selectedText().size()) : 0;
        if (start < 0 || start + length > whole.size())
            return;
        whole.replace(start, length, text);
        if (onLines)
            onLines(whole);
    }

    bool m_composing = false;
};

// The dot before a step.
class StepBullet : public QWidget {
public:
    // The 3-pixel dot drawn at (5.5, 11) has its centre at (7, 12.5), the middle of this 14 by 25
    // box. A change of size must move the dot too.
    explicit StepBullet(QWidget* parent) : QWidget(parent) { setFixedSize(14, 25); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PinwellPalette::grey540());
        painter.drawEllipse(QRectF(5.5, 11, 3, 3));
    }
};

// A toolbar text button: an optional glyph and a grey label.
class ToolbarButton : public QAbstractButton {
public:
    ToolbarButton(std::optional<Hugeicon> icon, QString text, QWidget* parent)
        : QAbstractButton(parent), m_icon(icon)
    {
        setText(std::move(text));
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(22);
    }
    QSize sizeHint() const override
    {
        // A glyph of 12 and a gap of 5 make the 17 pixels that paintEvent takes off the text. A
        // label 40 wide gives 59 with a glyph and 42 without.
        const int iconPart = m_icon ? 12 + 5 : 0;
        return {iconPart + fontMetrics().horizontalAdvance(text()) + 2, 22};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Disabled is tested first, so it wins over pressed.
        painter.setOpacity(!isEnabled() ? 0.42 : isDown() ? 0.84 : 1.0);
        const QColor colour = PinwellPalette::grey600();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        QRect textRect = rect();
        if (m_icon) {
            // The glyph sits on the leading side: at x = 0, or in a right-to-left button 59 wide
            // at x = 47.
            const QRectF glyphRect(rtl ? width() - 12 : 0, (height() - 12) / 2.0, 12, 12);
            if (const auto glyph = image(*m_icon))
                glyph->paint(painter, glyphRect, colour);
            textRect = rtl ? rect().adjusted(0, 0, -17, 0) : rect().adjusted(17, 0, 0, 0);
        }
        painter.setPen(colour);
        painter.setFont(font());
        drawOwnDirectionText(painter, textRect, Qt::AlignLeading | Qt::AlignVCenter, text(),
                             layoutDirection());
    }

private:
    std::optional<Hugeicon> m_icon;
};

// The font of a step: the system font for Japanese, Chinese and Arabic (the interface or the
// text), Inter otherwise; 12 pixels.
QFont stepFont(const LanguageStore& store, const QString& text)
{
    static const QRegularExpression wideScripts(
        QStringLiteral("[\\p{Arabic}\\p{Han}\\p{Hiragana}\\p{Katakana}]"));
    // Keeps the language part alone: "ja_JP" becomes "ja".
    const QString language = store.locale().name().section(QLatin1Char('_'), 0, 0);
    // A single character of these scripts is enough to switch the whole field, so one step never
    // mixes the two fonts by this choice.
    const bool system = language == QStringLiteral("ja") || language == QStringLiteral("zh") ||
                        language == QStringLiteral("ar") || text.contains(wideScripts);
    QFont font =
        system ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(bundledFontFamily);
    // Set for both fonts, because the system font brings a size of its own.
    font.setPixelSize(12);
    return font;
}

} // namespace

ChecklistEditor::ChecklistEditor(LanguageStore& store, NotchViewModel& model, QWidget* parent)
    : QWidget(parent), m_store(store), m_model(model), m_scroll(new QScrollArea(this)),
      m_content(new QWidget), m_rows(new QVBoxLayout(m_content))
{
    // Set on the editor itself so that its child widgets and layouts inherit the direction.
    setLayoutDirection(store.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the column, which was created without a parent.
    m_scroll->setWidget(m_content);
    // Taken by the scroll area, the column would fill its background: the rows lie on the pill.
    m_content->setAutoFillBackground(false);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(rowSpacing);
    // Keeps the rows at the top when the viewport is taller than they are. It must stay the last
    // item, because rebuildRows inserts each row just before it.
    m_rows->addStretch(1);

    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(0, 0, 0, 0);
    auto* addStep =
        new ToolbarButton(Hugeicon::add, store.lookup(QStringLiteral("Add step")), this);
    addStep->setObjectName(QStringLiteral("addStep"));
    setPlainToolTip(addStep, store.lookup(stepHint));
    pinwellWindowText(addStep, PinwellTextStyle::metadata, PinwellPalette::grey600(), std::nullopt,
                      store);
    // The last row is focused whether or not the model added one. focusRow builds the new row
    // first if it has no widget yet.
    connect(addStep, &QAbstractButton::clicked, this, [this] {
        m_model.checklist().addChecklistRow();
        if (!m_model.checklist().checklistRowIDs().isEmpty())
            focusRow(m_model.checklist().checklistRowIDs().last());
    });
    m_addStep = addStep;
    auto* library = new ToolbarButton(std::nullopt,
                                      store.lookup(QStringLiteral("Use a saved checklist")), this);
    library->setObjectName(QStringLiteral("savedChecklists"));
    library->setAccessibleName(store.lookup(QStringLiteral("Use a saved checklist")));
    pinwellWindowText(library, PinwellTextStyle::metadata, PinwellPalette::grey600(), std::nullopt,
                      store);
    // Built anew for each click, so the entries and their enabled state are current; the menu
    // deletes itself on closing.
    connect(library, &QAbstractButton::clicked, this, [this, library] {
        QMenu* menu = makeLibraryMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(library->mapToGlobal(QPoint(0, library->height())));
    });
    m_library = library;
    toolbar->addWidget(addStep);
    toolbar->addSpacing(12);
    toolbar->addStretch(1);
    toolbar->addWidget(library);
    auto* toolbarRow = new QWidget(this);
    toolbarRow->setLayout(toolbar);
    PinwellArrowCursorRegion::placeBehind(toolbarRow);
    column->addWidget(toolbarRow);
    // Takes the spare height, so the toolbar stays right under the rows.
    column->addStretch(1);

    // The tooltip tells why the menu entries are grey, which depends on the draft being empty;
    // hence it follows each draft change.
    auto followLibrary = [this, library] {
        setPlainToolTip(
            library,
            m_store.lookup(
                m_model.isDraftEmpty()
                    ? QStringLiteral("Completed checklists for this place")
                    : QStringLiteral(
                          "Save or clear your current draft before using this checklist again.")));
    };
    connect(&model.checklist(), &ChecklistDraft::checklistDraftsChanged, this, followLibrary);
    connect(&model.checklist(), &ChecklistDraft::checklistDraftsChanged, this,
            &ChecklistEditor::followDrafts);
    connect(&model.checklist(), &ChecklistDraft::checklistViewportHeightChanged, this,
            &ChecklistEditor::updateViewport);
    // The fields become read-only instead of disabled, since disabling a focused field would take
    // its focus away. Rows built during a save get the same state in rebuildRows.
    connect(&model.saving(), &SaveStatus::isSavingChanged, this, [this] {
        for (MonochromeTextField* field : std::as_const(m_fields))
            field->setReadOnly(m_model.saving().isSaving());
        m_addStep->setEnabled(!m_model.saving().isSaving());
        m_library->setEnabled(!m_model.saving().isSaving());
    });
    // May run while the user is typing; enter then leaves the focus alone unless a restoration is
    // pending.
    connect(&model.captureResolution(), &CaptureResolution::isResolvingCaptureContextChanged, this,
            &ChecklistEditor::enter);
    followLibrary();
    rebuildRows();
    QPointer<ChecklistEditor> self(this);
    // Queued, because the editor is still under construction: by a later turn of the event loop
    // the caller can have placed it in its window. The guarded pointer covers an editor destroyed
    // before then.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->enter();
        },
        Qt::QueuedConnection);
}

QString ChecklistEditor::boundedPaste(const QString& text, int rowCount)
{
    // The extra 1 is there because the first line replaces the row's own text. Were the maximum 10
    // with 8 rows present, room would be 3: one line for the row itself and two new rows, 10 in
    // all. A full checklist still keeps the first line.
    const int room = std::max(1, maximumRows - rowCount + 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() <= room)
        return text;
    lines = lines.mid(0, room);
    return lines.join(QLatin1Char('\n'));
}

int ChecklistEditor::viewportHeight() const
{
    const int rows = int(m_model.checklist().checklistDrafts().size());
    // Three rows need three row heights and two gaps. Rows beyond visibleRows are reached by
    // scrolling, and an empty draft still takes the height of one row.
    const int natural = rows == 0 ? rowHeight : std::min(rows, visibleRows) * rowPitch - rowSpacing;
    return std::min(natural, int(m_model.checklist().checklistViewportHeight()));
}

void ChecklistEditor::updateViewport()
{
    // The model's limit may be smaller than a row; the scroll area still keeps room for one.
    m_scroll->setFixedHeight(std::max(viewportHeight(), rowHeight));
    updateGeometry();
    // A lower viewport can push the focused row out of sight, so it is scrolled back.
    if (m_focusedRow)
        revealRow(*m_focusedRow);
}

void ChecklistEditor::revealRow(const QUuid& rowID)
{
    const int index = int(m_rowIDs.indexOf(rowID));
    if (index < 0 || index >= m_rowWidgets.size())
        return;
    // Rows added a moment ago have no place yet: laying them out now grows the column (and the
    // scroll range with it), so that the row is scrolled to where it will stand.
    m_rows->activate();
    // Margins of 0 scroll no further than is needed to show the row.
    m_scroll->ensureWidgetVisible(m_rowWidgets.at(index), 0, 0);
}

void ChecklistEditor::followDrafts()
{
    // The ID lists differ when rows were added, removed or reordered. Otherwise the widgets are
    // kept, and with them the focus, the caret and a running composition.
    if (m_rowIDs != m_model.checklist().checklistRowIDs()) {
        rebuildRows();
        return;
    }
    const QStringList& drafts = m_model.checklist().checklistDrafts();
    for (int i = 0; i < m_fields.size() && i < drafts.size(); ++i) {
        // The cast holds because rebuildRows alone fills m_fields, and with this type only.
        // Another kind of field there would break it.
        auto* field = static_cast<ChecklistRowField*>(m_fields.at(i));
        // setText moves the caret to the end, so it is called only for a real difference. Text the
        // user has just typed already equals the draft and keeps its caret. A composing field is
        // left alone, as new text would end the composition.
        if (field->text() != drafts.at(i) && !field->isComposing())
            field->setText(drafts.at(i));
        // Runs even when the text was not replaced: typing the first Arabic letter, for example,
        // changes the font, and typing into an empty row removes its prompt.
        applyRowLook(field, i);
    }
}

void ChecklistEditor::applyRowLook(MonochromeTextField* field, int index)
{
    const QFont font = stepFont(m_store, field->text());
    // Skips the relayout that setting a font would cause on each key press.
    if (field->font() != font)
        field->setFont(font);
    field->setPlaceholderText(field->text().isEmpty()
                                  ? m_store.lookup(index == 0 ? QStringLiteral("Add a step")
                                                              : QStringLiteral("Add another"))
                                  : QString());
}

void ChecklistEditor::rebuildRows()
{
    // This can run inside a signal of one of these very fields, through typed and focusRow.
    // Deleting the rows at once would destroy a field whose handler is still running, so they are
    // hidden now and deleted later.
    for (QWidget* row : std::as_const(m_rowWidgets)) {
        row->hide();
        row->deleteLater();
    }
    m_rowWidgets.clear();
    m_fields.clear();
    // Stored before the new rows are made, so that focusRow, called at the end, finds the lists
    // equal and does not start another rebuild.
    m_rowIDs = m_model.checklist().checklistRowIDs();
    const QStringList& drafts = m_model.checklist().checklistDrafts();
    const bool rtl = m_store.isRightToLeft();
    for (int i = 0; i < m_rowIDs.size(); ++i) {
        // The handlers below capture the ID and not the index, because an index shifts when rows
        // are added or removed above.
        const QUuid rowID = m_rowIDs.at(i);
        auto* row = new QWidget(m_content);
        row->setFixedHeight(rowHeight);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(9);
        line->addWidget(new StepBullet(row));
        auto* field = new ChecklistRowField(m_store, row);
        field->setObjectName(QStringLiteral("checklistRow"));
        MonochromeTextField::applyEditorLook(field);
        setForegroundColor(field, PinwellPalette::grey950());
        MonochromeTextField::applyEditorLook(field);
        field->setFixedHeight(rowHeight);
        // Absolute: the field would otherwise mirror the side again for text (or a prompt)
        // that runs right to left itself.
        field->setAlignment(rtl ? Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter
                                : Qt::AlignVCenter);
        field->setAccessibleName(m_store.lookup(QStringLiteral("Checklist step")));
        field->setAccessibleDescription(m_store.lookup(stepHint));
        // Filled before textChanged is connected, so showing the draft is not taken for typing.
        field->setText(drafts.value(i));
        field->setReadOnly(m_model.saving().isSaving());
        applyRowLook(field, i);
        // Every change of the text counts, also one made through the accessibility bus; the
        // model's own text shown again is no typing.
        connect(field, &QLineEdit::textChanged, this, [this, rowID, field](const QString& text) {
            const ChecklistDraft& checklist = m_model.checklist();
            // Looked up at the time of the change, since the row may have moved since this handler
            // was connected.
            const qsizetype row = checklist.checklistRowIDs().indexOf(rowID);
            // When followDrafts writes a draft into the field, the two texts are equal here and
            // the change stops, which keeps model and field from calling each other in a loop.
            if (!field->isComposing() && text != checklist.checklistDrafts().value(row))
                typed(rowID, text);
        });
        connect(field, &QLineEdit::selectionChanged, this, [this, rowID, field] {
            // Only the focused field reports, so text set from code elsewhere does not overwrite
            // the place saved for a row.
            if (!field->hasFocus() || field->isComposing())
                return;
            // selectionStart is -1 without a selection, so the caret stands in. Selecting "bread"
            // in "milk bread" stores {5, 5}.
            const int start =
                field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
            m_model.checklist().setChecklistSelection(rowID, {start, field->selectedText().size()});
        });
        // Covers caret moves that change no selection, such as an arrow key, for which
        // selectionChanged is not emitted.
        connect(field, &QLineEdit::cursorPositionChanged, this, [this, rowID, field] {
            if (field->hasFocus() && !field->isComposing() && !field->hasSelectedText())
                m_model.checklist().setChecklistSelection(rowID, {field->cursorPosition(), 0});
        });
        // The model decides which row comes next and may add it; focusRow then builds it before
        // giving it the focus.
        field->onReturn = [this, rowID, field] {
            if (!field->isReadOnly() && !field->isComposing())
                focusRow(m_model.checklist().advanceChecklistRow(rowID));
        };
        // The field is read-only while a save runs, so a second Ctrl+Enter starts no other save.
        field->onSave = [this, field] {
            if (!field->isReadOnly())
                m_model.saveChecklistDraft();
        };
        field->onCancel = [this] { m_model.dismiss(); };
        // The rows are counted when the lines arrive, not when the row was built, so the limit
        // fits the present checklist.
        field->onLines = [this, rowID](const QString& text) {
            typed(rowID, boundedPaste(text, int(m_rowIDs.size())));
        };
        field->onFocus = [this, rowID](bool focused) {
            if (focused) {
                m_focusedRow = rowID;
                m_model.checklist().setChecklistEditingRowID(rowID);
            } else if (m_focusedRow == rowID) {
                m_focusedRow.reset();
            }
        };
        field->onEditorFocused = [this] { m_model.panel().requestInteractionFocus(); };
        line->addWidget(field, 1);
        // The stretch is the last item: the first row goes to index 0, the second to index 1.
        m_rows->insertWidget(m_rows->count() - 1, row);
        // Shown now, not on a later turn as the layout would: the row is laid out, focused and
        // scrolled to at once.
        row->show();
        m_rowWidgets.append(row);
        m_fields.append(field);
    }
    // The column is as tall as its rows at once, so that the scroll range already reaches a row
    // that was just added.
    m_content->setMinimumHeight(std::max(int(m_rowIDs.size()) * rowPitch - rowSpacing, 0));
    // Must follow the loop: it may scroll to the focused row, which needs the filled lists.
    updateViewport();
    if (m_focusedRow)
        focusRow(m_focusedRow);
}

void ChecklistEditor::typed(const QUuid& rowID, const QString& text)
{
    // Text with line breaks may come back as several rows, so the row to focus can be another than
    // the one typed in.
    focusRow(m_model.checklist().setChecklistRowText(text, rowID));
}

void ChecklistEditor::focusRow(const std::optional<QUuid>& rowID)
{
    // Nothing happens without an ID, for a row the model no longer has, or while the panel is not
    // expanded.
    if (!rowID || !m_model.checklist().checklistRowIDs().contains(*rowID) ||
        m_model.displayState() != NotchDisplayState::expanded)
        return;
    // The model can be ahead of the widgets, as after adding a step. The rebuild may focus the old
    // row first; the code below then moves on to the requested one.
    if (m_rowIDs != m_model.checklist().checklistRowIDs())
        rebuildRows();
    const int index = int(m_rowIDs.indexOf(*rowID));
    if (index < 0 || index >= m_fields.size())
        return;
    // Set before setFocus: the field losing focus clears m_focusedRow only if it still names that
    // field's own row, so the new value survives.
    m_focusedRow = rowID;
    m_model.checklist().setChecklistEditingRowID(rowID);
    MonochromeTextField* field = m_fields.at(index);
    field->setFocus(Qt::OtherFocusReason);
    // A saved selection is used only if it still fits: {5, 5} needs at least 10 characters.
    // Otherwise the caret goes to the end.
    const auto saved = m_model.checklist().checklistSelections().constFind(*rowID);
    if (saved != m_model.checklist().checklistSelections().cend() &&
        saved->location + saved->length <= field->text().size())
        field->setSelection(int(saved->location), int(saved->length));
    else
        field->setCursorPosition(int(field->text().size()));
    revealRow(*rowID);
}

QWidget* ChecklistEditor::editingField() const
{
    const auto& editing = m_model.checklist().checklistEditingRowID();
    const qsizetype index = editing ? m_rowIDs.indexOf(*editing) : -1;
    if (index >= 0 && index < m_fields.size())
        return m_fields.at(index);
    // Falls back to the first field, or to null when there are no rows.
    return m_fields.value(0);
}

void ChecklistEditor::enter()
{
    // Fetched before the focus test, because a pending restoration overrides a row that already
    // has the focus.
    const std::optional<ChecklistRestoration> restoration =
        m_model.checklist().takePendingChecklistRestoration();
    if (m_focusedRow && !restoration)
        return;
    // The model can refuse, and then the focus stays where it is.
    if (!m_model.beginEnteringNote())
        return;
    if (restoration) {
        // Stored first, because focusRow reads the selection from the model.
        if (restoration->selection)
            m_model.checklist().setChecklistSelection(restoration->rowID, *restoration->selection);
        focusRow(restoration->rowID);
        return;
    }
    // The edited row's ID stays in the model when its field loses focus, so coming back returns to
    // that step; the first row is the fallback.
    const auto& editing = m_model.checklist().checklistEditingRowID();
    if (editing && m_model.checklist().checklistRowIDs().contains(*editing))
        focusRow(editing);
    else if (!m_model.checklist().checklistRowIDs().isEmpty())
        focusRow(m_model.checklist().checklistRowIDs().first());
}

QMenu* ChecklistEditor::makeLibraryMenu()
{
    auto* menu = new QMenu(this);
    applyPinwellMenuStyle(menu, m_store);
    menu->setToolTipsVisible(true);
    const bool draftEmpty = m_model.isDraftEmpty();
    // Explains at the top of the menu why the checklists below it are grey.
    if (!draftEmpty)
        menu->addAction(m_store.lookup(QStringLiteral(
                            "Save or clear your current draft before using this checklist again.")))
            ->setEnabled(false);
    const QList<Continuation> cues = m_model.reusableChecklists();
    for (const Continuation& cue : cues) {
        const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>();
        if (!checklist)
            continue;
        QStringList items;
        for (const ChecklistItem& item : checklist->items)
            items.append(item.text);
        // The first step, cut to 80 characters, serves as the title; the tooltip lists the steps
        // in full.
        QString title = items.isEmpty() ? QString() : items.first().left(80);
        // A step's text is shown as written: "&" is not a mnemonic, the tooltip is plain.
        QAction* action = menu->addAction(plainMenuText(title));
        action->setToolTip(plainToolTip(items.join(QLatin1Char('\n'))));
        // A checklist is also grey while the model counts its cue as busy.
        action->setEnabled(draftEmpty && !m_model.cues().busyContinuationIDs().contains(cue.id));
        // Copied, as the list of cues is gone when the action is triggered.
        const QUuid cueID = cue.id;
        connect(action, &QAction::triggered, this, [this, cueID] {
            // If the model declines the reuse, the focus is left untouched.
            if (m_model.reuseChecklist(cueID) && !m_model.checklist().checklistRowIDs().isEmpty())
                focusRow(m_model.checklist().checklistRowIDs().first());
        });
    }
    if (cues.isEmpty())
        menu->addAction(m_store.lookup(m_model.checklistLibraryStatus()))->setEnabled(false);
    menu->addSeparator();
    connect(menu->addAction(m_store.lookup(QStringLiteral("Open all checklists"))),
            &QAction::triggered, this, [this] {
                m_model.dismiss();
                m_model.windowRequests().requestOpenChecklistLibrary();
            });
    return menu;
}

} // namespace pinwell
