#pragma once

#include "Pinwell/context/AppleEventFileManagerFolderReader.h"
#include "Platform/ScriptRunner.h"

namespace pinwell {

// The folder reader's operations through the script runner: the automation permission for the
// file manager and the fixed front-window script. Where applications take no scripts (Linux) the
// permission answers unavailable and nothing is run.
class ScriptedFileManagerWindowOperations final : public FolderWindowOperations {
public:
    static constexpr qint32 unavailableStatus = -600;

    ScriptedFileManagerWindowOperations(platform::ScriptRunner& runner,
                                        const platform::FileBookmarks& files)
        : m_runner(runner), m_files(files)
    {
    }

    QCoro::Task<qint32> permission(bool askUser) override;
    QCoro::Task<std::optional<QStringList>> execute() override;
    QCoro::Task<std::optional<FileManagerSelectedItemContext>>
    readItem(FileManagerWindowSnapshot snapshot) override;

private:
    platform::ScriptRunner& m_runner;
    const platform::FileBookmarks& m_files;
};

} // namespace pinwell
