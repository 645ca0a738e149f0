#include "player/WavFileOut.h"

#include "app/TextIds.h"
#include "app/Texts.h"
#include "audio/WavFileWriter.h"

namespace velomar::player {

namespace {

class WavFileOut final : public platform::PcmDevice {
public:
    explicit WavFileOut(std::filesystem::path target) : target_(std::move(target)) {}

    bool Open() { return writer_.Open(target_); }

    platform::PcmWrite Write(std::span<const std::int16_t> samples, const std::atomic<bool>&) override
    {
        if (!writer_.Write(samples)) {
            return {0, WriteError()};
        }
        return {static_cast<std::int64_t>(samples.size() / 2), {}};
    }

    // A file hears everything at once.
    std::int64_t Delay() override { return 0; }
    void Drop() override {}

    std::string Finish() override
    {
        if (finished_) {
            return {};
        }
        finished_ = true;
        return writer_.Commit(audio::PcmFormat(44100, 2)) ? std::string{} : WriteError();
    }

    std::string WriteError() const
    {
        return writer_.TooLong() ? app::LangFormat(app::kTextTooLongForWav, {target_.string()})
                                 : app::LangFormat(app::kTextCannotWriteFile, {target_.string()});
    }

private:
    std::filesystem::path target_;
    audio::WavFileWriter writer_;
    bool finished_ = false;
};

}  // namespace

OpenedFileOut OpenWavFileOut(const std::filesystem::path& target)
{
    auto device = std::make_unique<WavFileOut>(target);
    if (!device->Open()) {
        return {nullptr, app::LangFormat(app::kTextCannotWriteFile, {target.string()})};
    }
    return {std::move(device), {}};
}

}  // namespace velomar::player
