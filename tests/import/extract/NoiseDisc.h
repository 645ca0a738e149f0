#pragma once
// An audio disc of two tracks of noise (every sector unlike every other)
// with a tenth of a second of silence at either end of the disc, loaded
// into the image recorder and reached through a transport as the import
// dialog reaches a reader. Track 1 holds 500 sectors, track 2 300: both
// reach past sector 450, where other pressings' offsets are found.
#include <cstdint>
#include <memory>
#include <string>

#include "drive/emulated/EmulatedDrive.h"
#include "drive/emulated/EmulatedScsiDevice.h"
#include "drive/transport/ScsiTransport.h"
#include "support/TempFolder.h"

namespace velomar::import::test {

class NoiseDisc {
public:
    static constexpr std::int32_t kTrack2Start = 500;
    static constexpr std::int32_t kLeadOut = 800;
    static constexpr std::size_t kSectorBytes = 2352;
    static constexpr std::size_t kSilentSamples = 4410;

    NoiseDisc()
    {
        std::uint32_t state = 0x2545F491u;
        audio_.resize(std::size_t{kLeadOut} * kSectorBytes);
        for (std::size_t at = kSilentSamples * 4; at < audio_.size() - kSilentSamples * 4; ++at) {
            state = state * 1664525u + 1013904223u;
            audio_[at] = static_cast<char>(state >> 24);
        }
        velomar::test::WriteFile(folder_ / "disc.bin", audio_);
        velomar::test::WriteFile(folder_ / "disc.cue",
                                 "FILE \"disc.bin\" BINARY\n"
                                 "  TRACK 01 AUDIO\n"
                                 "    INDEX 01 00:00:00\n"
                                 "  TRACK 02 AUDIO\n"
                                 "    INDEX 01 00:06:50\n");
        loadError_ = drive_->LoadImage(folder_ / "disc.cue");
        transport_->AddProvider(std::make_shared<drive::ImageRecorderProvider>(drive_));
    }

    // The disc's audio from sector `first` up to, not including, `end`.
    std::string Audio(std::int32_t first, std::int32_t end) const
    {
        return audio_.substr(static_cast<std::size_t>(first) * kSectorBytes,
                             static_cast<std::size_t>(end - first) * kSectorBytes);
    }
    std::string Track(int number) const
    {
        return number == 1 ? Audio(0, kTrack2Start) : Audio(kTrack2Start, kLeadOut);
    }
    // The whole disc's audio.
    const std::string& Bytes() const { return audio_; }

    const std::string& LoadError() const { return loadError_; }
    drive::EmulatedDrive& Drive() { return *drive_; }
    drive::transport::ScsiTransport& Transport() { return *transport_; }

private:
    velomar::test::TempFolder folder_;
    std::string audio_;
    std::shared_ptr<drive::EmulatedDrive> drive_ = std::make_shared<drive::EmulatedDrive>(folder_ / "images");
    std::unique_ptr<drive::transport::ScsiTransport> transport_ =
        std::make_unique<drive::transport::ScsiTransport>(drive::transport::TransportOptions{}, nullptr);
    std::string loadError_;
};

}  // namespace velomar::import::test
