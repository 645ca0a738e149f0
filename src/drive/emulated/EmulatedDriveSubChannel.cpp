// READ SUB-CHANNEL: what the disc's Q subchannel carries besides positions,
// the catalog number (format 02h) and a track's ISRC (format 03h), from the
// image's CUE sheet or what a burn sent; the current position (01h) of a
// drive that plays nothing.
#include <algorithm>

#include "drive/emulated/Bytes.h"
#include "drive/emulated/EmulatedDrive.h"

namespace velomar::drive {

using namespace emulated;

namespace {

constexpr std::uint8_t kPositionFormat = 0x01;
constexpr std::uint8_t kCatalogFormat = 0x02;
constexpr std::uint8_t kIsrcFormat = 0x03;
// Audio status 15h: no current audio status to return.
constexpr std::uint8_t kNoAudioStatus = 0x15;
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kCodeDataBytes = 20;
constexpr std::size_t kPositionDataBytes = 12;

// Byte 4 holds the valid bit; the characters follow from byte 5.
std::vector<std::uint8_t> CodeData(std::uint8_t format, const std::string& code)
{
    std::vector<std::uint8_t> data(kCodeDataBytes, 0);
    data[0] = format;
    if (!code.empty()) {
        data[4] = 0x80;
        std::copy(code.begin(), code.end(), data.begin() + 5);
    }
    return data;
}

}  // namespace

transport::ScsiResult EmulatedDrive::ReadSubChannel(const transport::ScsiCommand& command)
{
    const auto& cdb = command.cdb;
    if (const auto problem = MediumProblem()) {
        return Check(*problem);
    }
    const bool subQ = (cdb[2] & 0x40) != 0;
    const std::uint8_t format = cdb[3];
    std::vector<std::uint8_t> data;
    if (subQ && format == kPositionFormat) {
        data.assign(kPositionDataBytes, 0);
        data[0] = kPositionFormat;
    } else if (subQ && format == kCatalogFormat) {
        data = CodeData(kCatalogFormat, disc_->recorded ? disc_->recording.catalog : std::string());
    } else if (subQ && format == kIsrcFormat) {
        const auto& tracks = disc_->recording.tracks;
        const auto track = std::find_if(tracks.begin(), tracks.end(),
                                        [&](const TocTrack& entry) { return entry.number == cdb[6]; });
        if (!disc_->recorded || track == tracks.end()) {
            return Check(kInvalidFieldInCdb);
        }
        data = CodeData(kIsrcFormat, track->isrc);
        data[1] = static_cast<std::uint8_t>(0x30 | track->control);  // ADR 3, the track's control
        data[2] = track->number;
    } else if (subQ) {
        return Check(kInvalidFieldInCdb);
    }
    std::vector<std::uint8_t> reply(kHeaderBytes, 0);
    reply[1] = kNoAudioStatus;
    WriteBig(reply, 2, 2, static_cast<std::uint32_t>(data.size()));
    reply.insert(reply.end(), data.begin(), data.end());
    return Reply(command, reply, ReadBig(cdb, 7, 2));
}

}  // namespace velomar::drive
