#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace pinwell {

// The JSON text of a list of cues as the cue file holds it, kept in one piece: one cue's text
// after the other with ",\n" between them, which is how the file's list reads. However many cues
// there are, the text is one block of memory; a list of JSON values would take several times
// as much and scatter it in small pieces.
class EncodedCueList {
public:
    // The list read in place in `text`, which holds the cues' texts (views into it) one after
    // another, joined as the file joins them: the text is kept, not copied, until the list
    // changes. Nothing where the texts are not so held.
    static std::optional<EncodedCueList> within(QByteArray text,
                                                const QList<QByteArrayView>& cueTexts);

    qsizetype size() const { return m_starts.size(); }
    bool isEmpty() const { return m_starts.isEmpty(); }
    void reserve(qsizetype cues, qsizetype bytes);

    void append(QByteArrayView cueText);
    void replace(qsizetype index, QByteArrayView cueText);
    void removeAt(qsizetype index);
    QByteArrayView at(qsizetype index) const;

    // Every cue's text, in order, separated as in the file.
    QByteArrayView joined() const
    {
        return QByteArrayView(m_text).sliced(m_begin, m_end - m_begin);
    }

private:
    qsizetype endOf(qsizetype index) const;
    // Makes the text the list's own and nothing else, before a change.
    void own();

    QByteArray m_text;
    qsizetype m_begin = 0; // the list's text in `m_text`
    qsizetype m_end = 0;
    QList<qsizetype> m_starts; // where each cue's text begins in `m_text`
};

} // namespace pinwell
