#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pinwell {

// A card of related rows: its title over the rows, 14 pixels apart, 16 pixels of padding, on the
// solid card surface (grey071, corner radius 16). It draws no dividers of its own.
class SettingsGroup : public QWidget {
    Q_OBJECT
public:
    explicit SettingsGroup(const QString& title, QWidget* parent = nullptr);

    void addRow(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
};

} // namespace pinwell
