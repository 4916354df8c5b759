/*
 * Splits a stretch of text into graphemes and gives each one a grey level per frame, so that a
 * bright band travels across them. The pacer calls frame until the time is up, the editor is gone
 * or its text differs from the copy taken at construction; finish then removes the colours.
 */
#include "Pinwell/composer/NativeCompletionShimmer.h"

#include "Pinwell/composer/NoteEditor.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QTextBoundaryFinder>
#include <cmath>

namespace pinwell {

QList<std::pair<int, int>> graphemeRanges(const QString& text, int start, int end)
{
    QList<std::pair<int, int>> ranges;
    end = std::min<int>(end, int(text.size()));
    if (start < 0 || start >= end)
        return ranges;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(start);
    int from = start;
    while (from < end) {
        int to = int(finder.toNextBoundary());
        // The finder returns -1 when it has no further boundary, so one step is forced to keep the
        // loop moving.
        if (to <= from)
            to = from + 1;
        ranges.append({from, std::min(to, end) - from});
        from = to;
    }
    return ranges;
}

NativeCompletionShimmer::NativeCompletionShimmer(NoteEditor& editor, int start, int length,
                                                 platform::Clock& clock)
    : m_editor(&editor), m_originalText(editor.text()),
      m_ranges(graphemeRanges(m_originalText, start, start + length)), m_pacer(clock)
{
}

NativeCompletionShimmer::~NativeCompletionShimmer()
{
    finish();
}

double NativeCompletionShimmer::level(int index, int count, double seconds)
{
    // At least 2 is used as the count, so a single character does not divide by zero.
    const double p = double(index) / double(std::max(count, 2) - 1);
    // The centre runs from -0.2 to 1.2, so the band enters and leaves beyond the ends. Halfway it
    // is at 0.5, where the middle character reaches 0.99 and the outer ones stay near 0.6.
    const double c = seconds / duration * 1.4 - 0.2;
    const double g = (p - c) / 0.16;
    return 0.6 + 0.39 * std::exp(-g * g);
}

void NativeCompletionShimmer::start()
{
    if (m_pacer.isRunning() || m_ranges.isEmpty())
        return;
    m_pacer.start([this] { frame(); });
}

void NativeCompletionShimmer::frame()
{
    if (!m_editor || m_editor->text() != m_originalText) {
        finish();
        return;
    }
    const double seconds = m_pacer.elapsedSeconds();
    if (seconds >= duration) {
        finish();
        return;
    }
    QList<QTextLayout::FormatRange> formats;
    const int count = int(m_ranges.size());
    for (int i = 0; i < count; ++i) {
        QTextLayout::FormatRange range;
        range.start = m_ranges[i].first;
        range.length = m_ranges[i].second;
        range.format.setForeground(PinwellPalette::grey(level(i, count, seconds)));
        formats.append(range);
    }
    m_editor->setDecoration(NoteEditor::Decoration::completionShimmer, formats);
}

void NativeCompletionShimmer::finish()
{
    // Makes repeated calls harmless, including the one from the destructor.
    if (!m_pacer.isRunning())
        return;
    m_pacer.stop();
    if (m_editor)
        m_editor->setDecoration(NoteEditor::Decoration::completionShimmer, {});
}

} // namespace pinwell
