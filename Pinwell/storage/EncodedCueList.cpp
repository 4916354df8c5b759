#include "Pinwell/storage/EncodedCueList.h"

namespace pinwell {

namespace {

constexpr QByteArrayView separator(",\n");

} // namespace

std::optional<EncodedCueList> EncodedCueList::within(QByteArray text,
                                                     const QList<QByteArrayView>& cueTexts)
{
    EncodedCueList list;
    if (cueTexts.isEmpty())
        return list;
    const char* base = text.constData();
    const auto offsetOf = [&](const char* at) { return qsizetype(at - base); };
    list.m_starts.reserve(cueTexts.size());
    for (qsizetype i = 0; i < cueTexts.size(); ++i) {
        const QByteArrayView cue = cueTexts[i];
        if (cue.data() < base || offsetOf(cue.data()) + cue.size() > text.size())
            return std::nullopt;
        if (i > 0 && (offsetOf(cue.data()) != list.m_end + separator.size() ||
                      QByteArrayView(text).sliced(list.m_end, separator.size()) != separator))
            return std::nullopt;
        list.m_starts.append(offsetOf(cue.data()));
        list.m_end = offsetOf(cue.data()) + cue.size();
    }
    list.m_begin = list.m_starts.first();
    list.m_text = std::move(text);
    return list;
}

void EncodedCueList::reserve(qsizetype cues, qsizetype bytes)
{
    own();
    m_starts.reserve(cues);
    m_text.reserve(bytes + cues * separator.size());
}

void EncodedCueList::own()
{
    if (m_begin == 0 && m_end == m_text.size())
        return;
    m_text = m_text.sliced(m_begin, m_end - m_begin);
    for (qsizetype& start : m_starts)
        start -= m_begin;
    m_begin = 0;
    m_end = m_text.size();
}

qsizetype EncodedCueList::endOf(qsizetype index) const
{
    return index + 1 < m_starts.size() ? m_starts[index + 1] - separator.size() : m_end;
}

QByteArrayView EncodedCueList::at(qsizetype index) const
{
    return QByteArrayView(m_text).sliced(m_starts[index], endOf(index) - m_starts[index]);
}

void EncodedCueList::append(QByteArrayView cueText)
{
    own();
    if (!m_starts.isEmpty())
        m_text += separator;
    m_starts.append(m_text.size());
    m_text += cueText;
    m_end = m_text.size();
}

void EncodedCueList::replace(qsizetype index, QByteArrayView cueText)
{
    own();
    const qsizetype start = m_starts[index];
    const qsizetype change = cueText.size() - (endOf(index) - start);
    m_text.replace(start, endOf(index) - start, cueText.toByteArray());
    for (qsizetype i = index + 1; i < m_starts.size(); ++i)
        m_starts[i] += change;
    m_end = m_text.size();
}

void EncodedCueList::removeAt(qsizetype index)
{
    own();
    // The cue goes with the separator that joins it to its neighbour.
    const qsizetype start = index > 0 ? endOf(index - 1) : 0;
    const qsizetype end = index > 0 || m_starts.size() == 1 ? endOf(index) : m_starts[1];
    m_text.remove(start, end - start);
    m_starts.removeAt(index);
    for (qsizetype i = index; i < m_starts.size(); ++i)
        m_starts[i] -= end - start;
    m_end = m_text.size();
}

} // namespace pinwell
