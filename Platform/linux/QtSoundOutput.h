#pragma once

#include "Platform/SoundOutput.h"

#include <QHash>
#include <QTemporaryDir>

namespace pinwell::platform {

// Plays sounds through Qt Multimedia (QSoundEffect) on the default audio device.
// Main thread only.
class QtSoundOutput final : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    bool isAvailable() const override;
    std::unique_ptr<PlayableSound> makeSound(const QByteArray& wav) override;
    std::unique_ptr<PlayableSound> makeSound(const QUrl& file) override;

private:
    QUrl fileFor(const QByteArray& wav);

    // QSoundEffect reads files only: sounds made in memory are written here once, one file per
    // distinct content, in a private folder removed at exit.
    std::unique_ptr<QTemporaryDir> m_folder;
    QHash<QByteArray, QUrl> m_files;
};

} // namespace pinwell::platform
