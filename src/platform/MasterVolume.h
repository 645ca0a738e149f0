#pragma once
// The master volume: the playback volume of the default sound card's master
// control, and the news of changes other programs make to it. Only the
// playback volume is driven; no switch, capture or routing control is
// touched. Used on the user-interface thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velomar::platform {

// One playback volume control of a mixer, with its bounds.
class MixerControl {
public:
    virtual ~MixerControl() = default;
    virtual long Minimum() const = 0;
    virtual long Maximum() const = 0;
    virtual int Channels() const = 0;
    virtual std::optional<long> Get(int channel) const = 0;
    virtual bool Set(int channel, long value) = 0;
    // Descriptors that become readable when the mixer has news.
    virtual std::vector<int> PollDescriptors() const = 0;
    // Takes in the mixer's news.
    virtual void HandleEvents() = 0;
};

class MasterVolume {
public:
    using ChangeCallback = std::function<void(long value)>;

    // Available when `control` is there; otherwise `reason` says why not.
    MasterVolume(std::unique_ptr<MixerControl> control, std::string reason);

    bool IsAvailable() const { return control_ != nullptr; }
    const std::string& UnavailableReason() const { return reason_; }
    // The control's values, or -1 when not available.
    long GetSteps() const;
    long GetMinimum() const;
    long GetMaximum() const;
    // The first channel's value; -1 when not available or the query fails.
    long GetVolume() const;
    // Sets every channel, when available and minimum <= value <= maximum;
    // otherwise nothing.
    void SetVolume(long value);

    // Called with the new value when another program changes the volume.
    void SetChangeCallback(ChangeCallback callback) { callback_ = std::move(callback); }
    std::vector<int> PollDescriptors() const;
    // To be called when a poll descriptor is readable.
    void HandleEvents();

private:
    std::unique_ptr<MixerControl> control_;
    std::string reason_;
    ChangeCallback callback_;
    long lastValue_ = -1;
};

}  // namespace velomar::platform
