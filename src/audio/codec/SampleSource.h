#pragma once
// A source read as interleaved 16-bit samples at its own rate: a WAV file, or
// a FLAC, Ogg Vorbis or Opus stream decoded by its library. Whatever the
// file holds arrives as one or two channels; more are down-mixed to stereo.
// The producer, the level scan, the player and `convert` read every such
// source through this one interface.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velomar::audio::codec {

class SampleSource {
public:
    virtual ~SampleSource() = default;

    // The rate the samples are played at, and the channels delivered (1 or 2).
    virtual std::uint32_t SampleRate() const = 0;
    virtual int Channels() const = 0;

    // Reads the next whole frames into `samples`, as many as fit; 0 at the
    // end; empty when the file cannot be read or decoded on, with the reason
    // in FailureText.
    virtual std::optional<std::size_t> Read(std::span<std::int16_t> samples) = 0;
    // After a failed Read: the file ended before the data its header
    // promised when it was opened (it was cut while being read). A coded
    // stream names its own early end in FailureText instead.
    virtual bool CutShort() const { return false; }

    // Passes over up to `frames` frames from the start or where reading
    // stands; false on a failure, with the reason in FailureText.
    virtual bool Skip(std::uint64_t frames) = 0;

    // The localized text of the last failure, naming the file and, for a
    // damaged stream, the time where it failed.
    virtual std::string FailureText() const = 0;
};

}  // namespace velomar::audio::codec
