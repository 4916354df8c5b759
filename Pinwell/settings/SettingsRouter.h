#pragma once

#include "Pinwell/settings/PinwellSettingsSection.h"

#include <QObject>

namespace pinwell {

// The section the settings window shows, shared by the window's controller (which opens the
// window at a section for the rest of the program) and its sidebar. Main thread only.
class SettingsRouter : public QObject {
    Q_OBJECT
public:
    explicit SettingsRouter(PinwellSettingsSection selection = PinwellSettingsSection::general,
                            QObject* parent = nullptr)
        : QObject(parent), m_selection(selection)
    {
    }

    PinwellSettingsSection selection() const { return m_selection; }
    void setSelection(PinwellSettingsSection selection)
    {
        if (selection == m_selection)
            return;
        m_selection = selection;
        emit selectionChanged();
    }

signals:
    void selectionChanged();

private:
    PinwellSettingsSection m_selection;
};

} // namespace pinwell
