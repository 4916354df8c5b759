#include "Pinwell/settings/SettingsConfirmation.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellDialogLook.h"

#include <QMessageBox>
#include <QPushButton>

namespace pinwell {

void SettingsConfirmation::ask(QWidget* parent, std::function<void(bool)> answer) const
{
    auto* box = new QMessageBox(parent ? parent->window() : nullptr);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setTextFormat(Qt::PlainText);
    applyPinwellDialogLook(box, LanguageStore::shared());
    if (destructive)
        box->setIcon(QMessageBox::Warning);
    box->setText(LanguageStore::localized(title));
    box->setInformativeText(LanguageStore::localized(message));
    QPushButton* confirm =
        box->addButton(LanguageStore::localized(confirmTitle),
                       destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    box->setDefaultButton(box->addButton(LanguageStore::localized(QStringLiteral("Cancel")),
                                         QMessageBox::RejectRole));
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, confirm, answer] { answer(box->clickedButton() == confirm); });
    box->open();
}

} // namespace pinwell
