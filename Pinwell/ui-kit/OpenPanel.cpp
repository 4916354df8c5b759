#include "Pinwell/ui-kit/OpenPanel.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellLocalizedEditorAlignment.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>

namespace pinwell {

namespace {

// Draws a combo box's text in the box's own direction: Qt draws it in the application's, so a
// path shown in a left-to-right box under an Arabic interface still read "tmp/home/".
class OwnDirectionComboStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element != CE_ComboBoxLabel) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        painter->save();
        painter->setLayoutDirection(option->direction);
        QProxyStyle::drawControl(element, option, painter, widget);
        painter->restore();
    }
};

QFileDialog* openOwnDialog(const OpenPanel::OwnDialog& own, const LanguageStore& language,
                           OpenPanel::Done done)
{
    QFileDialog* dialog = own.make();
    OpenPanel::fitToLanguage(*dialog, language);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, chosen = own.chosen, done = std::move(done)](int result) {
                         done(result == QDialog::Accepted ? chosen(*dialog) : QList<QUrl>{});
                     });
    dialog->open();
    return dialog;
}

} // namespace

QFileDialog* OpenPanel::present(platform::FileChooser* chooser,
                                platform::FileChooserRequest request, OwnDialog own,
                                const LanguageStore& language, QWidget* parent, Done done)
{
    if (parent)
        request.parentWindow = parentWindow(parent);
    if (!chooser)
        return openOwnDialog(own, language, std::move(done));
    // The desktop's chooser is asked first; where it is not there, or could not be shown, the
    // next way is taken.
    [](platform::FileChooser* chooser, platform::FileChooserRequest request, OwnDialog own,
       const LanguageStore& language, QPointer<QWidget> parent, Done done) -> QCoro::Task<void> {
        const bool offered = co_await chooser->offers(request);
        if (offered) {
            const std::optional<QList<QUrl>> chosen = co_await chooser->choose(request);
            if (chosen) {
                done(*chosen);
                co_return;
            }
        }
        present(nullptr, request, own, language, parent, std::move(done));
    }(chooser, std::move(request), std::move(own), language, parent, std::move(done));
    return nullptr;
}

QString OpenPanel::parentWindow(const QWidget* widget)
{
    if (!widget || QGuiApplication::platformName() != QStringLiteral("xcb"))
        return {};
    const QWidget* window = widget->window();
    if (!window->testAttribute(Qt::WA_WState_Created))
        return {};
    return QStringLiteral("x11:") + QString::number(quint64(window->winId()), 16);
}

void OpenPanel::fitToLanguage(QFileDialog& dialog, const LanguageStore& language)
{
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        for (QAbstractButton* button : buttons->buttons())
            button->setIcon(QIcon());
    if (auto* folder = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
        folder->setLayoutDirection(Qt::LeftToRight);
        auto* style = new OwnDirectionComboStyle;
        style->setParent(folder);
        folder->setStyle(style);
    }
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        PinwellLocalizedEditorAlignment::apply(name, std::nullopt, true, language);
}

} // namespace pinwell
