#pragma once

#include <QWidget>

namespace pinwell {

class LanguageStore;

// A title over its detail: the line that stands in for an empty list, and the label of a switch.
class SettingsEmptyRow : public QWidget {
    Q_OBJECT
public:
    SettingsEmptyRow(const LanguageStore& language, const QString& title, const QString& detail,
                     QWidget* parent = nullptr);
};

} // namespace pinwell
