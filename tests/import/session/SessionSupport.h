#pragma once
// What the import session tests share: a presenter that remembers what it
// showed, and a reader whose table of contents the test writes, for discs the
// image recorder cannot hold (data tracks, a second session).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/MessageBox.h"
#include "drive/transport/ScsiDevice.h"
#include "drive/transport/ScsiTransport.h"
#include "support/OneDevice.h"
#include "support/RecordingPresenter.h"

namespace velomar::import::test {

using velomar::test::RecordingPresenter;
using velomar::test::OneDevice;

struct TocTrack {
    std::uint8_t track;
    bool data;
    std::int32_t lba;
};

// Answers READ TOC from the tracks given (the last one the lead-out), and
// everything else with good status and no data.
class TocReader final : public drive::transport::ScsiDevice {
public:
    explicit TocReader(std::vector<TocTrack> tracks) : tracks_(std::move(tracks)) {}

    std::string Path() const override { return "toc-reader"; }
    drive::transport::OpenOutcome Open() override { return {true, false, {}}; }
    void Close() override {}
    std::optional<drive::transport::DeviceAddress> Address() override { return drive::transport::DeviceAddress{1, 0, 2, 0}; }

    drive::transport::ScsiResult Execute(const drive::transport::ScsiCommand& command) override
    {
        drive::transport::ScsiResult result;
        result.status = drive::transport::ScsiStatus::Good;
        if (command.cdb[0] == 0x43) {
            const auto reply = Toc((command.cdb[1] & 0x02) != 0);
            const std::size_t length = std::min(reply.size(), command.dataIn.size());
            std::copy_n(reply.begin(), length, command.dataIn.begin());
            result.transferred = length;
        }
        return result;
    }

private:

    std::vector<std::uint8_t> Toc(bool msf) const
    {
        std::vector<std::uint8_t> reply(4);
        for (const TocTrack& t : tracks_) {
            const std::int32_t frames = t.lba + 150;
            const auto address = msf ? static_cast<std::uint32_t>((frames / 4500) << 16 |
                                                                  (frames / 75 % 60) << 8 | frames % 75)
                                     : static_cast<std::uint32_t>(t.lba);
            reply.insert(reply.end(),
                         {0, static_cast<std::uint8_t>(0x10 | (t.data ? 0x04 : 0x00)), t.track, 0,
                          static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                          static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)});
        }
        const std::size_t length = reply.size() - 2;
        reply[0] = static_cast<std::uint8_t>(length >> 8);
        reply[1] = static_cast<std::uint8_t>(length);
        reply[2] = tracks_.front().track;
        reply[3] = tracks_[tracks_.size() - 2].track;
        return reply;
    }

    std::vector<TocTrack> tracks_;
};

}  // namespace velomar::import::test
