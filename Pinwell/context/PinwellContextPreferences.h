#pragma once

#include "Pinwell/context/ContextPreferences.h"

namespace pinwell {

class PinwellPreferences;

// The program's preferences as the context engine reads them: the pause and the excluded
// applications and websites, with one change notice for the three.
class PinwellContextPreferences final : public ContextPreferences {
    Q_OBJECT
public:
    // `preferences` must outlive this object.
    explicit PinwellContextPreferences(PinwellPreferences& preferences, QObject* parent = nullptr);

    bool isPaused() const override;
    bool isIgnoredApplication(const std::optional<QString>& applicationId) const override;
    bool isIgnoredWebsite(const std::optional<QString>& text) const override;

private:
    PinwellPreferences& m_preferences;
};

} // namespace pinwell
