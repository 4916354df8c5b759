#pragma once

#include <QDateTime>
#include <QString>

namespace pinwell {

class LanguageStore;

// How wide the table draws its dates. Every row gets the same width: the frame of its form (52
// points compact, the date column otherwise), widened to the longest date the chosen language
// writes there, so that no date is cut short and the status glyphs and texts before the dates
// line up from row to row. The longest date is worked out once per language.
class CueDateColumn {
public:
    static constexpr double compactFrame = 52;
    // In the compact form the title keeps at least this much room beside a long date.
    static constexpr double compactTitleRoom = 96;

    // The dates' width in a table `tableWidth` wide; in the compact form never so wide that the
    // title keeps less than `compactTitleRoom`, where a longer date is shortened.
    double width(double tableWidth, bool deleted, const LanguageStore& language,
                 const QDateTime& now) const;

    // The longest of the texts a row's date can read in `language`: how long ago a cue was
    // saved (every unit, singular, dual and its largest count), or the deletion date (every
    // month, with wide days).
    static QString longestDate(bool deleted, const LanguageStore& language, const QDateTime& now);

private:
    double widest(bool deleted, const LanguageStore& language, const QDateTime& now) const;

    mutable QString m_language;
    mutable double m_widest[2] = {-1, -1};
};

} // namespace pinwell
