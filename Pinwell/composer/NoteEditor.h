#pragma once

#include <QHash>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <functional>
#include <optional>

namespace pinwell {

// The note field: one or two lines of plain text that grow downwards, Return reported instead of
// inserted. Other parts may lay display-only formats over the text (a gap before a place's
// name, passing colours); those live in the text layout only, so they never change the text,
// never reach the undo history and never announce a text change.
class NoteEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    // Who laid a set of formats down; each owner replaces only its own.
    enum class Decoration { placeGap, placeSweep, completionShimmer };

    // From this length on, text of scripts that read without shaping (Latin, Cyrillic, CJK…)
    // is laid out without it: each key lays the whole paragraph out again, and shaping it
    // would make a key in a long note cost many times one in a short note.
    static constexpr int longNoteCharacters = 1000;

    explicit NoteEditor(QWidget* parent = nullptr);

    // Called when Return or Enter is pressed outside an input method's composition.
    std::function<void()> onReturn;
    // Called on the next turn of the event loop after the editor has taken focus, while it
    // still has it.
    std::function<void()> onEditorFocused;
    // Every key press before the editor (or focus moving on Tab) handles it; true when it was
    // consumed.
    std::function<bool(QKeyEvent*)> onKeyPress;

    QString text() const { return toPlainText(); }
    // Shown while the note is empty, on the leading side of the layout direction (Qt's own
    // placeholder of a plain text editor stays on the left whatever the direction).
    void setPlaceholder(const QString& text);
    QString placeholder() const { return m_placeholder; }
    // Replaces the text when it differs, keeping the caret where it was as far as it can.
    void setText(const QString& text);

    // Whether an input method is composing (its preedit text is shown).
    bool isComposing() const;
    // Whether the caret stands at the end of the text with nothing selected.
    bool caretAtEnd() const;

    // Lays `ranges` (positions in the whole text) over the text for `owner`, replacing what that
    // owner laid before. Formats reaching past the text are cut.
    void setDecoration(Decoration owner, const QList<QTextLayout::FormatRange>& ranges);
    QList<QTextLayout::FormatRange> decoration(Decoration owner) const;
    // The space kept before the first line, on its leading side (a place's icon sits there).
    void setLeadingIndent(int pixels);
    int leadingIndent() const { return m_leadingIndent; }

    // The grey rest of a completion drawn after the caret; empty draws nothing.
    void setGhostSuffix(const QString& suffix);
    QString ghostSuffix() const { return m_ghost; }

    // The rectangle, in viewport coordinates, of the part of [start, start + length) that lies on
    // the line where it starts; none when the range is empty or outside the text.
    std::optional<QRectF> lineRect(int start, int length) const;

    QSize sizeHint() const override;

signals:
    // The editor took or lost the keyboard focus, or a composition began or ended.
    void focusChanged(bool focused);
    void compositionChanged();
    // The text, the caret, the selection or the composition changed.
    void editingChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void applyDecorations();
    void keepGlyphs(int position, int removed, int added);
    void followLength();
    void paintPlaceholder();

    QHash<Decoration, QList<QTextLayout::FormatRange>> m_decorations;
    QList<int> m_decoratedBlocks;
    int m_leadingIndent = 0;
    QString m_ghost;
    QString m_placeholder;
};

} // namespace pinwell
