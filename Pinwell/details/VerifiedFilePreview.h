#pragma once

#include "Pinwell/details/FilePreviewPanelHost.h"
#include "Pinwell/model/ContinuationPayload.h"

#include <QPushButton>
#include <QWidget>
#include <optional>

class QLabel;

namespace pinwell {

class LanguageStore;

// The button look for previews drawn over a picture: a dark, rounded, slightly see-through plate
// that darkens under the pointer and while pressed.
class PreviewOverlayButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override;
    bool isHovering() const { return m_hovering; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovering = false;
};

// A Preview button for a file payload, with the failure text below it when the last attempt
// failed. Pressing it proves the file again and shows it in the preview window.
class VerifiedFilePreview : public QWidget {
    Q_OBJECT
public:
    VerifiedFilePreview(ContinuationPayload payload, QString buttonTitle, bool usesOverlayStyle,
                        QWidget* parent, FilePreviewWindow* panel,
                        const platform::FileBookmarks& files, const LanguageStore& language,
                        platform::Clock& clock);

    void setPayload(const ContinuationPayload& payload);
    QPushButton* button() const { return m_button; }
    std::optional<QString> error() const { return m_error; }
    FilePreviewPanelHost* host() const { return m_host; }

signals:
    // The failure text came up below the button (and takes room from what follows it).
    void errorShown();

private:
    void press();
    void setError(std::optional<QString> error);
    void updateHost();

    ContinuationPayload m_payload;
    const LanguageStore& m_language;
    QString m_buttonTitle;
    std::optional<QString> m_error;
    int m_request = 0;
    QPushButton* m_button = nullptr;
    QLabel* m_errorLabel = nullptr;
    FilePreviewPanelHost* m_host = nullptr;
};

} // namespace pinwell
