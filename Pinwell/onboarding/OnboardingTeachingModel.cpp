/*
 * Drives the teaching demo through draft, destination, leaving and returned, with reset leading
 * back to draft from any phase. The public operations check the phase and then go through private
 * setters, which store a value and signal only when it really changed. Views therefore follow the
 * signals and read the getters.
 */
#include "Pinwell/onboarding/OnboardingTeachingModel.h"

namespace pinwell {

QString OnboardingTeachingModel::rawValue(Destination destination)
{
    switch (destination) {
    case Destination::page:
        return QStringLiteral("page");
    case Destination::website:
        return QStringLiteral("website");
    case Destination::app:
        return QStringLiteral("app");
    }
    return {};
}

std::optional<OnboardingTeachingModel::Destination>
OnboardingTeachingModel::destinationFromRawValue(const QString& raw)
{
    for (Destination destination : allDestinations) {
        if (rawValue(destination) == raw)
            return destination;
    }
    return std::nullopt;
}

void OnboardingTeachingModel::chooseAttachment(AttachmentType kind)
{
    if (m_phase == Phase::draft)
        setAttachment(kind);
}

void OnboardingTeachingModel::beginChoosingDestination()
{
    if (m_phase == Phase::draft)
        setPhase(Phase::destination);
}

void OnboardingTeachingModel::chooseDestination(Destination destination)
{
    if (m_phase != Phase::destination)
        return;
    // Stored before the phase moves, so a phaseChanged handler already finds the chosen
    // destination.
    setDestination(destination);
    setPhase(Phase::leaving);
}

void OnboardingTeachingModel::markReturned()
{
    if (m_phase == Phase::leaving)
        setPhase(Phase::returned);
}

void OnboardingTeachingModel::reset()
{
    // The phase goes first, so its handlers still see the old destination and attachment; a
    // changed attachment is then announced by its own signal.
    setPhase(Phase::draft);
    setDestination(std::nullopt);
    setAttachment(AttachmentType::note);
}

void OnboardingTeachingModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void OnboardingTeachingModel::setDestination(std::optional<Destination> destination)
{
    if (m_destination == destination)
        return;
    m_destination = destination;
    emit destinationChanged();
}

void OnboardingTeachingModel::setAttachment(AttachmentType attachment)
{
    if (m_attachment == attachment)
        return;
    m_attachment = attachment;
    emit attachmentChanged();
}

} // namespace pinwell
