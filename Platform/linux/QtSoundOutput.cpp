#include "Platform/linux/QtSoundOutput.h"

#include "Platform/AppFolders.h"
#include "Platform/AtomicFile.h"

#include <QAudioDevice>
#include <QCryptographicHash>
#include <QDir>
#include <QMediaDevices>
#include <QSoundEffect>

namespace pinwell::platform {

namespace {

class EffectSound final : public PlayableSound {
public:
    explicit EffectSound(const QUrl& source) { m_effect.setSource(source); }
    void setVolume(double volume) override { m_effect.setVolume(float(volume)); }
    void play() override
    {
        m_effect.stop();
        m_effect.play();
    }
    void stop() override { m_effect.stop(); }
    bool isPlaying() const override
    {
        return m_effect.isPlaying() && m_effect.status() != QSoundEffect::Error;
    }

private:
    QSoundEffect m_effect;
};

QtMessageHandler otherMessages = nullptr;

// Qt's sound backend tells the terminal when it finds no sound server. Without one the program
// plays no sound and says nothing, as it promises; every other message goes on as before.
void withoutSoundServerNotes(QtMsgType type, const QMessageLogContext& context,
                             const QString& message)
{
    if (message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (otherMessages)
        otherMessages(type, context, message);
}

} // namespace

QtSoundOutput::QtSoundOutput(QString cacheFolder) : m_folder(std::move(cacheFolder))
{
    // On top of whatever handles messages now (once per handler: not again on top of itself).
    const QtMessageHandler current = qInstallMessageHandler(withoutSoundServerNotes);
    if (current != withoutSoundServerNotes)
        otherMessages = current;
}

QString QtSoundOutput::defaultCacheFolder()
{
    return folders::cacheHome() + QStringLiteral("/Pinwell/Sounds");
}
QtSoundOutput::~QtSoundOutput() = default;

bool QtSoundOutput::isAvailable() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<PlayableSound> QtSoundOutput::makeSound(const QByteArray& wav)
{
    if (!isAvailable())
        return nullptr;
    const QUrl file = fileFor(wav);
    if (file.isEmpty())
        return nullptr;
    return std::make_unique<EffectSound>(file);
}

std::unique_ptr<PlayableSound> QtSoundOutput::makeSound(const QUrl& file)
{
    if (!isAvailable() || file.isEmpty())
        return nullptr;
    return std::make_unique<EffectSound>(file);
}

QUrl QtSoundOutput::fileFor(const QByteArray& wav)
{
    const QByteArray digest = QCryptographicHash::hash(wav, QCryptographicHash::Sha256).toHex();
    if (const auto it = m_files.constFind(digest); it != m_files.cend())
        return *it;
    if (m_folder.isEmpty() || !ensurePrivateFolder(m_folder))
        return {};
    const QString path = QDir(m_folder).filePath(QString::fromLatin1(digest) + ".wav");
    const auto existing = readFileLimited(path, wav.size());
    if ((existing.isError() || existing.value() != wav) && writeFileAtomically(path, wav).isError())
        return {};
    const QUrl url = QUrl::fromLocalFile(path);
    m_files.insert(digest, url);
    return url;
}

} // namespace pinwell::platform
