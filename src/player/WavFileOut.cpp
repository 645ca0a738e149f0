/*
 * A PcmDevice that writes the player's samples into a WAV file through WavFileWriter. Open starts
 * the file, each Write appends to it, and Finish commits it once as 44100 Hz stereo.
 */
#include "player/WavFileOut.h"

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
        // Samples are interleaved over two channels, so 1176 samples count as 588 frames.
        return {static_cast<std::int64_t>(samples.size() / 2), {}};
    }

    // A file hears everything at once.
    std::int64_t Delay() override { return 0; }
    // Nothing is queued, so there is nothing to drop.
    void Drop() override {}

    std::string Finish() override
    {
        // Later calls after the first Finish return no error and do not commit again.
        if (finished_) {
            return {};
        }
        finished_ = true;
        return writer_.Commit(audio::PcmFormat(44100, 2)) ? std::string{} : WriteError();
    }

    std::string WriteError() const { return writer_.FailureText(target_); }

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
        // The device is dropped, and only the writer's failure text returns.
        return {nullptr, device->WriteError()};
    }
    return {std::move(device), {}};
}

}  // namespace velomar::player
