#pragma once

#include "Pinwell/model/RawValue.h"
#include "Pinwell/storage/CueSavedSound.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace pinwell {

// The groups the sound picker shows.
enum class SoundCategory { soft, tactile, digital };

template <> struct EnumTexts<SoundCategory> {
    static constexpr std::array<std::u16string_view, 3> texts{u"Soft & Calm", u"Crisp & Tactile",
                                                              u"Digital & Chimes"};
};

// One catalogue entry. `name` and `description` are English and looked up when shown;
// `audioFileName` is empty for the tones made at run time.
struct SoundItem {
    CueSavedSound sound;
    QString name;
    QString description;
    SoundCategory category;
    QColor badgeColor;
    QString audioFileName;

    QString id() const { return rawValue(sound); }
    bool operator==(const SoundItem&) const = default;
};

// Every sound's item, in case order.
const QList<SoundItem>& soundCatalogue();
// The sound's entry in the catalogue.
const SoundItem& item(CueSavedSound sound);

// The sounds the picker offers, in its order: Droplet, Bloom, Velvet, Bubble, Submerge,
// Crystal, Sonar.
const QList<SoundItem>& pickerSounds();

// Where the item's file is among the program's resources: the folder "Sounds", else the top
// level; none for a tone or a file that is not there.
std::optional<QUrl> soundFileURL(const SoundItem& item);

} // namespace pinwell
