#pragma once

#include <QWidget>

class QVBoxLayout;

namespace pinwell {

class LanguageStore;

// One page of the settings window: its title and subtitle over its content, 22 pixels apart, as
// wide as the page area. Scrolling and margins belong to the window.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    SettingsPage(const LanguageStore& language, const QString& title, const QString& subtitle,
                 QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // Adds a card (or any widget) under the ones added before.
    void addContent(QWidget* content);

    // As wide as the page area lets it be (up to the page's maximum width), whatever its content.
    QSize sizeHint() const override;

protected:
    // The store the page and its rows look their texts up in.
    const LanguageStore& store() const { return m_store; }

private:
    const LanguageStore& m_store;
    QString m_title;
    QVBoxLayout* m_layout;
};

} // namespace pinwell
