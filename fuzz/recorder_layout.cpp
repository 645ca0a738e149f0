// The recorder drivers describe any layout the burn job lets through (1 to 99
// tracks of at least 300 sectors) with their own cue sheets. Whatever the
// lengths, both sheets are built or refused together, a built sheet passes
// the checker, and its lead-out lies right after the last track.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "disc/CueSheet.h"
#include "disc/CueSheetCheck.h"
#include "burn/job/BurnWriter.h"
#include "drive/recorder/BaseDriver.h"

namespace {

using namespace velomar;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void RequireAccepted(const velomar::disc::CueSheet& sheet, std::int64_t programSectors)
{
    const velomar::disc::CueSheetCheck check = velomar::disc::CheckCueSheet(velomar::disc::CueSheetBytes(sheet), 0x00);
    Require(check.sheet.has_value());
    Require(check.sheet->points.back().discFrames == programSectors + 150);
}

}  // namespace

// Three bytes per track: its length in CD bytes as the layout measured it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t trackCount = std::min<std::size_t>(size / 3, 99);
    if (trackCount == 0) {
        return 0;
    }
    velomar::disc::DiscModel model;
    std::vector<velomar::disc::RawTrack> rawTracks;
    std::int64_t programSectors = 0;
    for (std::size_t i = 0; i < trackCount; ++i) {
        const std::int64_t pcmBytes =
            (std::int64_t{data[3 * i]} << 16 | std::int64_t{data[3 * i + 1]} << 8 | data[3 * i + 2]) * 64;
        const std::int32_t sectors = burn::TrackSectors(pcmBytes);
        Require(sectors >= burn::kMinimumTrackSectors && sectors >= pcmBytes / 2352);
        velomar::disc::DiscTrack track;
        track.lengthSectors = sectors;
        model.tracks.push_back(track);
        rawTracks.push_back(velomar::disc::RawTrack{sectors, drive::kTrackPreGapSectors});
        programSectors += sectors;
    }
    const velomar::disc::CueSheetBuild mmc = velomar::disc::BuildMmcCueSheet(model, velomar::disc::LeadInContent::CdText);
    const velomar::disc::CueSheetBuild raw = velomar::disc::BuildRawCueSheet(rawTracks);
    Require(mmc.sheet.has_value() == raw.sheet.has_value());
    if (mmc.sheet) {
        Require(mmc.sheet->size() == trackCount + 3);
        RequireAccepted(*mmc.sheet, programSectors);
        RequireAccepted(*raw.sheet, programSectors);
    }
    return 0;
}
