#pragma once

#include "Pinwell/language-engine/LeaveItThereApp.h"
#include "Pinwell/language-engine/LeaveItThereTarget.h"

#include <QList>
#include <optional>

namespace pinwell {

// The application list of one parse with each name's comparison form and core name worked out
// once, so that every candidate phrase is compared against plain strings.
class LeaveItThereApplications {
public:
    explicit LeaveItThereApplications(const QList<LeaveItThereApp>& applications);

    // The application whose name has the phrase's comparison form.
    std::optional<LeaveItThereTarget> exactMatch(const QString& phrase) const;
    // The application whose core name (vendor and trailing words removed) is the phrase.
    std::optional<LeaveItThereTarget> looseMatch(const QString& phrase) const;

private:
    void prepare() const;
    std::optional<LeaveItThereTarget> unique(const QList<qsizetype>& matches) const;
    const QList<LeaveItThereApp>& m_applications;
    // Worked out on the first comparison: most texts name no place at all.
    mutable bool m_prepared = false;
    mutable QStringList m_normalized;
    mutable QList<std::optional<QString>> m_core;
};

} // namespace pinwell
