#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace pinwell {

// The JSON text of a list of cues as the cue file holds it, kept in one piece: one cue's text
// after the other with ",\n" between them, which is how the file's list reads. However many cues
// there are, the text is one block of memory; a list of JSON values would take several times
// as much and scatter it in small pieces.
class EncodedCueList {
public:
    qsizetype size() const { return m_starts.size(); }
    bool isEmpty() const { return m_starts.isEmpty(); }
    void reserve(qsizetype cues, qsizetype bytes);

    void append(QByteArrayView cueText);
    void replace(qsizetype index, QByteArrayView cueText);
    void removeAt(qsizetype index);
    QByteArrayView at(qsizetype index) const;

    // Every cue's text, in order, separated as in the file.
    const QByteArray& joined() const { return m_text; }

private:
    qsizetype endOf(qsizetype index) const;

    QByteArray m_text;
    QList<qsizetype> m_starts; // where each cue's text begins in `m_text`
};

} // namespace pinwell
