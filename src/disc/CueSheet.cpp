/*
 * Builds disc-at-once cue sheets, either from a DiscModel for the recorder or from raw track
 * lengths, and serializes them to bytes. Both builders run ModelFault first and return either a
 * sheet or the diagnostic text. Entries are appended in disc order: an optional catalog pair, the
 * lead-in, then per track an ISRC pair, INDEX 0, INDEX 1 and further indices, and finally the
 * lead-out.
 */
#include "disc/CueSheet.h"

#include "disc/Msf.h"

namespace velomar::disc {
namespace {

// Low nibble of the CTL/ADR byte: 1 marks a position entry, 2 and 3 the two-entry catalog and ISRC
// pairs.
constexpr std::uint8_t kAdrPosition = 1;
constexpr std::uint8_t kAdrCatalog = 2;
constexpr std::uint8_t kAdrIsrc = 3;

// ORs adr 1 into the control nibble and splits discFrames into plain minute, second and frame;
// discFrames must stay below kClockFrames, which ModelFault's lead-out check ensures.
CueEntry PositionEntry(std::uint8_t control, int track, int index, DataForm form, std::int32_t discFrames)
{
    const Msf time = Msf::FromFrames(discFrames);
    return CueEntry{static_cast<std::uint8_t>(control | kAdrPosition),
                    static_cast<std::uint8_t>(track),
                    static_cast<std::uint8_t>(index),
                    static_cast<std::uint8_t>(form),
                    0,
                    time.minute,
                    time.second,
                    time.frame};
}

CueEntry LeadInEntry(std::uint8_t control, DataForm form)
{
    return PositionEntry(control, kLeadInTrack, 0, form, 0);
}

CueEntry LeadOutEntry(std::int32_t discFrames)
{
    return PositionEntry(0, kLeadOutTrack, 1, DataForm::NoHostData, discFrames);
}

std::uint8_t Ascii(char c)
{
    return static_cast<std::uint8_t>(c);
}

// Needs a validated 13-digit string: the first entry holds digits 0-6 in bytes 1-7, the second
// holds digits 7-12 in bytes 1-6 and a zero last byte.
void AppendCatalogEntries(const std::string& digits, std::uint8_t control, CueSheet& sheet)
{
    const auto adr = static_cast<std::uint8_t>(control | kAdrCatalog);
    sheet.push_back(CueEntry{adr, Ascii(digits[0]), Ascii(digits[1]), Ascii(digits[2]), Ascii(digits[3]),
                             Ascii(digits[4]), Ascii(digits[5]), Ascii(digits[6])});
    sheet.push_back(CueEntry{adr, Ascii(digits[7]), Ascii(digits[8]), Ascii(digits[9]), Ascii(digits[10]),
                             Ascii(digits[11]), Ascii(digits[12]), 0});
}

// Both entries repeat the track number in byte 1 and each carries six ISRC characters in bytes
// 2-7, so the string must have 12 characters.
void AppendIsrcEntries(const std::string& isrc, std::uint8_t control, int track, CueSheet& sheet)
{
    const auto adr = static_cast<std::uint8_t>(control | kAdrIsrc);
    const auto number = static_cast<std::uint8_t>(track);
    sheet.push_back(CueEntry{adr, number, Ascii(isrc[0]), Ascii(isrc[1]), Ascii(isrc[2]), Ascii(isrc[3]),
                             Ascii(isrc[4]), Ascii(isrc[5])});
    sheet.push_back(CueEntry{adr, number, Ascii(isrc[6]), Ascii(isrc[7]), Ascii(isrc[8]), Ascii(isrc[9]),
                             Ascii(isrc[10]), Ascii(isrc[11])});
}

// Returns the first rule the model breaks as text, or an empty string when it breaks none; the
// checks run in order, so an empty track list is reported before any track is read.
std::string ModelFault(const DiscModel& model)
{
    if (model.tracks.empty()) {
        return "The disc has no tracks.";
    }
    if (model.tracks.size() > static_cast<std::size_t>(kMaxTracks)) {
        return "A disc holds at most 99 tracks.";
    }
    if (model.catalogNumber && !IsValidCatalogNumber(*model.catalogNumber)) {
        return "The catalog number must have 13 digits.";
    }
    for (std::size_t i = 0; i < model.tracks.size(); ++i) {
        const DiscTrack& track = model.tracks[i];
        const std::string number = std::to_string(i + 1);
        if (track.lengthSectors <= 0 || track.preGapSectors < 0) {
            return "Track " + number + " has no length.";
        }
        if (track.isrc && !IsValidIsrc(*track.isrc)) {
            return "Track " + number + " has an ISRC that is not 5 letters or digits and 7 digits.";
        }
        // INDEX 1 is implicit, so at most 98 offsets give indices 2 to 99.
        if (track.indexOffsets.size() > 98) {
            return "Track " + number + " has more than 99 indices.";
        }
        // Starting from 0 refuses an offset of 0, which would fall on INDEX 1, and each later
        // offset must exceed the one before it.
        std::int32_t previous = 0;
        for (const std::int32_t offset : track.indexOffsets) {
            if (offset <= previous || offset >= track.lengthSectors) {
                return "Track " + number + " has an index outside the track or out of order.";
            }
            previous = offset;
        }
    }
    // The lead-out's disc time must stay below 100:00:00 (450000 frames) so every time fits the
    // three MSF bytes.
    if (LeadOutLba(model) + kLbaZeroFrames >= kClockFrames) {
        return "The disc is longer than 99:59:74.";
    }
    return {};
}

}  // namespace

std::array<std::uint8_t, kCueEntryBytes> CueEntry::Bytes() const
{
    return {controlAdr, track, index, dataForm, scms, minute, second, frame};
}

CueEntry CueEntry::FromBytes(std::span<const std::uint8_t, kCueEntryBytes> bytes)
{
    return CueEntry{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]};
}

