#pragma once

#include "Platform/DesktopApplications.h"
#include "Platform/FileManager.h"
#include "Platform/ProcessStarter.h"
#include "Platform/UrlOpener.h"

namespace pinwell::platform {

// Records every address it is asked to open and answers `accepts`.
class FakeUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return accepts;
    }
    bool accepts = true;
    QList<QUrl> opened;
};

// Records every program start and answers `accepts`.
class FakeProcessStarter final : public ProcessStarter {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingDirectory;
        bool operator==(const Start&) const = default;
    };
    bool startDetached(const QString& program, const QStringList& arguments,
                       const QString& workingDirectory) override
    {
        starts.append({program, arguments, workingDirectory});
        return accepts;
    }
    bool accepts = true;
    QList<Start> starts;
};

// Records every request to show items and answers `accepts` (false: no file manager).
class FakeFileManager final : public FileManager {
public:
    QCoro::Task<bool> showItems(const QList<QUrl>& items) override
    {
        shown.append(items);
        co_return accepts;
    }
    bool accepts = true;
    QList<QList<QUrl>> shown;
};

// A fixed list of installed applications and default applications by type.
class FakeDesktopApplications final : public DesktopApplications {
public:
    QList<DesktopApplication> applications() const override;
    std::optional<DesktopApplication> application(const QString& applicationId) const override;
    std::optional<DesktopApplication> defaultApplication(const QString& mimeType) const override;
    std::optional<DesktopApplication> findApplication(const QString& identifier) const override;
    std::optional<DesktopApplication> applicationInEntry(const QString& filePath) const override;

    QList<DesktopApplication> installed;
    QHash<QString, QString> defaults; // MIME type -> desktop-file id
};

} // namespace pinwell::platform
