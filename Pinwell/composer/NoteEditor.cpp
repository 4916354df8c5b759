/*
 * Extends a plain text editor with colour overlays, a grey continuation after the text, a
 * placeholder and callbacks for keys and focus. Text, caret, selection and composition changes all
 * end in editingChanged, the one signal that followers need. Overlays are kept per owner in
 * document positions and written into each paragraph's layout, while the continuation and the
 * placeholder exist only in painting. Key presses go to onKeyPress first, then to the base class,
 * which leads to keyPressEvent.
 */
#include "Pinwell/composer/NoteEditor.h"

#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

namespace pinwell {
namespace {

// Marks the formats this editor laid over its text, so that those of an input method stay.
constexpr int decorationMarker = QTextFormat::UserProperty + 0x5057;
constexpr int fieldHeight = 54;

// The marker property tells this editor's formats from others in the same layout, so they can be
// replaced alone.
bool isDecoration(const QTextLayout::FormatRange& range)
{
    return range.format.hasProperty(decorationMarker);
}

} // namespace

NoteEditor::NoteEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    MonochromeTextField::applyEditorLook(this);
    // Each paragraph keeps its shaped glyphs once laid out: the caret, the ghost text and every
    // repaint then use them, where Qt would shape the whole paragraph again for each, so that a
    // key in a long note costs one layout of its paragraph.
    connect(document(), &QTextDocument::contentsChange, this, &NoteEditor::keepGlyphs);
    // The first, empty paragraph existed before the connection was made, so it is handled by hand.
    keepGlyphs(0, 0, document()->characterCount());
    // Connected ahead of editingChanged, so listeners measuring the text find the font already
    // adjusted.
    connect(this, &QPlainTextEdit::textChanged, this, &NoteEditor::followLength);
    connect(this, &QPlainTextEdit::textChanged, this, &NoteEditor::editingChanged);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &NoteEditor::editingChanged);
    connect(this, &QPlainTextEdit::selectionChanged, this, &NoteEditor::editingChanged);
    connect(this, &NoteEditor::compositionChanged, this, &NoteEditor::editingChanged);
}

// Before the changed paragraphs are laid out again.
void NoteEditor::keepGlyphs(int position, int, int added)
{
    // A position past the end gives an invalid block, which no block in the loop equals, so the
    // loop then runs to the end of the document.
    const QTextBlock last = document()->findBlock(position + added);
    for (QTextBlock block = document()->findBlock(position); block.isValid();
         block = block.next()) {
        if (QTextLayout* layout = block.layout())
            layout->setCacheEnabled(true);
        if (block == last)
            break;
    }
}

void NoteEditor::followLength()
{
    const bool longNote = document()->characterCount() > longNoteCharacters;
    QFont shown = font();
    const int strategy = longNote ? shown.styleStrategy() | QFont::PreferNoShaping
                                  : shown.styleStrategy() & ~QFont::PreferNoShaping;
    // Setting the font raises a font change event, which calls this method again; the unchanged
    // strategy ends that second call.
    if (strategy == shown.styleStrategy())
        return;
    shown.setStyleStrategy(QFont::StyleStrategy(strategy));
    setFont(shown);
}

QSize NoteEditor::sizeHint() const
{
    return {200, fieldHeight};
}

void NoteEditor::setText(const QString& text)
{
    // Replacing the text resets the undo history, so equal text is left alone.
    if (toPlainText() == text)
        return;
    const int caret = textCursor().position();
    setPlainText(text);
    QTextCursor cursor = textCursor();
    // The caret keeps its position if the new text is long enough: from 10 it moves to 4 in a text
    // of 4 characters.
    cursor.setPosition(std::min<int>(caret, int(text.size())));
    setTextCursor(cursor);
}

void NoteEditor::setPlaceholder(const QString& text)
{
    m_placeholder = text;
    viewport()->update();
}

