#pragma once

#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"

#include <QWidget>

namespace pinwell {

class LanguageStore;

// How a title and its detail are drawn; the settings window's rows by default.
struct TitledLinesLook {
    PinwellTextStyle titleStyle = PinwellTextStyle::navigationMedium;
    QColor titleColor = PinwellPalette::grey880();
    PinwellTextStyle detailStyle = PinwellTextStyle::metadata;
    QColor detailColor = PinwellPalette::grey600();
    int spacing = 3;
};

// A title over its detail: the line that stands in for an empty list, and the label of a switch.
class SettingsEmptyRow : public QWidget {
    Q_OBJECT
public:
    SettingsEmptyRow(const LanguageStore& language, const QString& title, const QString& detail,
                     const TitledLinesLook& look = {}, QWidget* parent = nullptr);
};

} // namespace pinwell
