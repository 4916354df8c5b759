#include "Pinwell/services/SoundItem.h"

#include <QFile>

namespace pinwell {

namespace {

QColor rgb(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), 1.0f);
}

QList<SoundItem> makeCatalogue()
{
    using S = CueSavedSound;
    using C = SoundCategory;
    const QColor white = rgb(1, 1, 1);
    struct Row {
        S sound;
        const char* name;
        const char* description;
        C category;
        QColor badge;
    };
    const Row rows[] = {
        {S::breeze, "Breeze", "Subtle air whoosh", C::soft, rgb(0.42, 0.82, 0.88)},
        {S::bubble, "Bubble", "Soft liquid pop", C::soft, rgb(0.3, 0.76, 0.7)},
        {S::submerge, "Submerge", "Deep muted droplet", C::soft, rgb(0.3, 0.52, 0.88)},
        {S::pebble, "Pebble", "Mechanical wood click", C::tactile, rgb(0.92, 0.56, 0.28)},
        {S::snap, "Snap", "Crisp tactile switch", C::tactile, rgb(0.92, 0.42, 0.62)},
        {S::pong, "Pong", "Hollow wooden tap", C::tactile, rgb(0.9, 0.76, 0.32)},
        {S::crystal, "Crystal", "Glass harmonic chime", C::digital, rgb(0.65, 0.48, 0.9)},
        {S::sonar, "Sonar", "Subtle radar pulse", C::digital, rgb(0.4, 0.78, 0.46)},
        {S::heroine, "Heroine", "Ascending bell tone", C::digital, rgb(0.48, 0.88, 0.72)},
        {S::tip, "Tip", "A small tactile tick", C::tactile, white},
        {S::click, "Click", "Light button click", C::tactile, white},
        {S::latch, "Latch", "Muted mechanical switch", C::tactile, white},
        {S::paper, "Paper", "Brief textured rustle", C::soft, white},
        {S::glint, "Glint", "Tiny glass accent", C::digital, white},
        {S::bell, "Bell", "A soft ringing tone", C::digital, white},
        {S::dew, "Dew", "Small liquid drop", C::soft, white},
        {S::pluck, "Pluck", "Short resonant pluck", C::tactile, white},
        {S::knock, "Knock", "Muted hollow knock", C::tactile, white},
        {S::accord, "Accord", "Gentle confirmation", C::digital, white},
        {S::signal, "Signal", "Compact digital cue", C::digital, white},
        {S::toggle, "Toggle", "Soft two-part tap", C::tactile, white},
        {S::rise, "Rise", "A brief rising tone", C::digital, white},
        {S::lift, "Lift", "Light opening accent", C::soft, white},
        {S::tap, "Tap", "Quick muted accent", C::tactile, white},
        {S::dropletTone, "Droplet", "A gentle liquid touch", C::soft, white},
        {S::bloomTone, "Bloom", "A soft, rising pair", C::soft, white},
        {S::velvetTone, "Velvet", "A warm, quiet pulse", C::soft, white},
    };
    QList<SoundItem> catalogue;
    for (const Row& row : rows) {
        const QString file =
            isSynthesizedTone(row.sound) ? QString() : rawValue(row.sound) + QStringLiteral(".wav");
        catalogue.append({row.sound, QString::fromUtf8(row.name),
                          QString::fromUtf8(row.description), row.category, row.badge, file});
    }
    return catalogue;
}

} // namespace

const QList<SoundItem>& soundCatalogue()
{
    static const QList<SoundItem> catalogue = makeCatalogue();
    return catalogue;
}

const QList<SoundItem>& pickerSounds()
{
    static const QList<SoundItem> picker = [] {
        QList<SoundItem> list;
        for (const auto sound :
             {CueSavedSound::dropletTone, CueSavedSound::bloomTone, CueSavedSound::velvetTone,
              CueSavedSound::bubble, CueSavedSound::submerge, CueSavedSound::crystal,
              CueSavedSound::sonar})
            list.append(item(sound));
        return list;
    }();
    return picker;
}

std::optional<QUrl> soundFileURL(const SoundItem& item)
{
    if (item.audioFileName.isEmpty())
        return std::nullopt;
    for (const QString& folder : {QStringLiteral("Sounds/"), QString()}) {
        const QString path = QStringLiteral(":/") + folder + item.audioFileName;
        if (QFile::exists(path))
            return QUrl(QStringLiteral("qrc") + path);
    }
    return std::nullopt;
}

const SoundItem& item(CueSavedSound sound)
{
    // The catalogue holds one item per sound, in case order.
    return soundCatalogue()[qsizetype(sound)];
}

} // namespace pinwell
