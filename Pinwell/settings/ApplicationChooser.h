#pragma once

#include "Platform/DesktopApplications.h"

#include <QDialog>
#include <functional>

class QListView;
class QSortFilterProxyModel;

namespace pinwell {

class LanguageStore;

class PinwellButton;
class PinwellNativeTextField;

// The window in which a person picks one of the installed applications (their desktop entries,
// with names and icons), with a field that narrows the list by name. Opened window-modal; the
// choice is handed to `onChosen` when "Ignore" is pressed or a row is double-clicked.
class ApplicationChooser : public QDialog {
    Q_OBJECT
public:
    ApplicationChooser(const LanguageStore& language,
                       const platform::DesktopApplications& applications,
                       std::function<void(const platform::DesktopApplication&)> onChosen,
                       QWidget* parent = nullptr);

    QListView& list() const { return *m_list; }
    PinwellNativeTextField& filterField() const { return *m_filter; }
    PinwellButton& chooseButton() const { return *m_choose; }
    // Narrows the list to the applications whose name contains `text`.
    void setFilter(const QString& text);
    // Selects the first application listed under that name; false when none is.
    bool select(const QString& name);

    void accept() override;

private:
    void showSelection();

    const LanguageStore& m_language;
    QList<platform::DesktopApplication> m_applications;
    std::function<void(const platform::DesktopApplication&)> m_onChosen;
    QSortFilterProxyModel* m_filtered;
    QListView* m_list;
    PinwellNativeTextField* m_filter;
    PinwellButton* m_choose;
};

} // namespace pinwell
