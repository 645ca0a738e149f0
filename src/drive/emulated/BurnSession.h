#pragma once
// One burn from the first WRITE to SYNCHRONIZE CACHE: the address the drive
// expects next, the block size each area takes, and what the sectors become.
// A cue-sheet (session-at-once) burn takes 96-byte CD-Text sectors in the
// lead-in when the cue sheet announces them, then 2352-byte sectors from
// LBA -150 to the lead-out. A raw burn takes 2352-byte sectors with 16 or 96
// bytes of subchannel each, from the start of the lead-in to the end of the
// lead-out, and the tracks are read from the Q subchannel.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "drive/emulated/CdTextPacks.h"
#include "drive/emulated/Disc.h"
#include "drive/emulated/ImageFiles.h"
#include "drive/emulated/RawTrackMap.h"
#include "drive/emulated/ReceivedCueSheet.h"
#include "drive/emulated/Sense.h"

namespace velomar::drive::emulated {

struct BurnTarget {
    std::filesystem::path folder;
    bool testWrite = false;  // accept everything, keep nothing
};

struct BurnFinish {
    std::optional<SenseCode> sense;      // the burn could not be finished
    std::optional<Recording> recording;  // the disc as written (none after a test write)
    std::optional<FinishedImage> image;
    std::string problem;
};

class BurnSession {
public:
    // A cue-sheet burn; nullptr with `problem` when the image files cannot be made.
    static std::unique_ptr<BurnSession> ForCueSheet(ReceivedCueSheet sheet, const Disc& disc,
                                                    const BurnTarget& target, std::string& problem);
    // A raw burn with 16 (data block type 1) or 96 bytes of subchannel per sector.
    static std::unique_ptr<BurnSession> ForRaw(std::size_t subchannelBytes, const Disc& disc,
                                               const BurnTarget& target, std::string& problem);

    std::int32_t NextLba() const { return next_; }
    bool RawMode() const { return subchannelBytes_ > 0; }
    // A cue-sheet burn whose CD-Text lead-in is still to be written.
    bool WritesCdTextLeadIn() const;
    // The bytes a WRITE of `count` sectors from `lba` carries.
    std::size_t TransferBytes(std::int32_t lba, std::uint32_t count) const;
    // The address check and the sectors kept; the caller has checked the data length.
    std::optional<SenseCode> Write(std::int32_t lba, std::uint32_t count, std::span<const std::uint8_t> data);
    BurnFinish Finish(const std::string& baseName);
    // Why the last Write failed when the image's files could not take the
    // sectors (a full disk): the host's fault, not the disc's.
    const std::string& HostFault() const { return hostFault_; }
    // The album title received as CD-Text, empty without one.
    std::string AlbumTitle() const { return DecodeTitles(cdText_.Packs()).albumTitle; }

private:
    BurnSession(const Disc& disc, const BurnTarget& target);
    std::size_t BlockBytes(std::int32_t lba) const;
    std::int32_t EndLba() const;
    bool KeepSector(std::int32_t lba, std::span<const std::uint8_t> sector);
    bool HostFailed();  // notes the files' reason and gives false
    std::vector<ImageTrack> Tracks() const;

    BurnTarget target_;
    std::int32_t next_ = 0;
    std::int32_t capacity_ = 0;
    std::optional<ReceivedCueSheet> sheet_;
    std::size_t subchannelBytes_ = 0;
    std::unique_ptr<ImageFiles> files_;
    CdTextCollector cdText_;
    RawTrackMap rawTracks_;
    std::int32_t programSectors_ = 0;  // kept in the BIN
    std::string hostFault_;
};

}  // namespace velomar::drive::emulated
