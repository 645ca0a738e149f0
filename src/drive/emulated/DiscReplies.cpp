/*
 * Builds the byte replies to READ DISC INFORMATION, READ TRACK INFORMATION and the READ TOC
 * formats from a Disc. A recorded disc is described from its Recording's tracks and lead-out. A
 * disc with no recording is described as one invisible track covering its capacity. Replies of
 * fixed size start as a zeroed vector with their length field set at once. TOC replies grow
 * descriptor by descriptor, so their length is set only at the end. Every multi-byte number is
 * written big-endian through WriteBig.
 */
#include "drive/emulated/DiscReplies.h"

#include <algorithm>

#include "drive/emulated/Bytes.h"
#include "drive/emulated/CdTextPacks.h"

namespace velomar::drive::emulated {

namespace {

constexpr std::size_t kDiscInformationLength = 34;
constexpr std::size_t kTrackInformationLength = 36;
constexpr std::size_t kAtipLength = 28;
constexpr std::uint8_t kAdrPosition = 0x10;
constexpr std::uint8_t kLeadOutTrack = 0xAA;
constexpr std::uint8_t kInvisibleTrack = 0xFF;

void PutMsf(std::vector<std::uint8_t>& reply, std::size_t offset, disc::Msf time)
{
    // Byte 0 of a 4-byte MSF field stays zero, and minute, second and frame follow it.
    reply[offset] = 0;
    reply[offset + 1] = time.minute;
    reply[offset + 2] = time.second;
    reply[offset + 3] = time.frame;
}

void PutAddress(std::vector<std::uint8_t>& reply, std::size_t offset, std::int32_t lba, bool msf)
{
    if (msf) {
        PutMsf(reply, offset, disc::DiscTimeOfLba(lba));
    } else {
        // A negative LBA, such as one in the lead-in, goes out as its 32-bit two's complement.
        WriteBig(reply, offset, 4, static_cast<std::uint32_t>(lba));
    }
}

void AddTocDescriptor(std::vector<std::uint8_t>& reply, std::uint8_t control, std::uint8_t number,
                      std::int32_t lba, bool msf)
{
    const std::size_t offset = reply.size();
    reply.resize(offset + 8);
    // ADR 1 sits in the high nibble and CONTROL in the low one. For example, control 0 gives 10h
    // and control 2 gives 12h.
    reply[offset + 1] = static_cast<std::uint8_t>(kAdrPosition | control);
    reply[offset + 2] = number;
    PutAddress(reply, offset + 4, lba, msf);
}

void SetDataLength(std::vector<std::uint8_t>& reply)
{
    // The field counts the bytes after itself. A 36-byte reply therefore carries 34.
    WriteBig(reply, 0, 2, static_cast<std::uint32_t>(reply.size() - 2));
}

std::int32_t TrackEnd(const Recording& recording, std::size_t i)
{
    // A track ends where the next one starts, and the last track ends at the lead-out. Callers
    // must pass a valid index into a non-empty track list.
    return i + 1 < recording.tracks.size() ? recording.tracks[i + 1].startLba : recording.leadOutLba;
}

std::vector<std::uint8_t> RecordedTrack(const Disc& disc, std::size_t i)
{
    const Recording& recording = disc.recording;
    const TocTrack& track = recording.tracks[i];
    std::vector<std::uint8_t> reply(kTrackInformationLength);
    SetDataLength(reply);
    reply[2] = track.number;
    // Byte 3 holds session number 1, because a recording here has a single session.
    reply[3] = 1;
    reply[5] = track.control;
    reply[6] = 0x0F;  // data mode: not a data track
    WriteBig(reply, 8, 4, static_cast<std::uint32_t>(track.startLba));
    const std::int32_t size = TrackEnd(recording, i) - track.startLba;
    WriteBig(reply, 24, 4, static_cast<std::uint32_t>(size));
    // For example, a track at 0 followed by one at 15000 has a size of 15000 and a last recorded
    // address of 14999.
    WriteBig(reply, 28, 4, static_cast<std::uint32_t>(track.startLba + size - 1));
    return reply;
}

std::vector<std::uint8_t> InvisibleTrack(const Disc& disc, std::int32_t nextWritable)
{
    std::vector<std::uint8_t> reply(kTrackInformationLength);
    SetDataLength(reply);
    reply[2] = 1;
    reply[3] = 1;
    reply[5] = 0x04;  // track mode until a cue sheet says otherwise
    reply[6] = disc.Blank() ? 0x4F : 0x0F;  // blank (unless a burn was cut short), data mode unknown
    reply[7] = disc.Blank() ? 0x01 : 0x00;  // next writable address valid
    WriteBig(reply, 12, 4, static_cast<std::uint32_t>(nextWritable));
    // A negative next writable address is clamped to 0, so the free blocks never exceed the
    // capacity. For example, a capacity of 1000 with next writable 200 leaves 800 free.
    WriteBig(reply, 16, 4, static_cast<std::uint32_t>(disc.Capacity() - std::max(nextWritable, 0)));
    WriteBig(reply, 24, 4, static_cast<std::uint32_t>(disc.Capacity()));
    return reply;
}

}  // namespace

std::uint8_t DiscStatus(const Disc& disc)
{
    // An open session is tested first, so it outranks the recorded and appendable flags.
    if (disc.sessionOpen) {
        return 0x05;  // last session incomplete, disc incomplete
    }
    if (disc.recorded && disc.appendable) {
        return 0x01;  // last session closed (the next one empty), disc appendable
    }
    return disc.recorded ? 0x0E : 0x00;  // last session complete, disc complete; or empty, blank
}

std::vector<std::uint8_t> DiscInformation(const Disc& disc, DiscInfoTimes times)
{
    std::vector<std::uint8_t> reply(kDiscInformationLength);
    SetDataLength(reply);
    const bool erasable = disc.kind == MediumKind::CdRw;
    reply[2] = static_cast<std::uint8_t>((erasable ? 0x10 : 0x00) | DiscStatus(disc));
    // A recorded disc must have at least one track, because front() and back() are read without a
    // check.
    reply[3] = disc.recorded ? disc.recording.tracks.front().number : 1;
    reply[4] = 1;
    reply[5] = reply[3];
    reply[6] = disc.recorded ? disc.recording.tracks.back().number : 1;
    reply[7] = 0x20;  // unrestricted use
    reply[8] = 0x00;  // CD-DA or CD-ROM
    // The ATIP times are given only for a blank recordable disc, and every other disc reads FFh in
    // all eight bytes.
    if (!disc.Blank() || disc.kind == MediumKind::CdRom) {
        std::fill(reply.begin() + 16, reply.begin() + 24, std::uint8_t{0xFF});
    } else {
        PutMsf(reply, 16, disc.leadInStart);
        PutMsf(reply, 20, disc.lastLeadOutStart);
        if (times == DiscInfoTimes::NoLeadInStart) {
            std::fill(reply.begin() + 16, reply.begin() + 20, std::uint8_t{0xFF});
        } else if (times == DiscInfoTimes::Neither) {
            std::fill(reply.begin() + 16, reply.begin() + 24, std::uint8_t{0x00});
        }
    }
    return reply;
}

std::optional<std::vector<std::uint8_t>> TrackInformation(const Disc& disc, std::uint8_t addressType,
                                                          std::uint32_t address, std::int32_t nextWritable)
{
    const auto& tracks = disc.recording.tracks;
    switch (addressType) {
        case 0:
            if (!disc.recorded) {
                // Any LBA below the capacity falls in the invisible track, and anything at or
                // beyond it has no answer.
                return address < static_cast<std::uint32_t>(disc.Capacity())
                           ? std::optional(InvisibleTrack(disc, nextWritable))
                           : std::nullopt;
            }
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                // The cast back to a signed value lets lead-in addresses such as FFFFFF6Ah compare
                // as negative LBAs.
                const auto lba = static_cast<std::int32_t>(address);
                // The lookup is a half-open range per track, so the lead-out LBA itself matches no
                // track.
                if (lba >= tracks[i].startLba && lba < TrackEnd(disc.recording, i)) {
                    return RecordedTrack(disc, i);
                }
            }
            return std::nullopt;
        case 1:
            if (!disc.recorded) {
                // Only track 1 or FFh name the invisible track of an unrecorded disc.
                return address == 1 || address == kInvisibleTrack
                           ? std::optional(InvisibleTrack(disc, nextWritable))
                           : std::nullopt;
            }
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                if (tracks[i].number == address) {
                    return RecordedTrack(disc, i);
                }
            }
            return std::nullopt;
        case 2:
            // Only session 1 exists, and its first track answers for it.
            if (address != 1) {
                return std::nullopt;
            }
            return disc.recorded ? RecordedTrack(disc, 0) : InvisibleTrack(disc, nextWritable);
        default:
            return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> TableOfContents(const Disc& disc, bool msf, std::uint8_t startTrack)
{
    if (!disc.recorded) {
        return std::nullopt;
    }
    const Recording& recording = disc.recording;
    std::vector<std::uint8_t> reply(4);
    reply[2] = recording.tracks.front().number;
    reply[3] = recording.tracks.back().number;
    if (startTrack != kLeadOutTrack) {
        // A start track of 0 passes this test and lists every track, while one above the last
        // track has no answer.
        if (startTrack > recording.tracks.back().number) {
            return std::nullopt;
        }
        for (const TocTrack& track : recording.tracks) {
            if (track.number >= startTrack) {
                AddTocDescriptor(reply, track.control, track.number, track.startLba, msf);
            }
        }
    }
    // The lead-out descriptor borrows the control of the last track, and it is always the final
    // entry. For example, three tracks from start 2 give descriptors for 2, 3 and AAh, making 28
    // bytes with a data length of 26.
    AddTocDescriptor(reply, recording.tracks.back().control, kLeadOutTrack, recording.leadOutLba, msf);
    SetDataLength(reply);
    return reply;
}

std::optional<std::vector<std::uint8_t>> SessionInformation(const Disc& disc, bool msf)
{
    if (!disc.recorded) {
        return std::nullopt;
    }
    // The header's first and last complete session numbers are both 1.
    std::vector<std::uint8_t> reply{0, 0, 1, 1};
    const TocTrack& first = disc.recording.tracks.front();
    AddTocDescriptor(reply, first.control, first.number, first.startLba, msf);
    SetDataLength(reply);
    return reply;
}

std::optional<std::vector<std::uint8_t>> Atip(const Disc& disc)
{
    if (disc.kind == MediumKind::CdRom) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> reply(kAtipLength);
    SetDataLength(reply);
    reply[4] = 0x80;  // bit 7 set, as the ATIP's writing power byte has it
    // Bit 7 is set for every recordable disc, and bit 6 is set as well for a CD-RW.
    reply[6] = static_cast<std::uint8_t>(0x80 | (disc.kind == MediumKind::CdRw ? 0x40 : 0x00));  // disc type
    // PutMsf zeroes bytes 7 and 11, so the two times occupy bytes 8-10 and 12-14.
    PutMsf(reply, 7, disc.leadInStart);
    PutMsf(reply, 11, disc.lastLeadOutStart);
    return reply;
}

std::optional<std::vector<std::uint8_t>> CdTextOfLeadIn(const Disc& disc)
{
    if (!disc.recorded) {
        return std::nullopt;
    }
    return CdTextReplyBytes(disc.recording.cdText);
}

}  // namespace velomar::drive::emulated
