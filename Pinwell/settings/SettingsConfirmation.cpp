/*
 * Builds one message box on the heap, opens it and returns at once. The answer comes later,
 * through the box's finished signal, after which closing deletes the box.
 */
#include "Pinwell/settings/SettingsConfirmation.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellDialogLook.h"

#include <QMessageBox>
#include <QPushButton>

namespace pinwell {

void SettingsConfirmation::ask(const LanguageStore& language, QWidget* parent,
                               std::function<void(bool)> answer) const
{
    auto* box = new QMessageBox(parent ? parent->window() : nullptr);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setTextFormat(Qt::PlainText);
    applyPinwellDialogLook(box, language);
    if (destructive)
        box->setIcon(QMessageBox::Warning);
    box->setText(language.lookup(title));
    box->setInformativeText(language.lookup(message));
    QPushButton* confirm =
        box->addButton(language.lookup(confirmTitle),
                       destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    box->setDefaultButton(
        box->addButton(language.lookup(QStringLiteral("Cancel")), QMessageBox::RejectRole));
    // The clicked button is compared because the box has custom buttons, so Cancel or dismissing
    // the dialog both answer false. The lambda holds its own copy of answer, since ask() has
    // returned by then.
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, confirm, answer] { answer(box->clickedButton() == confirm); });
    box->open();
}

} // namespace pinwell
