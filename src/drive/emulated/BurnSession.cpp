/*
 * Records one burn into the emulated image recorder, either from a received cue sheet or in raw
 * mode with subchannel bytes after each sector. A factory sets the first expected address and,
 * unless the burn is a test write, creates the image files. That address is the lead-in in raw
 * mode or when the sheet carries CD-Text, and the sheet's first index otherwise. Write accepts
 * only consecutive addresses and stores each sector through KeepSector. Finish checks the burn
 * reached its end, commits the files and builds the Recording of the written disc.
 */
#include "drive/emulated/BurnSession.h"

#include <algorithm>

namespace velomar::drive::emulated {

namespace {

// Addresses below this are lead-in; from here up to 0 lies the pregap, which is accepted but not
// stored.
constexpr std::int32_t kPregapStart = -disc::kLbaZeroFrames;
// The longest lead-out a raw burn writes (the lead-out after a lead-in above 80 minutes).
constexpr std::int32_t kLongestLeadOut = 6750;

std::string FileName(const std::string& base, const char* extension)
{
    return base + extension;
}

}  // namespace

BurnSession::BurnSession(const Disc& disc, const BurnTarget& target)
    : target_(target), capacity_(disc.Capacity())
{
}

std::unique_ptr<BurnSession> BurnSession::ForCueSheet(ReceivedCueSheet sheet, const Disc& disc,
                                                      const BurnTarget& target, std::string& problem)
{
    std::unique_ptr<BurnSession> session(new BurnSession(disc, target));
    // With CD-Text in the lead-in the host must start at the disc's lead-in address; otherwise it
    // starts at the sheet's first index.
    session->next_ = sheet.leadInCarriesCdText ? disc.LeadInLba() : sheet.FirstIndexLba();
    session->sheet_ = std::move(sheet);
    // A test write creates no files, so files_ stays empty; KeepSector is then never called and
    // Finish returns before using it.
    if (!target.testWrite) {
        session->files_ = ImageFiles::Create(target.folder, false, problem);
        if (!session->files_) {
            return nullptr;
        }
    }
    return session;
}

std::unique_ptr<BurnSession> BurnSession::ForRaw(std::size_t subchannelBytes, const Disc& disc,
                                                 const BurnTarget& target, std::string& problem)
{
    std::unique_ptr<BurnSession> session(new BurnSession(disc, target));
    session->next_ = disc.LeadInLba();
    session->subchannelBytes_ = subchannelBytes;
    if (!target.testWrite) {
        session->files_ = ImageFiles::Create(target.folder, true, problem);
        if (!session->files_) {
            return nullptr;
        }
    }
    return session;
}

bool BurnSession::WritesCdTextLeadIn() const
{
    return sheet_ && sheet_->leadInCarriesCdText && next_ < kPregapStart;
}

std::size_t BurnSession::BlockBytes(std::int32_t lba) const
{
    // Raw blocks are a sector plus subchannelBytes_ at every address, lead-in included. Cue-sheet
    // blocks use the lead-in size below the pregap.
    if (RawMode()) {
        return kSectorBytes + subchannelBytes_;
    }
    return lba < kPregapStart ? kLeadInSectorBytes : kSectorBytes;
}

std::int32_t BurnSession::EndLba() const
{
    // A raw burn has no sheet, so its limit is the capacity plus the longest lead-out.
    return sheet_ ? sheet_->leadOutLba : capacity_ + kLongestLeadOut;
}

std::size_t BurnSession::TransferBytes(std::int32_t lba, std::uint32_t count) const
{
    std::size_t bytes = 0;
    // Example: a cue-sheet transfer starting 2 sectors before the pregap with count 5 gives leadIn
    // = min(5, 2) = 2, so it is sized as 2 lead-in sectors and 3 ordinary ones.
    if (!RawMode() && lba < kPregapStart) {
        const auto leadIn =
            static_cast<std::uint32_t>(std::min<std::int64_t>(count, kPregapStart - std::int64_t{lba}));
        bytes += leadIn * kLeadInSectorBytes;
        count -= leadIn;
    }
    return bytes + std::size_t{count} * BlockBytes(std::max(lba, kPregapStart));
}

std::optional<SenseCode> BurnSession::Write(std::int32_t lba, std::uint32_t count,
                                            std::span<const std::uint8_t> data)
{
    // Out-of-order or repeated addresses are refused, which keeps the burn strictly sequential.
    if (lba != next_) {
        return kInvalidAddressForWrite;
    }
    // The end test is done in 64 bits, so lba + count cannot overflow.
    if (std::int64_t{lba} + count > EndLba()) {
        return kLbaOutOfRange;
    }
    std::size_t offset = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t sector = lba + static_cast<std::int32_t>(i);
        const std::size_t size = BlockBytes(sector);
        // Data is consumed at each sector's own size, and next_ advances only after every sector
        // of the transfer was kept.
        if (!target_.testWrite && !KeepSector(sector, data.subspan(offset, size))) {
            return kWriteError;
        }
        offset += size;
    }
    next_ = lba + static_cast<std::int32_t>(count);
    return std::nullopt;
}