// Concatenates each entry's eight bytes in sheet order.
std::vector<std::uint8_t> CueSheetBytes(const CueSheet& sheet)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(sheet.size() * kCueEntryBytes);
    for (const CueEntry& entry : sheet) {
        const auto entryBytes = entry.Bytes();
        bytes.insert(bytes.end(), entryBytes.begin(), entryBytes.end());
    }
    return bytes;
}

CueSheetBuild BuildMmcCueSheet(const DiscModel& model, LeadInContent leadIn)
{
    if (std::string fault = ModelFault(model); !fault.empty()) {
        return {std::nullopt, std::move(fault)};
    }
    // Only track 1's data flag sets the control of the catalog and lead-in entries.
    const std::uint8_t firstControl = model.tracks.front().data ? 0x40 : 0x00;
    CueSheet sheet;
    if (model.catalogNumber) {
        AppendCatalogEntries(*model.catalogNumber, firstControl, sheet);
    }
    sheet.push_back(LeadInEntry(
        firstControl, leadIn == LeadInContent::CdText ? DataForm::HostCdText : DataForm::NoHostData));

    const std::vector<std::int32_t> starts = TrackStartLbas(model);
    for (std::size_t i = 0; i < model.tracks.size(); ++i) {
        const DiscTrack& track = model.tracks[i];
        const int number = static_cast<int>(i) + 1;
        const std::uint8_t control = ControlBits(track);
        // starts[i] already includes track i's pre-gap. Example: tracks of 1000 and 2000 sectors,
        // the second with a 150-sector pre-gap, give starts 0 and 1150, so track 2 has INDEX 0 at
        // 1150 frames and INDEX 1 at 1300, and the lead-out lands at 3300 frames, 00:44:00.
        const std::int32_t startFrames = starts[i] + kLbaZeroFrames;
        // ISRC pairs are written only for audio tracks, ahead of the track's position entries.
        if (track.isrc && !track.data) {
            AppendIsrcEntries(*track.isrc, control, number, sheet);
        }
        // Track 1 always gets INDEX 0 at 00:00:00 for the two seconds before LBA 0; other tracks
        // get one only when they have a pre-gap.
        if (i == 0) {
            sheet.push_back(PositionEntry(control, number, 0, DataForm::HostAudio, 0));
        } else if (track.preGapSectors > 0) {
            sheet.push_back(
                PositionEntry(control, number, 0, DataForm::HostAudio, startFrames - track.preGapSectors));
        }
        sheet.push_back(PositionEntry(control, number, 1, DataForm::HostAudio, startFrames));
        int index = 2;
        for (const std::int32_t offset : track.indexOffsets) {
            sheet.push_back(
                PositionEntry(control, number, index++, DataForm::HostAudio, startFrames + offset));
        }
    }
    sheet.push_back(LeadOutEntry(LeadOutLba(model) + kLbaZeroFrames));
    return {std::move(sheet), {}};
}

CueSheetBuild BuildRawCueSheet(std::span<const RawTrack> tracks)
{
    // The model carries only lengths, so ModelFault checks the track count, the lengths and the
    // total time; pre-gaps stay zero there and do not move the lead-out.
    DiscModel model;
    for (const RawTrack& track : tracks) {
        DiscTrack audio;
        audio.lengthSectors = track.lengthSectors;
        model.tracks.push_back(std::move(audio));
    }
    if (std::string fault = ModelFault(model); !fault.empty()) {
        return {std::nullopt, std::move(fault)};
    }
    // A pre-gap is taken from the previous track's audio, so it must be shorter than that track.
    for (std::size_t i = 1; i < tracks.size(); ++i) {
        if (tracks[i].preGapSectors >= tracks[i - 1].lengthSectors) {
            return {std::nullopt, "The pre-gap of track " + std::to_string(i + 1) +
                                      " is not shorter than the track before it."};
        }
    }
    // tracks[0] exists here because ModelFault refuses an empty list.
    CueSheet sheet;
    sheet.push_back(LeadInEntry(0, DataForm::NoHostData));
    sheet.push_back(PositionEntry(0, 1, 0, DataForm::HostAudio, 0));
    sheet.push_back(PositionEntry(0, 1, 1, DataForm::HostAudio, kLbaZeroFrames));
    // The audio is one contiguous stream: each track starts where the previous
    // one's audio ends, and its pre-gap is the tail of that audio.
    std::int32_t trackEnd = kLbaZeroFrames + tracks[0].lengthSectors;
    // Example: lengths 1000 and 500 with a 100-sector pre-gap on track 2: trackEnd starts at 1150,
    // track 2 gets INDEX 0 at 1050 and INDEX 1 at 1150, and the lead-out lands at 1650 frames.
    for (std::size_t i = 1; i < tracks.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (tracks[i].preGapSectors > 0) {
            sheet.push_back(
                PositionEntry(0, number, 0, DataForm::HostAudio, trackEnd - tracks[i].preGapSectors));
        }
        sheet.push_back(PositionEntry(0, number, 1, DataForm::HostAudio, trackEnd));
        trackEnd += tracks[i].lengthSectors;
    }
    sheet.push_back(LeadOutEntry(trackEnd));
    return {std::move(sheet), {}};
}

}  // namespace velomar::disc
