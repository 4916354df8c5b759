#pragma once

#include "Pinwell/settings/SettingsText.h"

#include <QWidget>

namespace pinwell {

// A label and its value at the trailing end. The value is looked up unless `preservesValue`
// (version numbers, identifiers, counts), which shows it as given.
class SettingsValueRow : public QWidget {
    Q_OBJECT
public:
    SettingsValueRow(const LanguageStore& language, const QString& label, const QString& value,
                     bool preservesValue, QWidget* parent = nullptr);

    QString shownValue() const;
    // A new value, shown the way the row was made to show values.
    void setValue(const QString& value);
    // Shows the looked-up template with "{0}", "{1}", … replaced by `values`, looked up as
    // SettingsText::setTemplate says.
    void setValueTemplate(const QString& english, const QStringList& values,
                          SettingsText::Lookup valueLookup);

private:
    SettingsText* m_value;
};

} // namespace pinwell
