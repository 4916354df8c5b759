#pragma once

#include "Pinwell/model/LeaveIcon.h"
#include "Pinwell/ui-kit/PinwellButtonBase.h"
#include "Pinwell/ui-kit/TemplateImage.h"

#include <optional>

namespace pinwell {

class LanguageStore;

// The composer's primary button: white rounded face, black icon and title. It reads "Choose file"
// while a file is being chosen, "Leave it there" when the note names another place, else "Leave
// it here".
class LeaveButton : public PinwellButtonBase {
    Q_OBJECT
public:
    explicit LeaveButton(LanguageStore& store, QWidget* parent = nullptr);

    void setVariant(LeaveIcon variant);
    LeaveIcon variant() const { return m_variant; }
    void setChoosingFile(bool choosing);
    void setLeavingElsewhere(bool elsewhere);
    // The tooltip and accessible description, shown as given.
    void setHint(const QString& hint);

    // The English title before lookup.
    QString englishTitle() const;

    QSize sizeHint() const override;

    // The icon of the ghost variant: the peek illustration as a shape; none without it.
    static const std::optional<TemplateImage>& ghostImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void languageChanged() override;

private:
    void refresh();

    LanguageStore& m_store;
    LeaveIcon m_variant = LeaveIcon::place;
    bool m_choosingFile = false;
    bool m_leavingElsewhere = false;
};

} // namespace pinwell
