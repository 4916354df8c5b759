#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pinwell {

class LanguageStore;

// A card of related rows: its title over the rows, 14 pixels apart, 16 pixels of padding, on the
// solid card surface (grey071, corner radius 16). It draws no dividers of its own.
class SettingsGroup : public QWidget {
    Q_OBJECT
public:
    SettingsGroup(const LanguageStore& language, const QString& title, QWidget* parent = nullptr);

    void addRow(QWidget* row);

protected:
    // The store the card and its rows look their texts up in.
    const LanguageStore& store() const { return m_store; }
    void paintEvent(QPaintEvent* event) override;

private:
    const LanguageStore& m_store;
    QVBoxLayout* m_layout;
};

} // namespace pinwell
