/*
 * Opens ALSA's simple mixer on the "default" card, picks one playback volume element and wraps it
 * in a MixerControl inside a MasterVolume. Every failing step instead yields a MasterVolume with
 * no control and ALSA's reason. The control owns the mixer handle, stores the volume range once
 * and maps the caller's channel index to the element's playback channels. PollDescriptors and
 * HandleEvents let the owner wait on the mixer's descriptors and have ALSA process its pending
 * events.
 */
#include "platform/AlsaMixer.h"
#include "platform/AlsaPcm.h"

#include <alsa/asoundlib.h>

#include <array>
#include <string_view>

namespace velomar::platform {

namespace {

struct MixerClose {
    void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using MixerHandle = std::unique_ptr<snd_mixer_t, MixerClose>;

class AlsaVolumeControl final : public MixerControl {
public:
    AlsaVolumeControl(MixerHandle mixer, snd_mixer_elem_t* element) : mixer_(std::move(mixer)), element_(element)
    {
        // Read once here; Minimum and Maximum return these stored bounds.
        snd_mixer_selem_get_playback_volume_range(element_, &minimum_, &maximum_);
        // Keeps only the channel ids the element plays on, so a caller's index is a position in
        // channels_: a stereo element with front left and front right gives indices 0 and 1.
        for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
            const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
            if (snd_mixer_selem_has_playback_channel(element_, id)) {
                channels_.push_back(id);
            }
        }
    }

    long Minimum() const override { return minimum_; }
    long Maximum() const override { return maximum_; }
    int Channels() const override { return static_cast<int>(channels_.size()); }

    std::optional<long> Get(int channel) const override
    {
        long value = 0;
        // at throws std::out_of_range for an index outside 0 to Channels() - 1; a failed ALSA read
        // gives nullopt.
        if (snd_mixer_selem_get_playback_volume(element_, channels_.at(static_cast<std::size_t>(channel)), &value) < 0) {
            return std::nullopt;
        }
        return value;
    }

    bool Set(int channel, long value) override
    {
        // The value goes to ALSA as given; the result says only whether the call succeeded.
        return snd_mixer_selem_set_playback_volume(element_, channels_.at(static_cast<std::size_t>(channel)), value) >=
               0;
    }

    std::vector<int> PollDescriptors() const override
    {
        // Asked first to size the array; zero or an error code gives no descriptors.
        const int count = snd_mixer_poll_descriptors_count(mixer_.get());
        if (count <= 0) {
            return {};
        }
        std::vector<pollfd> polls(static_cast<std::size_t>(count));
        const int filled = snd_mixer_poll_descriptors(mixer_.get(), polls.data(), static_cast<unsigned>(count));
        std::vector<int> descriptors;
        // Copies only as many as ALSA filled in, and none when it returns an error.
        for (int i = 0; i < filled; ++i) {
            descriptors.push_back(polls[static_cast<std::size_t>(i)].fd);
        }
        return descriptors;
    }

    void HandleEvents() override { snd_mixer_handle_events(mixer_.get()); }

private:
    MixerHandle mixer_;
    snd_mixer_elem_t* element_;  // owned by the mixer
    long minimum_ = 0;
    long maximum_ = 0;
    std::vector<snd_mixer_selem_channel_id_t> channels_;
};

snd_mixer_elem_t* FindVolumeElement(snd_mixer_t* mixer)
{
    // Master is sought through the whole list before PCM, so it wins even when PCM comes first; an
    // element counts only when active and with a playback volume.
    for (const std::string_view wanted : {std::string_view("Master"), std::string_view("PCM")}) {
        for (snd_mixer_elem_t* element = snd_mixer_first_elem(mixer); element != nullptr;
             element = snd_mixer_elem_next(element)) {
            if (snd_mixer_selem_is_active(element) && snd_mixer_selem_has_playback_volume(element) &&
                wanted == snd_mixer_selem_get_name(element)) {
                return element;
            }
        }
    }
    for (snd_mixer_elem_t* element = snd_mixer_first_elem(mixer); element != nullptr;
         element = snd_mixer_elem_next(element)) {
        if (snd_mixer_selem_is_active(element) && snd_mixer_selem_has_playback_volume(element)) {
            return element;
        }
    }
    return nullptr;
}

std::unique_ptr<MasterVolume> Unavailable(const std::string& reason)
{
    return std::make_unique<MasterVolume>(nullptr, reason);
}

}  // namespace

std::unique_ptr<MasterVolume> OpenAlsaMasterVolume()
{
    // Silenced before the first ALSA call, so failures reach the caller only as the reason string.
    QuietAlsaMessages();
    snd_mixer_t* raw = nullptr;
    if (const int result = snd_mixer_open(&raw, 0); result < 0) {
        return Unavailable(snd_strerror(result));
    }
    // From here the handle is closed on every early return.
    MixerHandle mixer(raw);
    if (const int result = snd_mixer_attach(mixer.get(), "default"); result < 0) {
        return Unavailable(snd_strerror(result));
    }
    if (const int result = snd_mixer_selem_register(mixer.get(), nullptr, nullptr); result < 0) {
        return Unavailable(snd_strerror(result));
    }
    if (const int result = snd_mixer_load(mixer.get()); result < 0) {
        return Unavailable(snd_strerror(result));
    }
    snd_mixer_elem_t* element = FindVolumeElement(mixer.get());
    if (element == nullptr) {
        return Unavailable("no playback volume control");
    }
    auto control = std::make_unique<AlsaVolumeControl>(std::move(mixer), element);
    // Needed so index 0 is valid for Get and Set; the mixer closes with the discarded control.
    if (control->Channels() < 1) {
        return Unavailable("no playback volume control");
    }
    return std::make_unique<MasterVolume>(std::move(control), std::string{});
}

}  // namespace velomar::platform
