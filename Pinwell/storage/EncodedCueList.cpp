#include "Pinwell/storage/EncodedCueList.h"

namespace pinwell {

namespace {

constexpr QByteArrayView separator(",\n");

} // namespace

void EncodedCueList::reserve(qsizetype cues, qsizetype bytes)
{
    m_starts.reserve(cues);
    m_text.reserve(bytes + cues * separator.size());
}

qsizetype EncodedCueList::endOf(qsizetype index) const
{
    return index + 1 < m_starts.size() ? m_starts[index + 1] - separator.size() : m_text.size();
}

QByteArrayView EncodedCueList::at(qsizetype index) const
{
    return QByteArrayView(m_text).sliced(m_starts[index], endOf(index) - m_starts[index]);
}

void EncodedCueList::append(QByteArrayView cueText)
{
    if (!m_starts.isEmpty())
        m_text += separator;
    m_starts.append(m_text.size());
    m_text += cueText;
}

void EncodedCueList::replace(qsizetype index, QByteArrayView cueText)
{
    const qsizetype start = m_starts[index];
    const qsizetype change = cueText.size() - (endOf(index) - start);
    m_text.replace(start, endOf(index) - start, cueText.toByteArray());
    for (qsizetype i = index + 1; i < m_starts.size(); ++i)
        m_starts[i] += change;
}

void EncodedCueList::removeAt(qsizetype index)
{
    // The cue goes with the separator that joins it to its neighbour.
    const qsizetype start = index > 0 ? endOf(index - 1) : 0;
    const qsizetype end = index > 0 || m_starts.size() == 1 ? endOf(index) : m_starts[1];
    m_text.remove(start, end - start);
    m_starts.removeAt(index);
    for (qsizetype i = index; i < m_starts.size(); ++i)
        m_starts[i] -= end - start;
}

} // namespace pinwell