bool NoteEditor::isComposing() const
{
    // Text being composed lives in the layout of the caret's paragraph and is not yet part of the
    // document.
    const QTextLayout* layout = textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

bool NoteEditor::caretAtEnd() const
{
    const QTextCursor cursor = textCursor();
    // The count includes the closing paragraph separator: a note of 5 characters counts 6, and its
    // last caret position is 5.
    return !cursor.hasSelection() && cursor.position() == document()->characterCount() - 1;
}

void NoteEditor::setDecoration(Decoration owner, const QList<QTextLayout::FormatRange>& ranges)
{
    // Clearing an owner that has nothing set would only cost a pass over the paragraphs.
    if (ranges.isEmpty() && !m_decorations.contains(owner))
        return;
    if (ranges.isEmpty())
        m_decorations.remove(owner);
    else
        m_decorations.insert(owner, ranges);
    applyDecorations();
}

QList<QTextLayout::FormatRange> NoteEditor::decoration(Decoration owner) const
{
    return m_decorations.value(owner);
}

void NoteEditor::applyDecorations()
{
    // Display formats only: the layout of each block is told what to draw differently and is
    // laid out again; the document's text, formats and undo history stay as they are.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        QList<QTextLayout::FormatRange> formats = layout->formats();
        const bool hadOwn = std::any_of(formats.cbegin(), formats.cend(), isDecoration);
        formats.removeIf(isDecoration);
        const int start = block.position();
        // The block's length includes its separator, which is left out here.
        const int end = start + block.length() - 1;
        bool addsOwn = false;
        for (const auto& ranges : std::as_const(m_decorations)) {
            for (QTextLayout::FormatRange range : ranges) {
                // Cuts the range to this paragraph and makes it relative to it. For a paragraph
                // from 10 to 15, a range at 8 of length 4 becomes start 0, length 2; a range
                // spanning several paragraphs leaves a piece in each.
                const int from = std::max(range.start, start);
                const int to = std::min(range.start + range.length, end);
                if (to <= from)
                    continue;
                range.start = from - start;
                range.length = to - from;
                range.format.setProperty(decorationMarker, true);
                formats.append(range);
                addsOwn = true;
            }
        }
        // Untouched paragraphs are not laid out again. One that has just lost its formats must be,
        // or the old colours would stay.
        if (!hadOwn && !addsOwn)
            continue;
        layout->setFormats(formats);
        document()->markContentsDirty(block.position(), block.length());
    }
    viewport()->update();
}

void NoteEditor::setLeadingIndent(int pixels)
{
    if (m_leadingIndent == pixels)
        return;
    m_leadingIndent = pixels;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The viewport narrows on the side where reading starts, so the first line and all others move
    // in together.
    setViewportMargins(rtl ? 0 : pixels, 0, rtl ? pixels : 0, 0);
}

void NoteEditor::setGhostSuffix(const QString& suffix)
{
    if (m_ghost == suffix)
        return;
    m_ghost = suffix;
    viewport()->update();
}

std::optional<QRectF> NoteEditor::lineRect(int start, int length) const
{
    // The range must be non-empty and lie within the text, not counting the final separator.
    if (length <= 0 || start < 0 || start + length > document()->characterCount() - 1)
        return std::nullopt;
    const QTextBlock block = document()->findBlock(start);
    // Asking for the block's geometry lays it out again when a decoration invalidated it.
    const QPointF origin = blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return std::nullopt;
    const int offset = start - block.position();
    const QTextLine line = layout->lineForTextPosition(offset);
    if (!line.isValid())
        return std::nullopt;
    const int lineEnd = line.textStart() + line.textLength();
    // Only the part on the line where the range starts is measured: offset 10 with length 8 on a
    // line ending at 14 stops at 14.
    const int end = std::min(offset + length, lineEnd);
    const qreal left = line.cursorToX(offset);
    const qreal right = line.cursorToX(end);
    // In right-to-left text the end lies left of the start, hence the minimum and the absolute
    // width.
    return QRectF(std::min(left, right), line.y(), std::abs(right - left), line.height())
        .translated(origin);
}

