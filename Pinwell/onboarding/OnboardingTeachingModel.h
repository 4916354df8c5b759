#pragma once

#include "Pinwell/model/AttachmentType.h"

#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace pinwell {

// The teaching demo's state: the kind of the example cue, where it is left, and whether it has
// come back. Nothing is saved. Each operation acts only in the phase it belongs to. Main thread
// only.
class OnboardingTeachingModel : public QObject {
    Q_OBJECT
public:
    enum class Phase { draft, destination, leaving, returned };
    enum class Destination { page, website, app };
    static constexpr std::array<Destination, 3> allDestinations{
        Destination::page, Destination::website, Destination::app};

    static QString rawValue(Destination destination);
    // Matches the raw values exactly; any other text names no destination.
    static std::optional<Destination> destinationFromRawValue(const QString& raw);

    explicit OnboardingTeachingModel(QObject* parent = nullptr) : QObject(parent) {}

    Phase phase() const { return m_phase; }
    std::optional<Destination> destination() const { return m_destination; }
    AttachmentType attachment() const { return m_attachment; }

    void chooseAttachment(AttachmentType kind);
    void beginChoosingDestination();
    void chooseDestination(Destination destination);
    void markReturned();
    void reset();

signals:
    void phaseChanged();
    void destinationChanged();
    void attachmentChanged();

private:
    void setPhase(Phase phase);
    void setDestination(std::optional<Destination> destination);
    void setAttachment(AttachmentType attachment);

    Phase m_phase = Phase::draft;
    std::optional<Destination> m_destination;
    AttachmentType m_attachment = AttachmentType::note;
};

} // namespace pinwell
