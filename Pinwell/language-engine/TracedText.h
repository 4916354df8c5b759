#pragma once

#include <QList>
#include <QString>

namespace pinwell {

// A span of UTF-16 units [start, end) of a text.
struct TextSpan {
    qsizetype start = 0;
    qsizetype end = 0;

    bool isEmpty() const { return end <= start; }
    bool operator==(const TextSpan&) const = default;
};

// Typed text rewritten step by step that still knows, for each UTF-16 unit of the rewritten
// text, which span of the typed text it stands for: so a phrase read in the rewritten text can
// be found again where the person typed it. Text put in place of a span stands, all of it, for
// that whole span; text added where nothing was replaced stands for nothing.
class TracedText {
public:
    TracedText() = default;
    explicit TracedText(const QString& typed);

    const QString& text() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    bool contains(const QString& part) const { return m_text.contains(part); }

    // The span of the typed text that text()[from, to) stands for: from the first typed unit any
    // of them stands for to the last. Empty, at the place it was added, when none stands for any.
    TextSpan origin(qsizetype from, qsizetype to) const;

    // Every occurrence of `before` replaced by `after`, left to right, as QString::replace does.
    TracedText replaced(const QString& before, const QString& after) const;
    // The full Unicode lower-case mapping, each unit standing for the character it came from.
    TracedText lowercased() const;
    // Without the white space at both ends.
    TracedText trimmed() const;

    // Builds a rewritten text from kept pieces of another and replacements.
    class Builder {
    public:
        explicit Builder(const TracedText& source) : m_source(source) {}
        void keep(qsizetype from, qsizetype to);
        void put(const QString& replacement, qsizetype from, qsizetype to);
        TracedText take();

    private:
        const TracedText& m_source;
        QString m_text;
        QList<TextSpan> m_origins;
    };

private:
    qsizetype addedAt(qsizetype position) const;

    QString m_text;
    QList<TextSpan> m_origins; // one per unit of m_text
};

} // namespace pinwell
