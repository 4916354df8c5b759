#pragma once

#include "Platform/SoundOutput.h"

#include <QHash>
#include <QString>

namespace pinwell::platform {

// Plays sounds through Qt Multimedia (QSoundEffect) on the default audio device.
// Main thread only.
class QtSoundOutput final : public SoundOutput {
public:
    // Sounds made from bytes are kept as files in `cacheFolder` (by default
    // $XDG_CACHE_HOME/Pinwell/Sounds), one per distinct content.
    explicit QtSoundOutput(QString cacheFolder = defaultCacheFolder());
    static QString defaultCacheFolder();
    ~QtSoundOutput() override;

    bool isAvailable() const override;
    std::unique_ptr<PlayableSound> makeSound(const QByteArray& wav) override;
    std::unique_ptr<PlayableSound> makeSound(const QUrl& file) override;

private:
    QUrl fileFor(const QByteArray& wav);

    // QSoundEffect plays files only.
    QString m_folder;
    QHash<QByteArray, QUrl> m_files;
};

} // namespace pinwell::platform
