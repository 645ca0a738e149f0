#pragma once
// A recorder driver over the image recorder, filled with a small layout,
// and the steps run one after another as the burn job runs them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drive/recorder/BaseDriver.h"
#include "drive/recorder/RecorderBench.h"
#include "platform/Event.h"

namespace velomar::drive::test {

// Sector `lba` of the program area: bytes that no other sector repeats.
inline std::vector<std::uint8_t> PatternSectors(std::int32_t lba, std::int32_t count)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * transport::kCdDaSectorBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto sector = lba + static_cast<std::int32_t>(i / transport::kCdDaSectorBytes);
        const auto offset = static_cast<std::int32_t>(i % transport::kCdDaSectorBytes);
        bytes[i] = static_cast<std::uint8_t>(sector * 7 + offset % 251);
    }
    return bytes;
}

template <class Driver>
class DriverFixture : public ::testing::Test {
protected:
    explicit DriverFixture(emulated::DiscPreset preset = emulated::DiscPreset::BlankCdR80)
        : bench_(preset), driver_(*bench_.transport, true)
    {
    }

    void Fill(std::vector<std::int32_t> lengths, RecorderOptions options = {})
    {
        std::vector<RecorderTrack> tracks;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            tracks.push_back(RecorderTrack{lengths[i], kTrackPreGapSectors, "Track " + std::to_string(i + 1),
                                           "Performer"});
        }
        driver_.SetTracks(std::move(tracks));
        driver_.SetAlbum("Album", "Band");
        driver_.SetOptions(options);
    }

    std::int32_t ProgramSectors() const
    {
        std::int32_t total = 0;
        for (const RecorderTrack& track : driver_.Tracks()) {
            total += track.lengthSectors;
        }
        return total;
    }

    // The program area in writes of 25 sectors, up to `end` (all when negative).
    bool WriteProgram(std::int32_t end = -1)
    {
        const std::int32_t last = end < 0 ? ProgramSectors() : end;
        for (std::int32_t lba = 0; lba < last; lba += 25) {
            const std::int32_t count = std::min(25, last - lba);
            if (!driver_.WriteBlocks(Context(), lba, PatternSectors(lba, count))) {
                return false;
            }
        }
        driver_.SetEndLba(last);
        return true;
    }

    // The steps before the program area; the text of the step that failed, if one did.
    bool PrepareAndStart(std::string& error)
    {
        return driver_.Prepare(Context(), error) && driver_.Start(Context(), error);
    }

    // Every step in order; the text of the step that failed, if one did.
    bool BurnAll(std::string& error)
    {
        return PrepareAndStart(error) && WriteProgram() && driver_.Finish(Context(), error);
    }

    DriverContext Context() { return DriverContext{window_, &log_, stop_}; }

    velomar::test::RecorderBench bench_;
    Driver driver_;
    velomar::test::RecordingTarget window_;
    velomar::test::RecordingTarget log_;
    platform::Event stop_;
};

}  // namespace velomar::drive::test
