#pragma once

#include <QImage>
#include <QWidget>

namespace pinwell {

class LanguageStore;

// Fills the content area when no cue is left to show: the resting picture, a title and one
// sentence saying why (both English, looked up when drawn). With no title it stays blank.
class DashboardEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit DashboardEmptyState(const LanguageStore& language, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LanguageStore& m_language;
    QString m_title;
    QString m_message;
    QImage m_picture;
};

} // namespace pinwell