bool NoteEditor::event(QEvent* event)
{
    // Ahead of the widget's own handling, where Tab would move the focus on.
    if (event->type() == QEvent::KeyPress && onKeyPress &&
        onKeyPress(static_cast<QKeyEvent*>(event)))
        return true;
    // A font set from outside may carry another shaping strategy, so the choice for the note's
    // length is made again.
    if (event->type() == QEvent::FontChange)
        followLength();
    return QPlainTextEdit::event(event);
}

void NoteEditor::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While composing, Return goes on to the base class. Otherwise it is consumed and inserts no
    // line break, even without a callback.
    if (isReturn && !isComposing()) {
        event->accept();
        if (onReturn)
            onReturn();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NoteEditor::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    emit focusChanged(true);
    // By the time the queued call runs, the editor may have lost focus or been destroyed, so both
    // are checked, as is the callback.
    QPointer<NoteEditor> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->hasFocus() && self->onEditorFocused)
                self->onEditorFocused();
        },
        Qt::QueuedConnection);
}

void NoteEditor::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit focusChanged(false);
}

void NoteEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // The base class stores the composed text first, so listeners that ask isComposing get the new
    // state.
    QPlainTextEdit::inputMethodEvent(event);
    emit compositionChanged();
}

void NoteEditor::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    paintPlaceholder();
    if (m_ghost.isEmpty())
        return;
    // The rest is laid out after the last paragraph as that paragraph is laid out, so it
    // continues exactly at the caret and wraps as typed text would; only the rest is drawn.
    const QTextBlock block = document()->lastBlock();
    const QTextLayout* shown = block.layout();
    if (!shown || shown->lineCount() == 0)
        return;
    const QString text = block.text();
    QTextLayout ghost(text + m_ghost, font());
    // Sharing the paragraph's text option keeps wrapping and direction the same as in the shown
    // text.
    ghost.setTextOption(shown->textOption());
    QList<QTextLayout::FormatRange> formats = shown->formats();
    QTextLayout::FormatRange hidden;
    hidden.start = 0;
    hidden.length = int(text.size());
    hidden.format.setForeground(Qt::transparent);
    QTextLayout::FormatRange rest;
    rest.start = int(text.size());
    rest.length = int(m_ghost.size());
    rest.format.setForeground(PinwellPalette::grey(0.42));
    // Appended after the copied formats, so the transparent foreground wins over any colours laid
    // on the typed text.
    formats.append(hidden);
    formats.append(rest);
    ghost.setFormats(formats);
    const QTextLine first = shown->lineAt(0);
    ghost.beginLayout();
    // Lines start at the shown paragraph's own position and width and are stacked by height, so
    // breaks fall where the editor would put them.
    qreal y = first.y();
    for (QTextLine line = ghost.createLine(); line.isValid(); line = ghost.createLine()) {
        line.setLineWidth(first.width());
        line.setPosition(QPointF(first.x(), y));
        y += line.height();
    }
    ghost.endLayout();
    QPainter painter(viewport());
    // The content offset takes scrolling into account, placing the layout over the paragraph it
    // continues.
    const QPointF origin = blockBoundingGeometry(block).translated(contentOffset()).topLeft();
    ghost.draw(&painter, origin);
}

void NoteEditor::paintPlaceholder()
{
    // The document is still empty during a first composition, so that case is checked separately
    // to keep the placeholder from showing through the composed text.
    if (m_placeholder.isEmpty() || !document()->isEmpty() || isComposing())
        return;
    QPainter painter(viewport());
    painter.setLayoutDirection(layoutDirection());
    painter.setPen(palette().placeholderText().color());
    painter.setFont(font());
    painter.drawText(QRectF(viewport()->rect()), Qt::AlignTop | Qt::AlignLeading | Qt::TextWordWrap,
                     m_placeholder);
}

} // namespace pinwell
