#include "Platform/fake/FakeSoundOutput.h"

namespace pinwell::platform {

namespace {

class FakeSound final : public PlayableSound {
public:
    explicit FakeSound(std::shared_ptr<FakeSoundOutput::Record> record)
        : m_record(std::move(record))
    {
    }
    ~FakeSound() override { m_record->destroyed = true; }
    void setVolume(double volume) override { m_record->volume = volume; }
    void play() override
    {
        ++m_record->plays;
        m_record->playing = true;
    }
    void stop() override
    {
        ++m_record->stops;
        m_record->playing = false;
    }
    bool isPlaying() const override { return m_record->playing; }

private:
    std::shared_ptr<FakeSoundOutput::Record> m_record;
};

} // namespace

std::unique_ptr<PlayableSound> FakeSoundOutput::makeSound(const QByteArray& wav)
{
    if (!available)
        return nullptr;
    auto record = std::make_shared<Record>();
    record->wav = wav;
    made.push_back(record);
    return std::make_unique<FakeSound>(record);
}

std::unique_ptr<PlayableSound> FakeSoundOutput::makeSound(const QUrl& file)
{
    if (!available)
        return nullptr;
    auto record = std::make_shared<Record>();
    record->file = file;
    made.push_back(record);
    return std::make_unique<FakeSound>(record);
}

void FakeSoundOutput::finishAll()
{
    for (const auto& record : made)
        record->playing = false;
}

} // namespace pinwell::platform
