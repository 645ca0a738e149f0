/*
 * Opens ALSA's "default" playback device without blocking, as 16-bit little-endian interleaved
 * stereo at 44100 Hz with half a second of latency, and lowers its start threshold to one period.
 * AlsaPcm writes frames, waiting for room and recovering from underruns or suspends, reports the
 * frames still to be heard and drops pending sound. Each failing setup step returns ALSA's reason
 * instead of a device.
 */
#include "platform/AlsaPcm.h"

#include <alsa/asoundlib.h>

#include <memory>

namespace velomar::platform {

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kChannels = 2;
constexpr unsigned kLatencyMicroseconds = 500000;
// The longest Write waits for room before it checks abort again.
constexpr int kRoomWaitMilliseconds = 100;

struct PcmClose {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmClose>;

struct SwParamsFree {
    void operator()(snd_pcm_sw_params_t* params) const { snd_pcm_sw_params_free(params); }
};

std::string AlsaError(int code)
{
    return snd_strerror(code);
}

// Playing starts as soon as a period is there, not once the device's buffer
// is full, so that a track shorter than that buffer is heard too.
int StartEarly(snd_pcm_t* pcm)
{
    snd_pcm_uframes_t bufferSize = 0;
    snd_pcm_uframes_t periodSize = 0;
    if (const int result = snd_pcm_get_params(pcm, &bufferSize, &periodSize); result < 0) {
        return result;
    }
    snd_pcm_sw_params_t* raw = nullptr;
    if (const int result = snd_pcm_sw_params_malloc(&raw); result < 0) {
        return result;
    }
    const std::unique_ptr<snd_pcm_sw_params_t, SwParamsFree> params(raw);
    // Starts from the current software parameters so only the start threshold changes.
    if (const int result = snd_pcm_sw_params_current(pcm, params.get()); result < 0) {
        return result;
    }
    if (const int result = snd_pcm_sw_params_set_start_threshold(pcm, params.get(), periodSize); result < 0) {
        return result;
    }
    return snd_pcm_sw_params(pcm, params.get());
}

class AlsaPcm final : public PcmDevice {
public:
    explicit AlsaPcm(PcmHandle pcm) : pcm_(std::move(pcm)) {}

    PcmWrite Write(std::span<const std::int16_t> samples, const std::atomic<bool>& abort) override
    {
        // Two samples per frame; a Write may take fewer frames than offered, and the caller sends
        // the rest again.
        const auto frames = static_cast<snd_pcm_uframes_t>(samples.size() / kChannels);
        while (!abort) {
            const snd_pcm_sframes_t taken = snd_pcm_writei(pcm_.get(), samples.data(), frames);
            if (taken >= 0) {
                return {taken, {}};
            }
            // The non-blocking open makes a full device return -EAGAIN instead of waiting.
            if (taken == -EAGAIN) {
                snd_pcm_wait(pcm_.get(), kRoomWaitMilliseconds);
                continue;
            }
            // An underrun (the feed was late) or a suspend: start again.
            if (const int recovered = snd_pcm_recover(pcm_.get(), static_cast<int>(taken), 1); recovered < 0) {
                // A failed recovery ends the write with zero frames and ALSA's text.
                return {0, AlsaError(recovered)};
            }
        }
        // Aborted: zero frames and no error.
        return {};
    }

    std::int64_t Delay() override
    {
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(pcm_.get(), &delay) < 0) {
            // An underrun: everything written has been played.
            return 0;
        }
        // Frames written but not yet heard, never negative.
        return delay < 0 ? 0 : delay;
    }

    void Drop() override
    {
        snd_pcm_drop(pcm_.get());
        // After a drop the stream must be prepared again before the next write can start it.
        snd_pcm_prepare(pcm_.get());
    }

    std::string Finish() override { return {}; }

private:
    PcmHandle pcm_;
};

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaMessages()
{
    snd_lib_error_set_handler(IgnoreAlsaMessage);
}

OpenedPcm OpenAlsaPcm()
{
    QuietAlsaMessages();
    snd_pcm_t* raw = nullptr;
    if (const int result = snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK); result < 0) {
        return {nullptr, AlsaError(result)};
    }
    PcmHandle pcm(raw);
    // The 1 lets ALSA resample when the hardware cannot run at 44100 Hz.
    if (const int result = snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                              kChannels, kRate, 1, kLatencyMicroseconds);
        result < 0) {
        return {nullptr, AlsaError(result)};
    }
    if (const int result = StartEarly(pcm.get()); result < 0) {
        return {nullptr, AlsaError(result)};
    }
    return {std::make_unique<AlsaPcm>(std::move(pcm)), {}};
}

}  // namespace velomar::platform
