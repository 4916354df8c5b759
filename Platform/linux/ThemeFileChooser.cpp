#include "Platform/linux/ThemeFileChooser.h"

#include <QDir>
#include <QtGui/private/qguiapplication_p.h>
#include <qcoro/qcorosignal.h>
#include <qpa/qplatformdialoghelper.h>
#include <qpa/qplatformtheme.h>

#include <memory>

namespace pinwell::platform {

namespace {

QPlatformTheme* fileDialogTheme()
{
    QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
    return theme && theme->usePlatformNativeDialog(QPlatformTheme::FileDialog) ? theme : nullptr;
}

QSharedPointer<QFileDialogOptions> optionsFor(const FileChooserRequest& request)
{
    auto options = QFileDialogOptions::create();
    options->setWindowTitle(request.title);
    options->setAcceptMode(request.save ? QFileDialogOptions::AcceptSave
                                        : QFileDialogOptions::AcceptOpen);
    options->setFileMode(request.save       ? QFileDialogOptions::AnyFile
                         : request.folders  ? QFileDialogOptions::Directory
                         : request.multiple ? QFileDialogOptions::ExistingFiles
                                            : QFileDialogOptions::ExistingFile);
    if (!request.acceptLabel.isEmpty())
        options->setLabelText(QFileDialogOptions::Accept, request.acceptLabel);
    if (!request.startFolder.isEmpty())
        options->setInitialDirectory(QUrl::fromLocalFile(request.startFolder));
    if (!request.nameFilters.isEmpty())
        options->setNameFilters(request.nameFilters);
    if (!request.proposedName.isEmpty())
        options->setInitiallySelectedFiles({QUrl::fromLocalFile(
            QDir(request.startFolder.isEmpty() ? QDir::homePath() : request.startFolder)
                .filePath(request.proposedName))});
    return options;
}

} // namespace

QCoro::Task<bool> ThemeFileChooser::offers(FileChooserRequest)
{
    co_return fileDialogTheme() != nullptr;
}

QCoro::Task<std::optional<QList<QUrl>>> ThemeFileChooser::choose(FileChooserRequest request)
{
    QPlatformTheme* theme = fileDialogTheme();
    if (!theme)
        co_return std::nullopt;
    std::unique_ptr<QPlatformFileDialogHelper> helper(static_cast<QPlatformFileDialogHelper*>(
        theme->createPlatformDialogHelper(QPlatformTheme::FileDialog)));
    if (!helper)
        co_return std::nullopt;
    helper->setOptions(optionsFor(request));
    ThemeDialogClosing closing;
    QObject::connect(helper.get(), &QPlatformDialogHelper::accept, &closing,
                     [&closing] { closing.close(true); });
    QObject::connect(helper.get(), &QPlatformDialogHelper::reject, &closing,
                     [&closing] { closing.close(false); });
    if (!helper->show(Qt::Dialog, Qt::ApplicationModal, nullptr))
        co_return std::nullopt;
    co_await qCoro(&closing, &ThemeDialogClosing::closed);
    helper->hide();
    co_return closing.accepted ? helper->selectedFiles() : QList<QUrl>{};
}

} // namespace pinwell::platform