bool BurnSession::KeepSector(std::int32_t lba, std::span<const std::uint8_t> sector)
{
    if (lba < kPregapStart && !RawMode()) {
        // Cue-sheet lead-in sectors hold CD-Text and are kept in memory for the .cdt file and the
        // titles.
        cdText_.AddLeadInSector(sector);
        return true;
    }
    // Pregap sectors and raw lead-in sectors are accepted without being stored.
    if (lba < 0) {
        return true;
    }
    if (RawMode()) {
        const auto subchannel = sector.subspan(kSectorBytes);
        // The subchannel is read for each raw sector before the lead-out test, so track and index
        // starts come from it.
        rawTracks_.AddSector(lba, subchannel);
        if (rawTracks_.InLeadOut()) {
            return true;
        }
        // A raw sector at or past capacity that is not in the lead-out fails the write.
        if (lba >= capacity_) {
            return false;
        }
        if (!files_->AppendSubchannel(subchannel)) {
            return HostFailed();
        }
    }
    ++programSectors_;
    // programSectors_ counts the stored audio sectors and later becomes the recording's lead-out
    // address.
    return files_->AppendAudio(sector.first(kSectorBytes)) || HostFailed();
}

bool BurnSession::HostFailed()
{
    // The file layer's failure text is kept in hostFault_, and the false return makes Write answer
    // kWriteError.
    hostFault_ = files_->FailureText();
    return false;
}

std::vector<ImageTrack> BurnSession::Tracks() const
{
    // Cue-sheet tracks and indexes come from the sheet as sent, not from the sectors written.
    if (!RawMode()) {
        std::vector<ImageTrack> tracks;
        for (const CueSheetTrack& track : sheet_->tracks) {
            ImageTrack image{track.number, track.control, {}, track.isrc};
            for (const CueSheetIndex& index : track.indexes) {
                image.indexes.push_back(ImageIndex{index.number, index.lba});
            }
            tracks.push_back(image);
        }
        return tracks;
    }
    std::vector<ImageTrack> tracks = rawTracks_.Tracks();
    for (ImageTrack& track : tracks) {
        // A raw track without index 1 gets one at its last index's address, because Finish takes
        // each track's index 1 as its start.
        if (std::none_of(track.indexes.begin(), track.indexes.end(),
                         [](const ImageIndex& index) { return index.number == 1; })) {
            track.indexes.push_back(ImageIndex{1, track.indexes.back().lba});
        }
    }
    return tracks;
}

BurnFinish BurnSession::Finish(const std::string& baseName)
{
    // A raw burn is complete once any track was seen, or always in a test write. A cue-sheet burn
    // must have written exactly up to its lead-out address.
    const bool complete = RawMode() ? !rawTracks_.Tracks().empty() || target_.testWrite : next_ == EndLba();
    if (!complete) {
        return BurnFinish{kCommandSequenceError, std::nullopt, std::nullopt,
                          "The burn ended before the disc was complete."};
    }
    // A test write ends with an empty BurnFinish: no image and no recording.
    if (target_.testWrite) {
        return BurnFinish{};
    }
    ImageDescription description;
    description.tracks = Tracks();
    description.catalog = RawMode() ? rawTracks_.Catalog() : sheet_ ? sheet_->catalog : std::string();
    const std::vector<CdTextPack> packs = cdText_.Packs();
    description.titles = DecodeTitles(packs);
    // Commit calls this with the final base name, and the cue names the .cdt file only when there
    // are CD-Text packs.
    const CueTextMaker cueText = [&description, &packs](const std::string& base) {
        ImageDescription named = description;
        named.binName = FileName(base, ".bin");
        named.cdTextName = packs.empty() ? std::string() : FileName(base, ".cdt");
        return CueFileText(named);
    };
    BurnFinish finish;
    finish.image =
        files_->Commit(baseName, cueText,
                       packs.empty() ? std::vector<std::uint8_t>() : CdTextFileBytes(packs), finish.problem);
    // When the commit fails, the problem Commit filled is returned with a write error sense.
    if (!finish.image) {
        finish.sense = kWriteError;
        return finish;
    }
    Recording recording;
    for (const ImageTrack& track : description.tracks) {
        const auto start = std::find_if(track.indexes.begin(), track.indexes.end(),
                                        [](const ImageIndex& index) { return index.number == 1; });
        recording.tracks.push_back(TocTrack{track.number, track.control, start->lba, track.isrc});
    }
    // The recording maps addresses 0 to programSectors_ onto the start of the .bin, so the
    // lead-out follows the last stored sector.
    recording.leadOutLba = programSectors_;
    recording.sectors = SectorSource({SectorStretch{0, programSectors_, finish.image->bin, 0}});
    recording.cdText = packs;
    recording.catalog = description.catalog;
    finish.recording = std::move(recording);
    return finish;
}

}  // namespace velomar::drive::emulated
