#pragma once

#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace pinwell {

class LanguageStore;

// Rows kept behind a header that shows and hides them: a chevron (pointing along the text while
// closed, down while open) and the looked-up label. Closed when built; it keeps its own state.
class SettingsDisclosure : public QWidget {
    Q_OBJECT
public:
    SettingsDisclosure(const LanguageStore& language, const QString& label,
                       QWidget* parent = nullptr);

    void addRow(QWidget* row);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QAbstractButton& header() const { return *m_header; }

private:
    QAbstractButton* m_header;
    QWidget* m_content;
    QVBoxLayout* m_rows;
};

} // namespace pinwell
