#pragma once

#include "Pinwell/dashboard/DashboardPresentation.h"

#include <QWidget>
#include <functional>

namespace pinwell {

class LanguageStore;
class PresentationSegment;

// The header's two-segment control between the grid ("Grid") and the table ("List").
class PresentationPicker : public QWidget {
    Q_OBJECT
public:
    PresentationPicker(const LanguageStore& language,
                       std::function<void(DashboardPresentation)> choose,
                       QWidget* parent = nullptr);
    // The segments are labelled again only when the selection changes, or on relabel().
    void setSelection(DashboardPresentation selection);
    void relabel();

    // A segment's width for its English text: the looked-up text measured in the window font,
    // rounded up, plus 16, and never below 48.
    static int segmentWidth(const QString& english, const LanguageStore& language);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LanguageStore& m_language;
    QList<PresentationSegment*> m_segments;
    DashboardPresentation m_selection = DashboardPresentation::grid;
};

} // namespace pinwell
